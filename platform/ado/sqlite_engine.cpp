#include "platform/ado/sqlite_engine.h"

#include "platform/ado/sqlite_file_watch.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/ado/sqlite_values.h"
#include "platform/ado/tsql_lexer.h"

#include <sqlite3.h>

#include <algorithm>

namespace ado::detail {

namespace {
using sqlite::lowerAscii;
using sqlite::qtext;

constexpr std::size_t kCacheLimit = 256;

// The text as UTF-8 in a buffer kept between calls; ASCII text (the common
// case) is narrowed in place.
void toUtf8(const QString& text, std::string& out) {
    if (!QtPrivate::isAscii(QStringView(text))) {
        const QByteArray u = text.toUtf8();
        out.assign(u.constData(), size_t(u.size()));
        return;
    }
    const qsizetype n = text.size();
    out.resize(size_t(n));
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    char* o = out.data();
    for (qsizetype i = 0; i < n; ++i) o[i] = char(p[i]);
}
}  // namespace

SqliteEngine::SqliteEngine(ado::Errors& errors) : Engine(errors) {
    sqlite::watchFiles();  // before the first file is opened: faults name the file that failed
    options_.parameterize = true;
    options_.columnType = [this](const std::vector<std::string>& tables, std::string_view column) {
        const std::string col = lowerAscii(std::string(column));
        for (const std::string& t : tables)
            for (const ColumnKind& c : columnKinds(t))
                if (c.name == col) return c.type;
        return tsql::ColumnType::Unknown;
    };
    options_.tableColumns = [this](const std::string& table) {
        std::vector<std::string> names;
        for (const ColumnKind& c : columnKinds(table)) names.push_back(c.name);
        return names;
    };
}

SqliteEngine::~SqliteEngine() { closeHandle(); }

void SqliteEngine::clearCaches() {
    for (auto& [sql, c] : cache_) sqlite3_finalize(c.stmt);
    cache_.clear();
    columnKinds_.clear();
    translations_.clear();
    prepared_.clear();
}

void SqliteEngine::setCommandTimeout(long seconds) {
    timeout_ = seconds;
    if (db_) sqlite3_busy_timeout(db_, seconds <= 0 ? 3600 * 1000 : int(qMin<long>(seconds, 3600) * 1000));
}

void SqliteEngine::stepOrFail(sqlite3_stmt* s, int expected) const {
    if (sqlite3_step(s) == expected) return;
    sqlite3_reset(s);
    Failure f = lastError();
    sqlite3_finalize(s);
    throw f;
}

// The cause of a failed call on a file is the one it returned with; the
// handle's own is asked for later, and may be another call's.
SqliteEngine::Failure SqliteEngine::lastError() const {
    const int code = sqlite3_extended_errcode(db_);
    const sqlite::FileEvents& seen = sqlite::fileEvents();
    const int cause = !seen.failed.empty() && seen.failedErrno != 0 ? seen.failedErrno : sqlite3_system_errno(db_);
    return Failure(sqlite::mapError(code, qtext(sqlite3_errmsg(db_)), faultFile(code), cause));
}

// The file a fault names. A read-only fault: of the databases the failing
// statement writes, the one the engine opened read-only. Another fault: the
// database whose file a read or write failed on; else the only database the
// statement reads or writes; else, for a damaged page, the one of those it
// read a page from last (the engine checks a page as it reads it in). Else
// the only database written, else the main file.
QString SqliteEngine::faultFile(int code) const {
    if (!sqlite::isFileFault(code)) return file_;
    auto fileOf = [&](const std::string& schema) {
        const char* f = sqlite3_db_filename(db_, schema.c_str());
        return f && *f ? qtext(f) : file_;
    };
    const int primary = code & 0xFF;
    if (primary == SQLITE_READONLY) {
        for (const std::string& schema : writing_)
            if (sqlite3_db_readonly(db_, schema.c_str()) == 1) return fileOf(schema);
    } else {
        auto isFileOf = [&](const std::string& schema, const std::string& file) {
            const char* f = sqlite3_db_filename(db_, schema.c_str());
            return !file.empty() && f && file == f;
        };
        const sqlite::FileEvents& seen = sqlite::fileEvents();
        std::vector<std::string> all{"main"};
        all.insert(all.end(), attached_.begin(), attached_.end());
        for (const std::string& schema : all)
            if (isFileOf(schema, seen.failed)) return fileOf(schema);
        std::vector<std::string> touched = writing_;
        for (const std::string& schema : reading_)
            if (std::none_of(touched.begin(), touched.end(),
                             [&](const std::string& t) { return sqlite3_stricmp(t.c_str(), schema.c_str()) == 0; }))
                touched.push_back(schema);
        if (touched.size() == 1) return fileOf(touched.front());
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            for (const std::string& schema : touched)
                if (isFileOf(schema, seen.lastRead)) return fileOf(schema);
    }
    return writing_.size() == 1 ? fileOf(writing_.front()) : file_;
}

sqlite3_stmt* SqliteEngine::prepare(const std::string& sql) {
    settleLengthChecks();
    for (;;) {
        unchecked_.clear();
        compiling_.clear();
        compilingReads_.clear();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.data(), int(sql.size()), &s, nullptr) != SQLITE_OK) fail();
        if (unchecked_.empty()) return s;
        // It writes tables without checks: they are made, and the statement
        // is compiled again with them.
        sqlite3_finalize(s);
        const auto tables = std::move(unchecked_);
        for (const auto& [schema, table] : tables) addLengthChecks(schema, table);
    }
}

