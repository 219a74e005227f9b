// A database kept locked by another program. A statement that waits for a
// lock past the connection's command time-out fails with the provider's
// native error 1222 ("Lock request time out period exceeded.", SQL state
// HYT00). The print-table builders stop at the first such failure, rather
// than wait the whole time-out again at each later statement, and tell the
// operator once that nothing was printed.
#pragma once

#include "platform/ado/ado.h"
#include "platform/runtime/err.h"

inline constexpr long kNativoBloqueo = 1222;

// Whether a failure (or a provider error of the connection) is the lock
// time-out.
bool EsBaseOcupada(const rt::RuntimeError& error);
bool EsBaseOcupada(const ado::ErrorItem& error);

// The one message of a print stopped by a locked database.
void AvisarBaseOcupada();
