#include "frame/error_dialog.h"

#include "db/db_dll.h"
#include "db/falla_base.h"

#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"
#include "platform/suite/datos_equipo.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"

#include <QFile>

namespace errlog {

QString RutaLogErrores() {
    QString carpeta;
    if (!qEnvironmentVariable("TEMP").isEmpty()) carpeta = qEnvironmentVariable("TMP");
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty()) carpeta = suite::gDatosEquipo().CarpetaTemporal();
    carpeta = suite::gUtilidades().CarpetaConBarra(carpeta);
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("QSERR.LOG");
}

}  // namespace errlog

int MostrarErrorOperador(const rt::RuntimeError& Error, std::optional<int> Botones, const rt::Variant& Rutina) {
    // A fault of the database ends the action after its one message; what
    // fails after it in the same action is its consequence.
    if (db::DetenerPorFallaDeBase(Error, gDB()) || db::AccionDetenida()) return ui::vbAbort;
    // Nothing here may fail the caller: a failing step is passed over.
    int respuesta = 0;
    QFile log;
    try {
        log.setFileName(rt::NormalizePath(errlog::RutaLogErrores()));
        if (!log.open(QIODevice::Append)) log.setFileName(QString());
    } catch (...) {
    }
    try {
        const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(Error.Number) +
                                QStringLiteral(") ") + Error.Description.trimmed();
        QString parteRutina;
        if (!Rutina.isEmpty()) parteRutina = QStringLiteral(" - ") + Rutina.toString();
        const QString titulo = Error.Source + parteRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
        const int estilo = Botones.value_or(ui::vbCritical + ui::vbAbortRetryIgnore);
        if (Error.Number != 0) {
            respuesta = ui::MsgBox(mensaje, estilo, titulo);
            if (log.isOpen()) {
                const QString linea = errlog::LineaLog(ui::Now(), parteRutina, mensaje, respuesta);
                log.write(rt::EncodeAnsi(linea) + QByteArray("\r\n"));
            }
        }
    } catch (const rt::RuntimeError&) {
    }
    if (log.isOpen()) log.close();
    return respuesta;
}
