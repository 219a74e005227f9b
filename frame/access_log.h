// The access log Control_Acceso: one row each time a program of the suite
// (or one of its windows) is opened: workstation, user, program, the task of
// the user's menu that opens it, and when.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The fixed table of the suite's program names that the log treats apart.
struct TablaProgramasAcceso {
    std::vector<std::pair<QString, QString>> alias;  // program name -> base name (task looked up under it)
    QStringList sinTarea;                             // logged with an empty task
    QString respaldo;                                 // the backup program: no row at all
};
const TablaProgramasAcceso& ProgramasAcceso();
void setProgramasAcceso(const TablaProgramasAcceso& tabla);

// The suite's supervisor login name (a setting of the installation).
QString LoginSupervisor();
void setLoginSupervisor(const QString& nombre);

// Writes the access-log row for the window (empty: the running program).
// Every failure is passed over; a failing insert is handled by the script
// runner (rolled back, logged and shown).
void RegistraControlAcceso(const QString& Formulario = QString());

namespace frame {
// The INSERT of one row. Values are written as text literals with their
// apostrophes doubled; the date and time as ISO text (yyyy-mm-dd hh:mm:ss).
QString SentenciaControlAcceso(const QString& maquina, const QString& usuario, const QString& formulario,
                               const QString& tarea, const QDateTime& ingreso);
// The task query of a user and a logged name; the name is matched literally
// inside TA_MENU.Proceso (%, _ and [ escaped).
QString ConsultaTareaAcceso(const QString& usuario, const QString& nombre);
}  // namespace frame