void SqliteEngine::exec(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
}

// A transaction takes the write lock when it begins, waiting for it up to
// the command time-out. Begun as a read, its first write would have to
// upgrade the lock, and the engine refuses at once an upgrade that would
// wait (another connection writing), whatever the time-out.
void SqliteEngine::txBegin() {
    releaseRead();
    writing_.clear();
    txWrites_.clear();
    try {
        exec("BEGIN IMMEDIATE");
    } catch (const Failure& f) {
        raise(errors_, f.items.front());
    }
}

void SqliteEngine::txCommit() {
    writing_ = txWrites_;
    try {
        exec("COMMIT");
        writing_.clear();
    } catch (const Failure& f) {
        writing_.clear();
        if (isLockTimeout(f.items.front())) abandonTransaction();
        raise(errors_, f.items.front());
    }
}

bool SqliteEngine::isLockTimeout(const ErrorItem& e) { return e.NativeError == nativeLockTimeout; }

// A lock time-out leaves no transaction half done: what it wrote so far is
// rolled back, and the caller begins again.
void SqliteEngine::abandonTransaction() {
    txRollback();
    depth_ = 0;
}

void SqliteEngine::txRollback() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::unique_ptr<ResultSet> SqliteEngine::execute(const QString& text, long* recordsAffected, bool wantUpdatable) {
    if (!db_) raise(errors_, providerError(adErrInvalidConnection, QString(), 0, QStringLiteral("The connection is closed.")));
    toUtf8(text, text_);
    struct Texto final : Source {
        SqliteEngine& e;
        explicit Texto(SqliteEngine& engine) : e(engine) {}
        const tsql::Translation& translation() override { return e.translations_.translate(e.text_, e.options_); }
    } source(*this);
    return runTranslated(source, recordsAffected, wantUpdatable);
}

// Runs a batch; when another connection changed the schema before the batch
// changed anything, the batch is translated again and run again.
std::unique_ptr<ResultSet> SqliteEngine::runTranslated(Source& source, long* recordsAffected, bool wantUpdatable) {
    Run out;
    std::vector<ErrorItem> errs;
    for (int attempt = 0;; ++attempt) {
        const tsql::Translation& tr = source.translation();
        out = Run{};
        out.updatable = wantUpdatable;
        errs.clear();
        mayRunAgain_ = attempt == 0;
        try {
            runBatch(tr, out, errs);
            break;
        } catch (const SchemaMoved&) {
            try {
                refreshSchema();
            } catch (const Failure& f) {
                errs.assign(f.items.begin(), f.items.end());
                break;
            }
        }
    }
    mayRunAgain_ = false;
    writing_.clear();
    reading_.clear();
    sqlite::forgetFileEvents();
    if (depth_ > 0 && std::any_of(errs.begin(), errs.end(), isLockTimeout)) abandonTransaction();
    if (schemaMoved_) {
        try {
            refreshSchema();
        } catch (const Failure& f) {
            errs.insert(errs.end(), f.items.begin(), f.items.end());
        }
    }
    endBatch(errs, out.affected, out.anyDml, recordsAffected);
    return std::move(out.last);
}

