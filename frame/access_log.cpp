#include "frame/access_log.h"

#include "db/failing_step.h"

#include "db/db_dll.h"
#include "db/session_user.h"
#include "frame/audit.h"
#include "frame/startup_suite.h"
#include "frame/startup_text.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"

#include <exception>

using frame::IgualSinMayusculas;
using frame::LiteralTexto;
using frame::Recortar;

namespace {

TablaProgramasAcceso& tabla() {
    static TablaProgramasAcceso t;
    return t;
}

QString& supervisor() {
    static QString s;  // from the installation settings (instalacion.ini)
    return s;
}

QString patronLiteral(const QString& nombre) {
    QString p;
    for (QChar c : nombre) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            p += QLatin1Char('!');
        p += c;
    }
    return p;
}

}  // namespace

const TablaProgramasAcceso& ProgramasAcceso() { return tabla(); }
void setProgramasAcceso(const TablaProgramasAcceso& t) { tabla() = t; }
QString LoginSupervisor() { return supervisor(); }
void setLoginSupervisor(const QString& nombre) { supervisor() = nombre; }

namespace frame {

QString SentenciaControlAcceso(const QString& maquina, const QString& usuario, const QString& formulario,
                               const QString& tarea, const QDateTime& ingreso) {
    return QStringLiteral("INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES (") +
           LiteralTexto(Recortar(maquina).toUpper()) + QLatin1Char(',') + LiteralTexto(Recortar(usuario).toUpper()) +
           QLatin1Char(',') + LiteralTexto(Recortar(formulario).toUpper()) + QLatin1Char(',') +
           LiteralTexto(Recortar(tarea).toUpper()) + QLatin1Char(',') +
           LiteralTexto(ingreso.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + QLatin1Char(',') +
           LiteralTexto(usuario) + QLatin1Char(')');
}

QString ConsultaTareaAcceso(const QString& usuario, const QString& nombre) {
    return QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                          "FROM TA_TAREAS with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                          "WHERE TA_TAREAS.USUARIO = ") +
           LiteralTexto(usuario) + QStringLiteral(" AND TA_MENU.Proceso LIKE ") +
           LiteralTexto(QLatin1Char('%') + patronLiteral(nombre) + QLatin1Char('%')) + QStringLiteral(" ESCAPE '!'");
}

}  // namespace frame

void RegistraControlAcceso(const QString& Formulario) {
    const QString programa = rt::ProgramName();
    QString nombre = Formulario.isEmpty() ? programa : Formulario;
    if (gUsuarioActual.isEmpty()) gUsuarioActual = gDB().gUsuario;

    bool buscarTarea = true;
    const TablaProgramasAcceso& t = ProgramasAcceso();
    bool esAlias = false;
    for (const auto& [alias, base] : t.alias) {
        if (IgualSinMayusculas(alias, nombre)) {
            nombre = base;
            esAlias = true;
            break;
        }
    }
    if (!esAlias) {
        for (const QString& n : t.sinTarea)
            if (IgualSinMayusculas(n, nombre)) buscarTarea = false;
        if (buscarTarea && !t.respaldo.isEmpty() && IgualSinMayusculas(t.respaldo, nombre)) return;
    }

    QString tarea;
    if (buscarTarea) {
        db::PasarPorAlto([&] {
            ado::Recordset rs;
            QString sql = frame::ConsultaTareaAcceso(gUsuarioActual, nombre);
            gDB().AbrirRecordset(sql, rs, nullptr, 0, 1);
            if (!rs.EOF()) {
                tarea = frame::ValorSinNulo(rs[QStringLiteral("Nombre")].Value());
            } else if (IgualSinMayusculas(gDB().gUsuario, gDB().gDBName) ||
                       (!LoginSupervisor().isEmpty() && IgualSinMayusculas(gDB().gUsuario, LoginSupervisor()))) {
                tarea = programa;
            }
            gDB().CierraRecordset(rs);
        });
    }
    if (IgualSinMayusculas(programa, QStringLiteral("KD714MZ"))) return;

    db::PasarPorAlto([&] {
        QStringList sentencias{frame::SentenciaControlAcceso(frame::NombrePC(), gUsuarioActual, nombre, tarea, ui::Now())};
        GActualizarDatoScript(sentencias, false, 0, false, false, QString(), QString(), true);
    });
}
