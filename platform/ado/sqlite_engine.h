// The embedded engine: one SQLite file per database, all in the server's
// folder ("sqlite:<folder>"), or one file for the local file provider. Other
// databases of the same folder named in a statement (db.dbo.table) are
// attached on first use. Opening and closing the files is in
// sqlite_files.cpp, running statements in sqlite_engine.cpp.
#pragma once

#include "platform/ado/connection_string.h"
#include "platform/ado/engine.h"
#include "platform/ado/sqlserver_to_sqlite.h"
#include "platform/ado/tsql_cache.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

// A database file a handle has open, as the process's list of them keeps
// it: the name the engine opened it by (its companion files are named after
// it) and the file itself, when it could be asked for.
struct OpenDatabaseFile {
    std::string path;
    bool known = false;
    std::uint64_t device = 0, inode = 0;
};

class SqliteEngine : public Engine {
public:
    static std::unique_ptr<SqliteEngine> openServer(ado::Errors& errors, const ConnectionParams& p);
    static std::unique_ptr<SqliteEngine> openLocal(ado::Errors& errors, const QString& path);
    ~SqliteEngine() override;

    Platform platform() const override { return local_ ? Platform::LocalFile : Platform::Sqlite; }
    void close() override;
    QString defaultDatabase() const override { return dbName_; }
    void setDefaultDatabase(const QString& name) override;
    void setCommandTimeout(long seconds) override;
    std::unique_ptr<ResultSet> execute(const QString& text, long* recordsAffected, bool wantUpdatable) override;
    std::unique_ptr<ResultSet> executePrepared(const Command& command, const std::vector<Variant>& values,
                                               bool wantUpdatable) override;
    void holdReads(bool on) override;

