// The embedded engine's handle under a connection, for tests that look at
// what the engine itself holds.
#pragma once

#include "platform/ado/ado.h"
#include "platform/ado/sqlite_engine.h"

#include <sqlite3.h>

namespace support {

inline sqlite3* sqliteHandle(ado::Connection& conn) {
    return static_cast<ado::detail::SqliteEngine*>(conn.engine())->handle();
}

// Whether the connection has a transaction open (in a run of reads: the
// run's read).
inline bool transactionOpen(ado::Connection& conn) { return !sqlite3_get_autocommit(sqliteHandle(conn)); }

}  // namespace support