void SqliteEngine::runBatch(const tsql::Translation& tr, Run& out, std::vector<ErrorItem>& errs) {
    for (const std::string& db : tr.batch->databases) {
        try {
            attach(db);
        } catch (const Failure& f) {
            errs.insert(errs.end(), f.items.begin(), f.items.end());
        }
    }
    const std::vector<tsql::Statement>& statements = tr.batch->statements;
    std::size_t before = 0;  // parameters of the statements run so far
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const std::size_t failedBefore = errs.size();
        try {
            run(statements[i], tr.paramsOf(i, before), out);
        } catch (const Failure& f) {
            errs.insert(errs.end(), f.items.begin(), f.items.end());
        } catch (const AdoError& e) {
            errs.push_back(e.item());
        }
        // After a lock time-out the rest of the batch does not run: its
        // transaction is rolled back, and what follows would run outside it.
        if (std::any_of(errs.begin() + std::ptrdiff_t(failedBefore), errs.end(), isLockTimeout)) return;
        before += statements[i].params.size();
    }
}

void SqliteEngine::run(const tsql::Statement& st, const tsql::Param* params, Run& out) {
    using tsql::Kind;
    writing_.clear();
    reading_.clear();
    sqlite::forgetFileEvents();
    if (!(st.kind == Kind::Sql && st.isQuery) && st.kind != Kind::IfExists && st.kind != Kind::NoOp) releaseRead();
    if (st.kind == Kind::Sql && !st.isQuery && schemaVersions() != schemaSeen_) {
        // A write must meet the length checks of the schema as it is now,
        // before it runs: another connection's change is asked for before
        // every write.
        if (mayRunAgain_) throw SchemaMoved{};
        refreshSchema();
    }
    if (st.kind != Kind::NoOp && st.kind != Kind::IfExists && !(st.kind == Kind::Sql && st.isQuery)) mayRunAgain_ = false;
    switch (st.kind) {
    case Kind::Begin: batchBegin(); return;
    case Kind::Commit: batchCommit(); return;
    case Kind::Rollback: batchRollback(); return;
    case Kind::NoOp: return;
    case Kind::Use: setDefaultDatabase(QString::fromStdString(st.sql)); return;
    case Kind::Unsupported:
        throw Failure({providerError(DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), 2812,
                                     QStringLiteral("Statements of this kind cannot run on the embedded engine: %1.")
                                         .arg(QString::fromStdString(st.sql)))});
    case Kind::SyntaxError:
        throw Failure({providerError(DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), nativeSyntax,
                                     QStringLiteral("Incorrect syntax near '%1'.").arg(QString::fromStdString(st.sql)))});
    case Kind::IfExists: {
        holdRead();
        sqlite3_stmt* s = prepare("SELECT EXISTS(" + st.sql + ")");
        reading_ = compilingReads_;
        stepOrFail(s, SQLITE_ROW);
        reading_.clear();
        const bool found = sqlite3_column_int(s, 0) != 0;
        const bool moved = schemaMovedBy(s);
        sqlite3_finalize(s);
        if (moved && mayRunAgain_) throw SchemaMoved{};
        if (moved) schemaMoved_ = true;
        if (found != st.negate)
            for (const tsql::Statement& inner : st.body) run(inner, inner.params.data(), out);
        return;
    }
    case Kind::Sql: break;
    }

    Cached scratch;
    Cached* entry = nullptr;
    sqlite3_stmt* s = statementFor(st, scratch, entry);
    if (sqlite3_stmt_readonly(s)) holdRead();
    else releaseRead();
    for (size_t i = 0; i < st.params.size(); ++i) {
        const tsql::Param& p = params[i];
        int idx = int(i) + 1;
        if (p.kind == tsql::Param::Kind::Integer) sqlite3_bind_int64(s, idx, p.integer);
        else if (p.kind == tsql::Param::Kind::Real) sqlite3_bind_double(s, idx, p.real);
        else sqlite3_bind_text(s, idx, p.text.data(), int(p.text.size()), SQLITE_STATIC);
    }
    struct Done {
        sqlite3_stmt* s;
        bool keep;
        ~Done() {
            if (keep) {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            } else {
                sqlite3_finalize(s);
            }
        }
    } done{s, entry != &scratch};

    noteWriting(entry->writes);
    reading_ = entry->reads;
    if (sqlite3_column_count(s) > 0) {
        out.last = readRows(s, *entry, out.updatable);
        return;
    }
    sqlite3_int64 before = sqlite3_total_changes64(db_);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        sqlite3_reset(s);
        fail();
    }
    writing_.clear();
    reading_.clear();
    if (schemaMovedBy(s)) schemaMoved_ = true;
    if (st.isDdl) {
        refreshSchema();
    } else {
        out.affected += long(sqlite3_total_changes64(db_) - before);
        out.anyDml = true;
    }
}

