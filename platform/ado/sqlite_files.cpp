// The embedded engine's half that opens and closes database files: the
// connection's main database, the other databases of the folder it attaches,
// and the list of the database files the process has open, which the rest
// of the program asks before it opens a file the operator named.
#include "platform/ado/sqlite_engine.h"

#include "platform/ado/sqlite_functions.h"
#include "platform/ado/sqlite_values.h"
#include "platform/ado/tsql_lexer.h"
#include "platform/runtime/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace ado::detail {

namespace {
using sqlite::qtext;

// The database files the handles of the process have open: one entry for
// each handle that has a file open (several connections may share one).
// Never destroyed: connections held by objects of static lifetime close
// after it would be.
struct OpenFiles {
    std::mutex mutex;
    std::vector<OpenDatabaseFile> files;
};

OpenFiles& openFiles() {
    static OpenFiles* const list = new OpenFiles;
    return *list;
}

bool sameFile(const struct stat& st, std::uint64_t device, std::uint64_t inode) {
    return std::uint64_t(st.st_dev) == device && std::uint64_t(st.st_ino) == inode;
}

}  // namespace

std::unique_ptr<SqliteEngine> SqliteEngine::openServer(ado::Errors& errors, const ConnectionParams& p) {
    std::unique_ptr<SqliteEngine> e(new SqliteEngine(errors));
    QString server = p.value(ADO_KEYS_SERVER);
    QString folder = server.mid(7).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty()) folder = QStringLiteral(".");
    if (!QDir(folder).exists())
        raise(errors, providerError(E_FAIL_PROVIDER, QStringLiteral("08001"), nativeConnectionLost,
                                    QStringLiteral("No existe el servidor %1: falta la carpeta %2.")
                                        .arg(server.trimmed(), QDir(folder).absolutePath())));
    e->folder_ = QDir(folder).absolutePath();
    QString db = p.value(ADO_KEYS_DATABASE).trimmed();
    if (db.isEmpty()) {
        e->useHandle(e->openFile(QStringLiteral(":memory:"), false), QStringLiteral(":memory:"), QStringLiteral("master"));
        return e;
    }
    QString file = e->findDatabaseFile(db);
    if (file.isEmpty())
        raise(errors, providerError(E_FAIL_PROVIDER, QStringLiteral("42000"), 4060,
                                    QStringLiteral("No existe la base de datos %1: falta el archivo %2/%1.db.").arg(db, e->folder_)));
    e->useHandle(e->openFile(file, true), file, QFileInfo(file).completeBaseName());
    return e;
}

// The process never opens a database file itself: closing any descriptor
// of a file drops every lock the process holds on it, those of its other
// connections included (which would let another program take the file from
// under them). The engine keeps its descriptors open, and defers closing
// one of a file another of its connections holds.
//
// A file that cannot be written is opened read-only by the engine: asked
// after the open, whatever the permission bits say (an administrator writes
// anything, a read-only file system nobody). The folder, where the
// write-ahead files are made, is written for real with a file of its own.
sqlite3* SqliteEngine::openFile(const QString& path, bool writable) const {
    sqlite3* db = nullptr;
    // A connection belongs to the thread that uses it: the handle takes no
    // lock of its own on every call.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        const int sysErrno = db ? sqlite3_system_errno(db) : 0;
        QString msg = qtext(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        raise(errors_, sqlite::mapError(code, msg, path, sysErrno).front());
    }
    if (!writable) return db;
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        raise(errors_, sqlite::fileFault(sqlite::FileFault::ReadOnlyFile, path));
    }
    if (const int err = folderRefuses(path)) {
        sqlite3_close(db);
        // A file-size limit is told as such, without the system's words, as
        // a write of the engine past it is.
        if (err == EFBIG) raise(errors_, sqlite::fileFault(sqlite::FileFault::TooLarge, path));
        const sqlite::FileFault kind = err == ENOSPC || err == EDQUOT              ? sqlite::FileFault::DiskFull
                                       : err == EACCES || err == EPERM || err == EROFS ? sqlite::FileFault::ReadOnlyFolder
                                                                                       : sqlite::FileFault::IoError;
        raise(errors_, sqlite::fileFault(kind, path, qt_error_string(err)));
    }
    return db;
}

