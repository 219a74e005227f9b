// The statements an embedded connection runs, for tests that compare what
// two ways of doing one thing send to the database.
#pragma once

#include "tests/support/sqlite_handle.h"

#include <string>
#include <utility>
#include <vector>

namespace support {

// Every statement SQLite starts on the connection while the trace lives,
// with its bound values written in. The engine's own look-ups of the schema
// (made once, by whichever way comes first) are left out, and so are BEGIN
// and COMMIT when asked.
class SqliteTrace {
public:
    explicit SqliteTrace(ado::Connection& conn, bool withTransactions = true)
        : db_(sqliteHandle(conn)), withTransactions_(withTransactions) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &SqliteTrace::record, this);
    }
    ~SqliteTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    SqliteTrace(const SqliteTrace&) = delete;
    SqliteTrace& operator=(const SqliteTrace&) = delete;

    // What was run since the last call.
    std::vector<std::string> take() { return std::exchange(statements_, {}); }

private:
    static int record(unsigned, void* self, void* stmt, void*) {
        SqliteTrace& t = *static_cast<SqliteTrace*>(self);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        const std::string text = sql ? sql : "";
        sqlite3_free(sql);
        if (text.rfind("--", 0) == 0 || text.find("pragma_table_info") != std::string::npos) return 0;
        if (!t.withTransactions_ && (text == "BEGIN" || text == "COMMIT")) return 0;
        t.statements_.push_back(text);
        return 0;
    }
    sqlite3* db_;
    bool withTransactions_;
    std::vector<std::string> statements_;
};

}  // namespace support
