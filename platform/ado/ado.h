// Data-access objects: Connection, Recordset, Field, the Errors collection and
// the error value every failure of this layer raises. They keep the member
// names and numbers the database class relies on (ADO's), over three engines
// chosen once from the connection string when it is opened:
//   - embedded SQLite (server "sqlite:<folder>", one file per database),
//   - SQL Server through ODBC (unixODBC + FreeTDS),
//   - Oracle through an ODBC data source,
// plus the local file provider (SQLite files; Access files are refused).
#pragma once

#include "platform/runtime/err.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

// The C library's EOF macro would turn Recordset::EOF() into "(-1)()"; code
// that uses these objects compares with EOF() of a recordset, never with
// the C constant, so the macro is withdrawn here.
#undef EOF

namespace ado {

using rt::Variant;

// ---- numbers callers test -------------------------------------------------
// Error numbers are the 32-bit values the language reports (HRESULTs negative).
constexpr long adErrObjectClosed = 3704;
constexpr long adErrObjectOpen = 3705;
constexpr long adErrNoCurrentRecord = 3021;
constexpr long adErrItemNotFound = 3265;
constexpr long adErrInvalidConnection = 3709;
constexpr long adErrIllegalOperation = 3219;
constexpr long adErrFeatureNotAvailable = 3251;
constexpr long adErrInvalidArgument = 3001;
constexpr long E_FAIL_PROVIDER = static_cast<long>(static_cast<int>(0x80004005u));  // unspecified / lost connection
constexpr long DB_E_ERRORSINCOMMAND = static_cast<long>(static_cast<int>(0x80040E14u));  // syntax and most statement errors
constexpr long DB_E_NOTABLE = static_cast<long>(static_cast<int>(0x80040E37u));  // missing table or view
constexpr long DB_E_INTEGRITYVIOLATION = static_cast<long>(static_cast<int>(0x80040E2Fu));  // key / constraint
constexpr long DB_E_DATAOVERFLOW = static_cast<long>(static_cast<int>(0x80040E57u));  // truncation / overflow
constexpr long DB_E_BADINITSTRING = static_cast<long>(static_cast<int>(0x80040E73u));  // connection string cannot be read

// Native SQL Server numbers the layer maps engine failures onto.
constexpr long nativeConnectionLost = 11;
constexpr long nativeSyntax = 102;
constexpr long nativeNoObject = 208;
constexpr long nativeUniqueKey = 2627;
constexpr long nativeConstraint = 547;
constexpr long nativeTruncation = 8152;
constexpr long nativeLockTimeout = 1222;
// Faults of the database itself: its file (or the server's database) cannot
// be written, its disk is full, or reading or writing it failed.
constexpr long nativeReadOnly = 3906;
constexpr long nativeDiskFull = 1105;
constexpr long nativeIoError = 823;

enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum IsolationLevelEnum { adXactReadUncommitted = 256, adXactReadCommitted = 4096, adXactSerializable = 1048576 };
enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };
enum ExecuteOptionEnum { adOptionUnspecified = -1, adCmdText = 1, adExecuteNoRecords = 128 };

enum DataTypeEnum {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBSTR = 8, adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16, adBigInt = 20, adGUID = 72,
    adChar = 129, adWChar = 130, adNumeric = 131, adDBDate = 133, adDBTime = 134, adDBTimeStamp = 135,
    adBinary = 128, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203, adVarBinary = 204,
    adLongVarBinary = 205,
};

// Which engine a connection speaks, fixed when it opens.
enum class Platform { None, Sqlite, SqlServer, Oracle, LocalFile };

// ---- errors ---------------------------------------------------------------
struct ErrorItem {
    long Number = 0;
    QString SQLState;
    long NativeError = 0;
    QString Description;
    QString Source;
};

// The value every failure of this layer raises: a runtime error (Number,
// Description, Source) plus the provider's SQL state and native number.
class AdoError : public rt::RuntimeError {
public:
    AdoError() = default;
    AdoError(long number, QString description, QString sqlState = QString(), long native = 0, QString source = QString());
    explicit AdoError(const ErrorItem& e);
    QString SQLState;
    long NativeError = 0;
    // The connection whose call raised the error (Connection::id()); 0 when
    // it did not come from a connection's call.
    quint64 connectionId = 0;
    ErrorItem item() const { return {Number, SQLState, NativeError, Description, Source}; }
};