// The prepared statement of st: kept between calls for queries and writes
// (whose values are parameters, so that one statement serves every row),
// made for this run for schema changes (in scratch, which the caller
// finalizes), since they empty the caches when they have run.
sqlite3_stmt* SqliteEngine::statementFor(const tsql::Statement& st, Cached& scratch, Cached*& entry) {
    settleLengthChecks();
    if (st.isDdl) {
        scratch.stmt = prepare(st.sql);
        scratch.writes = compiling_;
        scratch.reads = compilingReads_;
        entry = &scratch;
        return scratch.stmt;
    }
    auto it = cache_.find(st.sql);
    if (it == cache_.end()) {
        if (cache_.size() >= kCacheLimit) clearCaches();
        Cached c;
        c.stmt = prepare(st.sql);
        c.writes = compiling_;
        c.reads = compilingReads_;
        it = cache_.emplace(st.sql, std::move(c)).first;
    }
    entry = &it->second;
    return entry->stmt;
}

// The columns of a statement as declared; expressions are typed later by the
// values of the first row.
void SqliteEngine::describe(sqlite3_stmt* s, Cached& entry) {
    const int cc = sqlite3_column_count(s);
    auto cols = std::make_shared<std::vector<ColumnInfo>>();
    cols->reserve(size_t(cc));
    entry.untyped = false;
    for (int i = 0; i < cc; ++i) {
        ColumnInfo c;
        c.name = qtext(sqlite3_column_name(s, i));
        c.origin = qtext(sqlite3_column_origin_name(s, i));
        if (const char* decl = sqlite3_column_decltype(s, i)) {
            sqlite::DeclaredType t = sqlite::typeFromDecl(decl);
            c.type = t.type;
            c.definedSize = t.size;
            c.scale = t.scale;
        } else {
            c.typed = false;
            c.definedSize = 255;
            entry.untyped = true;
        }
        cols->push_back(std::move(c));
    }
    entry.columns = std::move(cols);
    entry.typed.reset();
}

// The rows of a query, kept as read: a value becomes a Variant when it is read.
std::unique_ptr<ResultSet> SqliteEngine::readRows(sqlite3_stmt* s, Cached& entry, bool updatable) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(s);
        fail();
    }
    if (schemaMovedBy(s)) {
        if (mayRunAgain_) throw SchemaMoved{};
        schemaMoved_ = true;
        entry.columns.reset();  // described again below, as the table is now
    }
    const int cc = sqlite3_column_count(s);
    if (!entry.columns || int(entry.columns->size()) != cc) describe(s, entry);
    auto rs = std::make_unique<ResultSet>();
    rs->columns = entry.columns;
    if (rc == SQLITE_ROW && entry.untyped) {
        bool same = entry.typed != nullptr;
        for (int i = 0; same && i < cc; ++i)
            if (!(*entry.columns)[size_t(i)].typed && (*entry.typed)[size_t(i)].type != sqlite::typeFromValue(s, i)) same = false;
        if (!same) {
            auto own = std::make_shared<std::vector<ColumnInfo>>(*entry.columns);
            for (int i = 0; i < cc; ++i)
                if (!(*own)[size_t(i)].typed) (*own)[size_t(i)].type = sqlite::typeFromValue(s, i);
            entry.typed = std::move(own);
        }
        rs->columns = entry.typed;
    }
    RawRows& raw = rs->raw;
    raw.convert = &sqlite::convertRaw;
    raw.values.reserve(size_t(cc));
    raw.bytes.reserve(128);
    while (rc == SQLITE_ROW) {
        for (int i = 0; i < cc; ++i) raw.values.push_back(sqlite::rawColumn(s, i, raw.bytes));
        ++raw.rows;
        rc = sqlite3_step(s);
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(s);
        fail();
    }
    rs->deleted.assign(size_t(raw.rows), 0);
    if (updatable) findTable(s, *rs);
    return rs;
}