    sqlite3* handle() const { return db_; }

protected:
    void txBegin() override;
    void txCommit() override;
    void txRollback() override;
    long execBound(const QString& sql, const std::vector<Variant>& values) override;
    void refreshInserted(ResultSet& rs, long row) override;
    QString quoteIdent(const QString& name) const override;
    std::vector<TableEntry> tables() override;
    std::vector<ColumnEntry> columnsOf(const QString& catalog, const QString& table) override;

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        std::shared_ptr<const std::vector<ColumnInfo>> columns;
        bool untyped = false;
        // The columns with the expressions typed by the values of the last
        // first row; shared while the next runs bring values of those types.
        std::shared_ptr<const std::vector<ColumnInfo>> typed;
        std::vector<std::string> writes;  // the databases (schemas) it writes
        std::vector<std::string> reads;   // ... and those it reads
    };
    // A failed statement: every provider error it reported.
    struct Failure : AdoError {
        explicit Failure(std::vector<ErrorItem> all) : AdoError(all.front()), items(std::move(all)) {}
        std::vector<ErrorItem> items;
    };
    // Another connection changed the schema under a batch that has changed
    // nothing yet: it is translated and run again.
    struct SchemaMoved {};
    // What the statements of one batch hand on.
    struct Run {
        std::unique_ptr<ResultSet> last;
        long affected = 0;
        bool anyDml = false;
        bool updatable = false;
    };
    struct ColumnKind {
        std::string name;  // lower case
        tsql::ColumnType type;
    };

    // A prepared command's translation for values of given kinds.
    struct Prepared {
        bool bindable = false;           // every value became a parameter of its own
        tsql::Translation translation;   // the batch and all its parameters, statement after statement
        std::vector<std::size_t> places;  // the parameter of each value
    };
    // Where a batch's translation comes from: the text's, or a prepared command's.
    struct Source {
        virtual const tsql::Translation& translation() = 0;
    protected:
        ~Source() = default;
    };

    explicit SqliteEngine(ado::Errors& errors);
    std::unique_ptr<ResultSet> runTranslated(Source& source, long* recordsAffected, bool wantUpdatable);
    const Prepared& preparedFor(const Command& command, const std::vector<Variant>& values, std::uint64_t kinds);
    // The read transaction of a run of reads: taken before a read, let go
    // before anything else.
    void holdRead();
    void releaseRead();
    bool journalIsWal(const std::string& database) const;
    static bool isLockTimeout(const ErrorItem& e);
    void abandonTransaction();
    // Opens the file with the engine; when it must be writable, raises a
    // file fault if the file or its folder cannot be written.
    sqlite3* openFile(const QString& path, bool writable) const;
    static int folderRefuses(const QString& file);
    static QByteArray fileHead(sqlite3* db, int bytes);
    // The connection takes the opened handle as its own.
    void useHandle(sqlite3* db, const QString& path, const QString& name);
    void closeHandle();
    Failure lastError() const;  // the handle's last error
    QString faultFile(int extendedCode) const;
    void noteWriting(const std::vector<std::string>& schemas);
    [[noreturn]] void fail() const { throw lastError(); }
    // Steps s once; any result but `expected` finalizes s and raises the error.
    void stepOrFail(sqlite3_stmt* s, int expected) const;
    // Compiles sql; the tables it writes get their length checks first.
    sqlite3_stmt* prepare(const std::string& sql);
    void exec(const char* sql) const;
    void runBatch(const tsql::Translation& tr, Run& out, std::vector<ErrorItem>& errs);
    void run(const tsql::Statement& st, const tsql::Param* params, Run& out);
    sqlite3_stmt* statementFor(const tsql::Statement& st, Cached& scratch, Cached*& entry);
    std::unique_ptr<ResultSet> readRows(sqlite3_stmt* s, Cached& entry, bool updatable);
    void describe(sqlite3_stmt* s, Cached& entry);
    void findTable(sqlite3_stmt* s, ResultSet& rs);
    void attach(const std::string& name);
    QString findDatabaseFile(const QString& name) const;
    // The process's list of open database files (isOpenDatabaseFile): a
    // database of the handle goes on it once opened or attached, and the
    // handle's all come off it when it closes.
    void noteOpenFile(const char* schema);
    void forgetOpenFiles();
    // Length checks are made for a table just before the first statement
    // that writes it is compiled: the authorizer notes the tables a statement
    // writes while it compiles. refreshLengthChecks drops them all, to be
    // made again as tables are written. A handle just opened has none: its
    // temporary schema is empty, and is not read.
    void refreshLengthChecks(bool freshHandle = false);
    void addLengthChecks(const std::string& schema, const std::string& table);
    // After a transaction that made or dropped checks rolled back: the
    // checks and the statements compiled with them are made again.
    void settleLengthChecks();
    static int noteWrites(void* engine, int action, const char* table, const char* column, const char* schema,
                          const char* trigger);
    void clearCaches();
    const std::vector<ColumnKind>& columnKinds(const std::string& table);
    // Schema versions of the main and every attached database.
    std::vector<int> schemaVersions();
    // After a step of s: whether the schema changed since the caches were
    // built (s was prepared again by the engine and the versions moved).
    bool schemaMovedBy(sqlite3_stmt* s);
    // Caches emptied and length checks rebuilt for the schema as it is now.
    void refreshSchema(bool freshHandle = false);

    sqlite3* db_ = nullptr;
    QString folder_, dbName_;
    QString file_;  // the main database's file, named by its faults
    bool local_ = false;
    long timeout_ = 30;
    tsql::Options options_;
    std::unordered_map<std::string, Cached> cache_;
    tsql::TranslationCache translations_;  // depends on the schema and the database: cleared with cache_
    std::unordered_map<std::string, std::vector<ColumnKind>> columnKinds_;
    std::vector<std::string> attached_;
    std::vector<OpenDatabaseFile> openFiles_;  // this handle's entries on the process's list
    std::vector<int> schemaSeen_;  // the versions the caches were built for
    long lengthCheckRound_ = 0;    // names the length checks of each rebuild apart
    long lengthCheckCount_ = 0;    // and of each table
    std::unordered_set<std::string> checked_;                   // "schema\x1ftable", lower case: checks made
    std::vector<std::pair<std::string, std::string>> unchecked_;  // written by the statement compiling, no checks yet
    std::vector<std::string> compiling_;  // the databases the statement compiling writes
    std::vector<std::string> compilingReads_;  // ... and reads
    std::vector<std::string> writing_;    // ... the statement running writes (or the one being attached): faults name their file
    std::vector<std::string> reading_;    // ... and reads
    std::vector<std::string> txWrites_;   // ... the open transaction wrote
    bool checksInTransaction_ = false;  // checks made or dropped inside the open transaction
    bool checksUnsure_ = false;         // ... and that transaction rolled back
    bool mayRunAgain_ = false;     // the batch running has changed nothing so far
    bool schemaMoved_ = false;     // caches to rebuild once the batch has run
    std::string text_;             // the batch being run, as UTF-8
    std::map<std::pair<quint64, std::uint64_t>, Prepared> prepared_;  // by command and kinds of values
    tsql::Translation preparedRun_;  // the translation of the prepared command being run, with its values
    bool holdReads_ = false;         // a run of reads is in force
    bool readHeld_ = false;          // the run's read transaction is open
    bool walOnly_ = false;           // every database of the handle is in WAL mode
    std::chrono::steady_clock::time_point heldSince_;
};

}  // namespace ado::detail