// A connection's provider errors: every failure of a call fills it anew
// (one item per failing statement of a batch).
class Errors {
public:
    int Count() const { return int(items_.size()); }
    const ErrorItem& Item(int index) const;  // 0-based, raises 3265 out of range
    void Clear() { items_.clear(); }
    void Add(const ErrorItem& e) { items_.push_back(e); }
    const std::vector<ErrorItem>& all() const { return items_; }

private:
    std::vector<ErrorItem> items_;
};

// Whether an error is a fault of the database itself (read-only, disk full,
// I/O error), on any engine: no later statement of the same work can succeed.
bool isDatabaseFault(const ErrorItem& e);
bool isDatabaseFault(const rt::RuntimeError& e);

// Whether path is a database file the embedded engine has open in this
// process (the main or an attached database of any open connection) or one
// of its companion files (-wal, -shm, -journal). The file is recognised by
// its device and inode, so another name, a link or another letter case of it
// is caught; path itself is never opened. Such a file must not be opened
// for anything else: closing any descriptor of it lets go of every lock the
// process holds on it, and another program closing its own connection would
// then take the write-ahead log from under this process's connections.
bool isOpenDatabaseFile(const QString& path);

class Recordset;
namespace detail { class Engine; struct ResultSet; }

// ---- prepared statements --------------------------------------------------
// A statement run many times with different values (ADO's prepared Command):
// its text holds a "?" outside quoted literals, names and comments where
// each value goes. Values are texts and whole numbers; in the statement they
// stand as literals: a text between apostrophes with each inner apostrophe
// doubled, a number in plain decimal digits (a minus sign first when
// negative). Engines that take SQL text run the text with the values written
// in; the embedded engine translates the text once for values of the same
// kinds and binds each run's values, running the same statement with the
// same values the text would give.
class Command {
public:
    explicit Command(const QString& commandText = QString());
    const QString& CommandText() const { return text_; }
    void setCommandText(const QString& text);
    int parameterCount() const { return int(marks_.size()); }
    // The text with the values written in. Raises 3001 when the count of
    // values differs from the marks, or a value is neither a text nor a
    // whole number.
    QString textWith(const std::vector<Variant>& values) const;
    // A value as it stands in the text; raises 3001 for a value of another kind.
    static QString literal(const Variant& value);
    // Tells one command text from every other one this process has had (a
    // new text, a new id): engines keep what they prepared under it.
    quint64 id() const { return id_; }
    // Where each "?" stands in the text.
    const std::vector<qsizetype>& markPositions() const { return marks_; }

private:
    QString text_;
    std::vector<qsizetype> marks_;  // where each "?" stands
    quint64 id_ = 0;
};


// ---- connection -----------------------------------------------------------
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with the given (or the current) connection string. Raises 3705 when
    // already open; provider failures raise 0x80004005 and fill Errors().
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString(), long options = adOptionUnspecified);
    void Close();  // raises 3704 when closed
    long State() const;
    Platform platform() const;  // Platform::None while closed

    QString ConnectionString() const;  // while open: the string it was opened with
    void setConnectionString(const QString& s);
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& db);  // raises when closed or unknown
    long CommandTimeout() const;
    void setCommandTimeout(long seconds);
    long IsolationLevel() const;
    void setIsolationLevel(long level);
    long CursorLocation() const;
    void setCursorLocation(long loc);

    // Runs a statement or a batch. Returns an open recordset when the (last
    // row-returning) statement returns rows, a closed one otherwise.
    Recordset Execute(const QString& commandText, long* recordsAffected = nullptr, long options = adOptionUnspecified);

    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionDepth() const;

    // adSchemaTables: rows with TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
    // ("TABLE" / "VIEW"); restrictions {catalog, schema, name, type}.
    // adSchemaColumns: rows with TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
    // COLUMN_NAME, DATA_TYPE, IS_NULLABLE; restrictions {catalog, schema, table, column}.
    Recordset OpenSchema(long schema, const std::vector<Variant>& restrictions = {});

    ado::Errors& Errors() { return errors_; }

    // A run of reads: from BeginReadRun to its EndReadRun (runs nest), the
    // queries of the embedded engine share one read transaction instead of
    // taking and letting go a read lock each. It is let go before anything
    // that writes (statements, transactions, recordset updates), before
    // another database is attached, when the run ends, and at least every
    // few milliseconds; the next query takes a new one. It is held only
    // where readers never block writers (every database of the connection in
    // WAL mode), so other programs write as they would without it. Other
    // engines ignore runs.
    void BeginReadRun();
    void EndReadRun();
    int readRunDepth() const { return readRuns_; }

    detail::Engine* engine() const { return engine_.get(); }

    // Tells this connection from every other one of the process, past or
    // present; the errors its calls raise carry it.
    quint64 id() const { return id_; }
    // The connection whose call raised error while that connection exists;
    // null once it is destroyed, or for an error no connection's call raised.
    static Connection* raisedBy(const rt::RuntimeError& error);
    // Closes every open connection of the process, the newest first (a
    // transaction under way is rolled back). The program does so before it
    // ends: a connection left to close as the process ends, with the object
    // that holds it, may find what its engine reaches as it closes already
    // destroyed.
    static void closeAll();

