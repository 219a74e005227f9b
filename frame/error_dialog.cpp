#include "frame/error_dialog.h"

#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"
#include "platform/suite/datos_equipo.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"

#include <QFile>

namespace errlog {

namespace {
// A line break inside a text would split one answered dialog over two lines.
QString EnUnaLinea(QString s) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}
}  // namespace

QString RutaLogErrores() {
    QString carpeta;
    if (!qEnvironmentVariable("TEMP").isEmpty()) carpeta = qEnvironmentVariable("TMP");
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty()) carpeta = suite::gDatosEquipo().CarpetaTemporal();
    carpeta = suite::gUtilidades().CarpetaConBarra(carpeta);
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("QSERR.LOG");
}

QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case ui::vbRetry: return QStringLiteral("Reintentar");
    case ui::vbIgnore: return QStringLiteral("Ignorar");
    case ui::vbAbort: return QStringLiteral("Abortar");
    case ui::vbCancel: return QStringLiteral("Cancelar");
    case ui::vbYes: return QStringLiteral("Sí");
    case ui::vbNo: return QStringLiteral("No");
    default: return QString();
    }
}

QString LineaLog(const QDateTime& momento, const QString& parteRutina, const QString& mensaje, int respuesta) {
    return EnUnaLinea(momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
                      momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") + parteRutina.trimmed() +
                      QStringLiteral(" Mensaje ") + mensaje.trimmed() + QStringLiteral(" Respondió : ") +
                      PalabraRespuesta(respuesta));
}

bool AgregarLinea(const QString& ruta, const QString& linea) {
    QFile f(rt::NormalizePath(ruta));
    if (!f.open(QIODevice::Append)) return false;
    return f.write(rt::EncodeAnsi(linea) + QByteArray("\r\n")) >= 0;
}

}  // namespace errlog

int MostrarErrorOperador(const rt::RuntimeError& Error, std::optional<int> Botones, const rt::Variant& Rutina) {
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
