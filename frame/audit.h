// The suite's bookkeeping rows: the audit row of an action on a document
// (V_MV_CPTEACCIONES), the SQL-error row (AUX_ERR), and script runs: a list of
// statements sent as one transaction, committed or rolled back.
#pragma once

#include "db/by_ref.h"

#include <QString>
#include <QStringList>
#include <functional>

// Batch process name written in the audit rows (nothing here assigns it).
extern QString gProcesoLote;

// One audit row: action "ER" (error flag), else "A" (insert), "M" (update) or
// "B". An empty complement becomes "0" (also in the caller's variable); a
// complement that is not a whole number writes no row. Failures are passed
// over silently.
void GrabaAccionCpte(const QString& TC, const QString& IdComprobante, db::Ref<QString> IdComplemento, bool Alta,
                     bool Modificacion, bool Otro, const QString& Descripcion, const QString& Cuenta, bool Error);

// One SQL-error row. An empty process name becomes the program's name (also
// in the caller's variable). Failures are passed over silently.
void GrabaErrorSQL(const QString& Sql, db::Ref<QString> Proceso, long Error, const QString& Descripcion);

// Runs the non-blank statements as one transaction on gDB. On a provider
// error (of the batch or of its commit) the transaction is rolled back, an
// error row is written, Fallo is set and the message is shown when asked.
// Native 2627 / 547 are handed to the caller in Mensaje (no box) when asked.
void GActualizarDatoScript(const QStringList& Sentencias, db::Ref<bool> Fallo = false, db::Ref<long> ErrorNativo = 0L,
                           bool InformarDuplicado = false, bool InformarConflicto = false,
                           db::Ref<QString> Script = QString(), db::Ref<QString> Mensaje = QString(),
                           bool MostrarMensaje = true);

namespace audit_detail {
// Runs right after the script's batch was sent, before its outcome is read
// (tests use it to make a later step fail).
inline std::function<void()> gDespuesDelEnvio;
}  // namespace audit_detail