private:
    friend class Recordset;
    template <class F> auto guarded(F&& f) -> decltype(f());
    quint64 id_ = 0;
    std::unique_ptr<detail::Engine> engine_;
    ado::Errors errors_;
    QString connectionString_;
    long commandTimeout_ = 30;
    long isolationLevel_ = adXactReadCommitted;
    long cursorLocation_ = adUseServer;
    int readRuns_ = 0;
};

// ---- fields ----------------------------------------------------------------
class Field {
public:
    QString Name() const;
    long Type() const;           // DataTypeEnum
    long DefinedSize() const;
    Variant Value() const;       // raises 3021 at BOF/EOF
    // The same value, read from the row as the engine handed it over and not
    // kept: for a caller that reads each field of a row once.
    Variant ReadValue() const;
    void setValue(const Variant& v);  // only on an updatable recordset
    Variant operator()() const { return Value(); }
    // Long values in pieces, as binary columns are written and read. The
    // first AppendChunk of an edit (or after chunks of another field) replaces
    // the value; the next ones add to it: bytes to a byte array or a binary
    // column, text to text. GetChunk reads the next `size` bytes (characters
    // of a text) from where the last GetChunk of this field on this row
    // stopped; Null when nothing is left or the value is Null.
    void AppendChunk(const Variant& data);
    Variant GetChunk(long size) const;

private:
    friend class Recordset;
    friend class Fields;
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    int index_;
};

class Fields {
public:
    int Count() const;
    Field Item(int index) const;            // 0-based; raises 3265 out of range
    Field Item(const QString& name) const;  // letter case ignored; raises 3265 when missing
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    int indexOf(const QString& name) const;  // -1 when missing

private:
    friend class Recordset;
    explicit Fields(Recordset* rs) : rs_(rs) {}
    Recordset* rs_;
};

// ---- recordset ------------------------------------------------------------
// Rows are read into memory at Open (a static client cursor); an updatable
// recordset over one table writes each Update / Delete through its connection.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    void Open(const QString& source, Connection& activeConnection, long cursorType = adOpenUnspecified,
              long lockType = adLockUnspecified, long options = adOptionUnspecified);
    // Opens the rows of a prepared statement run with the given values.
    void Open(const Command& command, const std::vector<Variant>& values, Connection& activeConnection,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified);
    long State() const;
    void Close();  // raises 3704 when closed, 3219 while an edit is pending

    bool BOF() const;
    bool EOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    long RecordCount() const;
    long AbsolutePosition() const;  // 1-based; -1 at BOF/EOF

    ado::Fields Fields() { return ado::Fields(this); }
    Field operator[](const QString& name) { return Fields().Item(name); }
    Field operator[](int index) { return Fields().Item(index); }

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    long EditMode() const;

    Connection* ActiveConnection() const;

    // Used by the engines to hand over a result.
    void attach(std::unique_ptr<detail::ResultSet> rs, Connection* conn, bool updatable);

private:
    friend class Field;
    friend class Fields;
    std::unique_ptr<detail::ResultSet> rs_;
    Connection* conn_ = nullptr;
    bool updatable_ = false;
    long pos_ = 0;  // 0-based row; -1 = BOF, RecordCount() = EOF
    long editMode_ = adEditNone;
    std::vector<Variant> editRow_;
    std::vector<char> dirty_;  // columns assigned since the edit began
    long addFrom_ = -1;        // current row before AddNew
    // Where the last chunks of a field were read or written: field, row, offset.
    int chunkField_ = -1;
    long chunkRow_ = -1;
    long chunkOffset_ = 0;
    int appendField_ = -1;
    long appendRow_ = -1;

    void requireOpen() const;
    void requireRow() const;
    void requireUpdatable() const;
    void finishPendingEdit();
    long nextVisible(long from, int step) const;
};

}  // namespace ado