// A file of its own made in the folder of file, one byte written (a full
// disk refuses it) and taken away; the error when that fails, else 0.
int SqliteEngine::folderRefuses(const QString& file) {
    QByteArray probe = QFile::encodeName(QFileInfo(file).absolutePath()) + "/.escritura-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    const bool written = ::write(fd, "\n", 1) == 1;
    const int err = written ? 0 : errno;
    ::close(fd);
    ::unlink(probe.constData());
    return err;
}

// The first bytes of the main database file, read through the engine's own
// descriptor (none when the file is empty or cannot be read).
QByteArray SqliteEngine::fileHead(sqlite3* db, int bytes) {
    sqlite3_file* f = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
        f->pMethods->xFileSize(f, &size) != SQLITE_OK)
        return QByteArray();
    QByteArray head(qsizetype(std::min<sqlite3_int64>(size, bytes)), '\0');
    if (!head.isEmpty() && f->pMethods->xRead(f, head.data(), int(head.size()), 0) != SQLITE_OK) return QByteArray();
    return head;
}

std::unique_ptr<SqliteEngine> SqliteEngine::openLocal(ado::Errors& errors, const QString& path) {
    QString file = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    QFileInfo fi(file);
    if (file.isEmpty() || !fi.isFile())
        raise(errors, providerError(E_FAIL_PROVIDER, QStringLiteral("3024"), 0, QStringLiteral("Could not find file '%1'.").arg(path)));
    auto refuseAccess = [&] {
        raise(errors, providerError(E_FAIL_PROVIDER, QStringLiteral("HYC00"), 0,
                                    QStringLiteral("Access database files cannot be read on this platform: '%1'. "
                                                   "Convert it to an SQLite database file to open it here.")
                                        .arg(path)));
    };
    QString ext = fi.suffix().toLower();
    if (ext == QLatin1String("mdb") || ext == QLatin1String("accdb") || ext == QLatin1String("mde")) refuseAccess();
    std::unique_ptr<SqliteEngine> e(new SqliteEngine(errors));
    e->local_ = true;
    e->folder_ = fi.absolutePath();
    sqlite3* db = e->openFile(fi.absoluteFilePath(), false);
    const QByteArray head = fileHead(db, 32);
    const bool access = head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB";
    if (access || (!head.isEmpty() && !head.startsWith(QByteArray("SQLite format 3\0", 16)))) {
        sqlite3_close(db);
        if (access) refuseAccess();
        raise(errors, providerError(E_FAIL_PROVIDER, QStringLiteral("3343"), 0, QStringLiteral("Unrecognized database format '%1'.").arg(path)));
    }
    e->useHandle(db, fi.absoluteFilePath(), fi.completeBaseName());
    return e;
}

