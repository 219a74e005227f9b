// The class's error box and its log line.
#include "db/db_dll.h"
#include "db/error_log.h"
#include "db/falla_base.h"

#include "db/session_user.h"
#include "platform/ado/connection_string.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"
#include "platform/suite/datos_equipo.h"
#include "platform/ui/operator.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool CarpetaEscribible(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

}  // namespace

QString DB_Dll::rutaLog() const {
    if (!gLogErr.isEmpty()) return gLogErr;
    QString folder = rt::ProgramFolder();
    if (!CarpetaEscribible(folder)) folder = suite::DatosEquipo().CarpetaTemporal();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("QSERR.LOG");
}

// Texts shown or logged never carry a password: not behind a password
// keyword, not as a whole value; letters of other words are left alone.
QString DB_Dll::sinSecretos(const QString& text) const {
    QString out = ado::scrubSecret(text, gUserPassWord);
    return ado::scrubSecret(out, gPasswordUsuario);
}

rt::Variant DB_Dll::ArchivoErrores() const { return rt::Variant(gLogErr); }

void DB_Dll::setArchivoErrores(const rt::Variant& vNewValue) { gLogErr = vNewValue.toString(); }

short DB_Dll::TratamientoErrores(const rt::RuntimeError& CodErr, const rt::Variant& Botones, const rt::Variant& Rutina) {
    if (CodErr.Number == 0) return 0;
    // A fault of the database ends the action after its one message; what
    // fails after it in the same action is its consequence.
    if (db::DetenerPorFallaDeBase(CodErr, *this) || db::AccionDetenida()) return ui::vbAbort;
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.Number) +
                            QStringLiteral(") ") + sinSecretos(CodErr.Description).trimmed();
    const QString parteRutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina.toString();
    const QString titulo = CodErr.Source + parteRutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    const int estilo = Botones.isEmpty() ? ui::vbAbortRetryIgnore + ui::vbCritical : int(Botones.toInt64());

    const int answer = ui::MsgBox(mensaje, estilo, titulo);

    try {
        rt::AppendLine(rutaLog(), errlog::LineaLog(ui::Now(), parteRutina, mensaje, answer));
    } catch (const std::exception&) {
        // The line is lost; the answer still counts.
    }
    return short(answer);
}
