// The program-wide error dialog and its log "QSERR.LOG": a routine that fails
// shows the error with its own name, the operator answers Abort, Retry or
// Ignore, and one line with the answer is appended to the log.
#pragma once

#include "db/error_log.h"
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

}  // namespace errlog
