// The program-wide error dialog and its log "QSERR.LOG": a routine that fails
// shows the error with its own name, the operator answers Abort, Retry or
// Ignore, and one line with the answer is appended to the log.
#pragma once

#include "platform/runtime/err.h"
#include "platform/runtime/variant.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Shows the error (no dialog for number 0), logs the answer and returns it:
// 4 retry, 5 ignore, anything else leave. Botones defaults to 18 (critical
// icon, Abort/Retry/Ignore). Rutina is the failing routine's name; Empty
// means none was given. Never raises.
int MostrarErrorOperador(const rt::RuntimeError& Error, std::optional<int> Botones = std::nullopt,
                         const rt::Variant& Rutina = rt::Variant());

namespace errlog {

// The full path of the error log: the folder of TMP when TEMP is set, else
// the workstation's temporary folder; then "QSERR.LOG".
QString RutaLogErrores();

// The word written for an answer ("Reintentar", "Ignorar", ...); "" for others.
QString PalabraRespuesta(int respuesta);

// One log line (without its CR LF): date, time, routine part, message and the
// answer word. Line breaks inside the texts become blanks.
QString LineaLog(const QDateTime& momento, const QString& parteRutina, const QString& mensaje, int respuesta);

// Appends one line with CR LF in the ANSI code page; false when the file
// cannot be opened.
bool AgregarLinea(const QString& ruta, const QString& linea);

}  // namespace errlog
