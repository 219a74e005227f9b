/*
 * Opens a connection from its string and passes statements, transactions and settings on to one
 * engine object. That engine exists exactly while the connection is open, so each state check here
 * is a test of engine_. Settings and read runs are also kept in the connection itself, which lets
 * them be given while it is closed and applied by Open. A registry of living connections, keyed by
 * id, serves closeAll and the lookup from an error back to its connection.
 */
#include "platform/ado/ado.h"

#include "platform/ado/connection_string.h"
#include "platform/ado/engine.h"
#include "platform/ado/guard.h"
#include "platform/ado/odbc_engine.h"
#include "platform/ado/sqlite_engine.h"

#include <algorithm>
#include <unordered_map>

namespace ado {

namespace {
const char* kSource = "ADODB.Connection";

// Numbers without a text of their own get the general "not allowed in this context" message.
[[noreturn]] void adoFailure(long number) {
    QString text;
    switch (number) {
    case adErrObjectOpen: text = QStringLiteral("Operation is not allowed when the object is open."); break;
    case adErrObjectClosed: text = QStringLiteral("Operation is not allowed when the object is closed."); break;
    case adErrInvalidConnection:
        text = QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
        break;
    default: text = QStringLiteral("Operation is not allowed in this context."); break;
    }
    throw AdoError(number, text, QString(), 0, QString::fromLatin1(kSource));
}
}  // namespace

// ---- errors -----------------------------------------------------------------

AdoError::AdoError(long number, QString description, QString sqlState, long native, QString source)
    : rt::RuntimeError(number, std::move(description), std::move(source)), SQLState(std::move(sqlState)), NativeError(native) {}

AdoError::AdoError(const ErrorItem& e) : AdoError(e.Number, e.Description, e.SQLState, e.NativeError, e.Source) {}

const ErrorItem& Errors::Item(int index) const {
    // Positions count from 0: with two errors, 0 and 1 are valid and 2 throws.
    if (index < 0 || index >= Count())
        throw AdoError(adErrItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return items_[size_t(index)];
}

// ---- connection -----------------------------------------------------------

namespace {

// The connections that exist, by id (the program uses them from one thread).
// Never destroyed: connections held by objects of static lifetime go after
// it would.
std::unordered_map<quint64, Connection*>& vivas() {
    static auto* const v = new std::unordered_map<quint64, Connection*>;
    return *v;
}

}  // namespace

Connection::Connection() {
    static quint64 ultimo = 0;
    // Ids start at 1, which leaves 0 to mean "no connection" in raisedBy. The registry stores the
    // bare address, so the entry must not outlive the object.
    id_ = ++ultimo;
    vivas()[id_] = this;
}

Connection::~Connection() {
    // Unregistered before the engine closes, so neither closeAll nor raisedBy can reach a
    // connection that is being destroyed.
    vivas().erase(id_);
    if (engine_) engine_->close();
}

void Connection::closeAll() {
    // Collected first and closed afterwards, so the registry is not being walked while engines
    // shut down.
    std::vector<Connection*> abiertas;
    for (const auto& [id, c] : vivas())
        if (c->engine_) abiertas.push_back(c);
    // Highest id first, that is, the latest created, whatever order they were opened in.
    std::sort(abiertas.begin(), abiertas.end(), [](const Connection* a, const Connection* b) { return a->id_ > b->id_; });
    for (Connection* c : abiertas) {
        c->engine_->close();
        // The Connection object stays registered and counts as closed, so it can be opened again.
        c->engine_.reset();
    }
}

// The error carries an id and not a pointer, so one that outlives its connection yields null here
// instead of a dangling address. Errors of another type, or without an id, also yield null.
Connection* Connection::raisedBy(const rt::RuntimeError& error) {
    const auto* e = dynamic_cast<const AdoError*>(&error);
    if (!e || e->connectionId == 0) return nullptr;
    const auto it = vivas().find(e->connectionId);
    return it == vivas().end() ? nullptr : it->second;
}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, long) {
    // Cleared before the state check, so a refused call does not leave the previous call's errors
    // behind.
    errors_.Clear();
    if (engine_) adoFailure(adErrObjectOpen);
    // An empty argument means the string stored earlier.
    QString text = connectionString.isEmpty() ? connectionString_ : connectionString;
    ConnectionParams p = ConnectionParams::parse(text);
    if (!p.error().isEmpty()) {
        const ErrorItem e{DB_E_BADINITSTRING, QString(), 0, p.error(), QStringLiteral("Microsoft OLE DB Service Components")};
        // A malformed string is both listed in errors_ and thrown, before an engine is chosen.
        errors_.Add(e);
        throw AdoError(e);
    }
    // Arguments win over the string: set removes the entries it replaces, synonyms included.
    if (!userId.isEmpty()) p.set("UId", userId);
    if (!password.isEmpty()) p.set("Pwd", password);
    // If opening throws, engine_ stays null and the stored connection string is unchanged, so the
    // connection still counts as closed.
    engine_ = guarded([&]() -> std::unique_ptr<detail::Engine> {
        switch (choosePlatform(p)) {
        case Platform::Sqlite: return detail::SqliteEngine::openServer(errors_, p);
        case Platform::LocalFile: return detail::SqliteEngine::openLocal(errors_, p.value({"Data Source"}));
        case Platform::Oracle: return detail::OdbcEngine::openOracle(errors_, p);
        default: return detail::OdbcEngine::openServer(errors_, p);
        }
    });
    // The new engine knows nothing of what was set while the connection was closed, so timeout,
    // isolation level and a read run already begun are handed over here.
    engine_->setCommandTimeout(commandTimeout_);
    engine_->setIsolationLevel(isolationLevel_);
    if (readRuns_ > 0) engine_->holdReads(true);
    // Built from text and not from p, so a user or password given as an argument does not show up
    // in it. A later Open that relies on the stored string must be given them again.
    connectionString_ = reportedConnectionString(text);
}

void Connection::Close() {
    errors_.Clear();
    if (!engine_) adoFailure(adErrObjectClosed);
    engine_->close();
    engine_.reset();
}

long Connection::State() const { return engine_ ? adStateOpen : adStateClosed; }
Platform Connection::platform() const { return engine_ ? engine_->platform() : Platform::None; }
QString Connection::ConnectionString() const { return connectionString_; }

void Connection::setConnectionString(const QString& s) {
    if (engine_) adoFailure(adErrObjectOpen);
    connectionString_ = s;
}

QString Connection::DefaultDatabase() const { return engine_ ? engine_->defaultDatabase() : QString(); }

void Connection::setDefaultDatabase(const QString& db) {
    if (!engine_) adoFailure(adErrObjectClosed);
    guarded([&] { engine_->setDefaultDatabase(db.trimmed()); });
}

long Connection::CommandTimeout() const { return commandTimeout_; }

void Connection::setCommandTimeout(long seconds) {
    // Kept for the next Open as well as passed to a live engine; the isolation level works the
    // same way.
    commandTimeout_ = seconds;
    if (engine_) engine_->setCommandTimeout(seconds);
}

long Connection::IsolationLevel() const { return isolationLevel_; }

void Connection::setIsolationLevel(long level) {
    isolationLevel_ = level;
    if (engine_) engine_->setIsolationLevel(level);
}

long Connection::CursorLocation() const { return cursorLocation_; }
void Connection::setCursorLocation(long loc) { cursorLocation_ = loc; }

Recordset Connection::Execute(const QString& commandText, long* recordsAffected, long options) {
    errors_.Clear();
    if (!engine_) adoFailure(adErrInvalidConnection);
    std::unique_ptr<detail::ResultSet> rows = guarded([&] { return engine_->execute(commandText, recordsAffected, false); });
    Recordset rs;
    // adOptionUnspecified is -1, which has all bits set, so without the first test it would look
    // as if adExecuteNoRecords had been asked for.
    bool noRecords = options != adOptionUnspecified && (options & adExecuteNoRecords);
    // The statement has already run by now; the option only decides whether its rows are handed
    // over. Without rows the caller gets an unattached Recordset.
    if (rows && !noRecords) rs.attach(std::move(rows), this, false);
    return rs;
}

long Connection::BeginTrans() {
    errors_.Clear();
    if (!engine_) adoFailure(adErrInvalidConnection);
    return guarded([&] { return engine_->beginTrans(); });
}

void Connection::CommitTrans() {
    errors_.Clear();
    if (!engine_) adoFailure(adErrInvalidConnection);
    guarded([&] { engine_->commitTrans(); });
}

void Connection::RollbackTrans() {
    errors_.Clear();
    if (!engine_) adoFailure(adErrInvalidConnection);
    guarded([&] { engine_->rollbackTrans(); });
}

void Connection::BeginReadRun() {
    // Runs nest by counting, and the engine hears only of the outermost pair: Begin, Begin, End,
    // End gives one holdReads(true) and one holdReads(false). The count also moves while closed.
    if (++readRuns_ == 1 && engine_) engine_->holdReads(true);
}

void Connection::EndReadRun() {
    // A surplus End is ignored, so the count cannot drop below zero and cancel out a later Begin.
    if (readRuns_ == 0) return;
    if (--readRuns_ == 0 && engine_) engine_->holdReads(false);
}

int Connection::transactionDepth() const { return engine_ ? engine_->transactionDepth() : 0; }

Recordset Connection::OpenSchema(long schema, const std::vector<Variant>& restrictions) {
    errors_.Clear();
    if (!engine_) adoFailure(adErrInvalidConnection);
    Recordset rs;
    // Attached as in Execute, but there is no option here to leave the rows out.
    rs.attach(guarded([&] { return engine_->openSchema(schema, restrictions); }), this, false);
    return rs;
}

}  // namespace ado
