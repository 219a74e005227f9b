/*
 * Builds the text line for one answered dialog and appends it, encoded in ANSI, to a log file
 * whose path the caller gives.
 */
#include "db/error_log.h"

#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"

#include <QFile>

namespace errlog {

namespace {
// The CR LF pair goes first, so it becomes one blank; replacing the single characters first would
// leave two.
QString EnUnaLinea(QString s) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}
}  // namespace

// An answer without a word here, such as OK, leaves the log line ending right after " Respondió :
// ".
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
    // Append mode creates a missing file and keeps existing lines. Text mode is not asked for, so
    // the CR LF below is written as it stands.
    if (!f.open(QIODevice::Append)) return false;
    return f.write(rt::EncodeAnsi(linea) + QByteArray("\r\n")) >= 0;
}

}  // namespace errlog