// The one table every column comes from, and the key columns that find a row.
void SqliteEngine::findTable(sqlite3_stmt* s, ResultSet& rs) {
    int cc = sqlite3_column_count(s);
    const char* table = cc ? sqlite3_column_table_name(s, 0) : nullptr;
    const char* db = cc ? sqlite3_column_database_name(s, 0) : nullptr;
    if (!table || !db) return;
    for (int i = 1; i < cc; ++i) {
        const char* t = sqlite3_column_table_name(s, i);
        const char* d = sqlite3_column_database_name(s, i);
        if (!t || !d || qstrcmp(t, table) != 0 || qstrcmp(d, db) != 0) return;
    }
    rs.table = quoteIdent(qtext(db)) + QLatin1Char('.') + quoteIdent(qtext(table));
    std::string sql = "SELECT name FROM pragma_table_info(?, ?) WHERE pk > 0 ORDER BY pk";
    sqlite3_stmt* p = prepare(sql);
    sqlite3_bind_text(p, 1, table, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(p, 2, db, -1, SQLITE_TRANSIENT);
    std::vector<int> keys;
    bool complete = true;
    while (sqlite3_step(p) == SQLITE_ROW) {
        QString pk = qtext(reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
        int found = -1;
        for (int i = 0; i < cc; ++i)
            if ((*rs.columns)[size_t(i)].origin.compare(pk, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) complete = false;
        keys.push_back(found);
    }
    sqlite3_finalize(p);
    if (complete) rs.keyColumns = keys;
}

// The databases the statement about to run writes; inside a transaction,
// those its COMMIT will write too.
void SqliteEngine::noteWriting(const std::vector<std::string>& schemas) {
    writing_ = schemas;
    if (depth_ == 0) return;
    for (const std::string& schema : schemas)
        if (std::none_of(txWrites_.begin(), txWrites_.end(),
                         [&](const std::string& t) { return sqlite3_stricmp(t.c_str(), schema.c_str()) == 0; }))
            txWrites_.push_back(schema);
}

long SqliteEngine::execBound(const QString& sql, const std::vector<Variant>& values) {
    releaseRead();
    sqlite::forgetFileEvents();
    try {
        QByteArray u = sql.toUtf8();
        sqlite3_stmt* s = prepare(std::string(u.constData(), size_t(u.size())));
        for (size_t i = 0; i < values.size(); ++i) sqlite::bindVariant(s, int(i) + 1, values[i]);
        noteWriting(compiling_);
        reading_ = compilingReads_;
        stepOrFail(s, SQLITE_DONE);
        writing_.clear();
        reading_.clear();
        sqlite3_finalize(s);
        return long(sqlite3_changes(db_));
    } catch (const Failure& f) {
        writing_.clear();
        reading_.clear();
        if (depth_ > 0 && isLockTimeout(f.items.front())) abandonTransaction();
        for (const ErrorItem& e : f.items) errors_.Add(e);
        throw AdoError(f.items.front());
    }
}

void SqliteEngine::refreshInserted(ResultSet& rs, long row) {
    QStringList cols;
    for (const ColumnInfo& c : *rs.columns) cols << quoteIdent(c.origin);
    QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(','), rs.table).toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) return;
    sqlite3_bind_int64(s, 1, sqlite3_last_insert_rowid(db_));
    if (sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < rs.columnCount(); ++i) rs.at(row, i) = sqlite::readColumn(s, i, (*rs.columns)[size_t(i)]);
    sqlite3_finalize(s);
}

QString SqliteEngine::quoteIdent(const QString& name) const {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace ado::detail