void SqliteEngine::useHandle(sqlite3* db, const QString& path, const QString& name) {
    db_ = db;
    file_ = path;
    dbName_ = name;
    noteOpenFile("main");
    options_.currentDatabase = name.toStdString();
    ado::sqlite::registerExtensions(db_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_set_authorizer(db_, &SqliteEngine::noteWrites, this);
    sqlite3_commit_hook(
        db_,
        [](void* e) {
            static_cast<SqliteEngine*>(e)->checksInTransaction_ = false;
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        db_,
        [](void* e) {
            auto* engine = static_cast<SqliteEngine*>(e);
            if (engine->checksInTransaction_) engine->checksUnsure_ = true;
            engine->checksInTransaction_ = false;
        },
        this);
    setCommandTimeout(timeout_);
    // Setting the journal reads the file: a file that cannot be read (or
    // whose write-ahead index cannot be made) does not open.
    if (sqlite3_exec(db_, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        const Failure f = lastError();
        if (isDatabaseFault(f.items.front())) {
            closeHandle();
            raise(errors_, f.items.front());
        }
    }
    walOnly_ = journalIsWal("main");
    try {
        refreshSchema(true);
    } catch (const Failure&) {
        // a database whose schema cannot be read still opens; its statements will report it
    }
}

void SqliteEngine::closeHandle() {
    clearCaches();
    readHeld_ = false;  // closing the handle ends its transaction
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    forgetOpenFiles();
    attached_.clear();
    checked_.clear();
    unchecked_.clear();
    checksInTransaction_ = checksUnsure_ = false;
}

void SqliteEngine::close() {
    if (depth_ > 0 && db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    depth_ = 0;
    closeHandle();
}

QString SqliteEngine::findDatabaseFile(const QString& name) const {
    QString exact = folder_ + QLatin1Char('/') + name + QStringLiteral(".db");
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList files = QDir(folder_).entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const QString& f : files)
        if (QFileInfo(f).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) return folder_ + QLatin1Char('/') + f;
    return QString();
}

void SqliteEngine::setDefaultDatabase(const QString& name) {
    if (name.compare(dbName_, Qt::CaseInsensitive) == 0) return;
    if (local_)
        raise(errors_, providerError(adErrFeatureNotAvailable, QString(), 0,
                                     QStringLiteral("The local file provider has no other databases.")));
    if (depth_ > 0)
        raise(errors_, providerError(DB_E_ERRORSINCOMMAND, QStringLiteral("25000"), 226,
                                     QStringLiteral("The database cannot be changed inside a transaction.")));
    QString file = findDatabaseFile(name.trimmed());
    if (file.isEmpty())
        raise(errors_, providerError(E_FAIL_PROVIDER, QStringLiteral("42000"), 911,
                                     QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name)));
    // Opened before the database in use is let go: a file that cannot be
    // written leaves the connection where it was.
    sqlite3* db = openFile(file, true);
    closeHandle();
    useHandle(db, file, QFileInfo(file).completeBaseName());
}

void SqliteEngine::attach(const std::string& name) {
    for (const std::string& a : attached_)
        if (tsql::equalsNoCase(a, name)) return;
    releaseRead();  // a database is attached outside any transaction
    QString file = findDatabaseFile(QString::fromStdString(name));
    if (file.isEmpty())
        throw Failure({providerError(DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), 911,
                                     QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                                         .arg(QString::fromStdString(name)))});
    sqlite3_stmt* s = prepare("ATTACH DATABASE ? AS \"" + name + "\"");
    QByteArray path = file.toUtf8();
    sqlite3_bind_text(s, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) {
        // A fault here is the attached file's.
        sqlite3_reset(s);
        const int code = sqlite3_extended_errcode(db_);
        Failure f(sqlite::mapError(code, qtext(sqlite3_errmsg(db_)), sqlite::isFileFault(code) ? file : file_,
                                   sqlite3_system_errno(db_)));
        sqlite3_finalize(s);
        throw f;
    }
    sqlite3_finalize(s);
    attached_.push_back(name);
    noteOpenFile(name.c_str());
    // Its schema is read now, the file's first read: a fault is its own.
    writing_ = {name};
    if (!journalIsWal(name)) walOnly_ = false;
    refreshSchema();
    writing_.clear();
}

// The file of one database of the handle goes on the process's list, known
// by the name the engine opened it by (its companion files are named after
// it) and by its device and inode, which no other name or link changes.
void SqliteEngine::noteOpenFile(const char* schema) {
    const char* name = sqlite3_db_filename(db_, schema);
    if (!name || !*name) return;  // a database in memory has no file
    OpenDatabaseFile f;
    f.path = name;
    struct stat st;
    if (::stat(name, &st) == 0) {
        f.known = true;
        f.device = std::uint64_t(st.st_dev);
        f.inode = std::uint64_t(st.st_ino);
    }
    OpenFiles& list = openFiles();
    const std::lock_guard<std::mutex> lock(list.mutex);
    list.files.push_back(f);
    openFiles_.push_back(std::move(f));
}

void SqliteEngine::forgetOpenFiles() {
    OpenFiles& list = openFiles();
    const std::lock_guard<std::mutex> lock(list.mutex);
    for (const OpenDatabaseFile& mine : openFiles_) {
        const auto it = std::find_if(list.files.begin(), list.files.end(), [&](const OpenDatabaseFile& f) {
            return f.path == mine.path && f.known == mine.known && f.device == mine.device && f.inode == mine.inode;
        });
        if (it != list.files.end()) list.files.erase(it);
    }
    openFiles_.clear();
}

}  // namespace ado::detail

namespace ado {

bool isOpenDatabaseFile(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat wanted;
    if (::stat(QFile::encodeName(rt::ResolvePathNoCase(path)).constData(), &wanted) != 0) return false;
    std::vector<detail::OpenDatabaseFile> files;
    {
        detail::OpenFiles& list = detail::openFiles();
        const std::lock_guard<std::mutex> lock(list.mutex);
        files = list.files;
    }
    for (const detail::OpenDatabaseFile& f : files) {
        if (f.known && detail::sameFile(wanted, f.device, f.inode)) return true;
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            struct stat st;
            if (::stat((f.path + companion).c_str(), &st) == 0 && detail::sameFile(wanted, std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)))
                return true;
        }
    }
    return false;
}

}  // namespace ado
