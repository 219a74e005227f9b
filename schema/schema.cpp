#include "schema/schema.h"

#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "schema/embedded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace schema {
namespace {

constexpr const char* kScannerPrefix = "demo/scanner/";
constexpr const char* kReportPrefix = "demo/reports/";
constexpr const char* kPicturePrefix = "demo/pictures/";

QByteArray embedded(const char* name) {
    for (int i = 0; i < detail::kEmbeddedFileCount; ++i) {
        const detail::EmbeddedFile& f = detail::kEmbeddedFiles[i];
        if (std::strcmp(f.name, name) == 0)
            return QByteArray(reinterpret_cast<const char*>(f.data), static_cast<qsizetype>(f.size));
    }
    throw std::logic_error(std::string("schema file not compiled in: ") + name);
}

[[noreturn]] void fail(const QString& file, const QString& message) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(file, message).toStdString());
}

// One SQLite handle with the engine's collation and functions registered.
class Handle {
public:
    explicit Handle(const QString& file) : file_(file) {
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                        : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db_);
            fail(file, message);
        }
        if (ado::sqlite::registerExtensions(db_) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_close(db_);
            fail(file, message);
        }
    }
    ~Handle() { sqlite3_close(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    void script(const QString& sql) {
        exec("BEGIN");
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
            sqlite3_free(error);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            fail(file_, message);
        }
        exec("COMMIT");
    }

    // One statement with its values bound as text.
    void run(const char* sql, const QStringList& values) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            fail(file_, QString::fromUtf8(sqlite3_errmsg(db_)));
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray v = values[i].toUtf8();
            sqlite3_bind_text(stmt, i + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(file_, QString::fromUtf8(sqlite3_errmsg(db_)));
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(file_, QString::fromUtf8(sqlite3_errmsg(db_)));
    }

    QString file_;
    sqlite3* db_ = nullptr;
};

void removeDatabaseFile(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

// Builds a database under a temporary name and renames it over target, so
// that a failed build keeps the previous file.
template <typename Build>
void buildReplacing(const QString& target, Build build) {
    const QString temporary = target + QStringLiteral(".new");
    removeDatabaseFile(temporary);
    try {
        build(temporary);
    } catch (...) {
        removeDatabaseFile(temporary);
        throw;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        removeDatabaseFile(temporary);
        fail(target, QString::fromStdString(ec.message()));
    }
}

// The whole file or, on any failure (a full disk included), none of it.
void writeFile(const QString& path, const QByteArray& content) {
    try {
        rt::SaveFileAtomic(path, content);
    } catch (const rt::RuntimeError& e) {
        fail(path, e.Description);
    }
}

}  // namespace

namespace {

// The named script followed by every "<stem>_<topic>.sql" compiled in, in
// the order schema/CMakeLists.txt lists them (each subsystem keeps its
// tables and demo rows in a file of its own).
QString scriptWithParts(const char* stem) {
    const QByteArray prefix = QByteArray(stem) + '_';
    QByteArray sql = embedded((QByteArray(stem) + ".sql").constData());
    for (int i = 0; i < detail::kEmbeddedFileCount; ++i) {
        const QByteArray name(detail::kEmbeddedFiles[i].name);
        if (name.startsWith(prefix) && name.endsWith(".sql") && !name.contains('/')) {
            sql += '\n';
            sql += embedded(name.constData());
        }
    }
    return QString::fromUtf8(sql);
}

}  // namespace

QString mainSql() { return scriptWithParts("main"); }
QString statsSql() { return QString::fromUtf8(embedded("stats.sql")); }
QString demoSql() { return scriptWithParts("demo"); }

namespace {

// The names of the files compiled in under a folder, without the folder.
QStringList namesUnder(const char* folder) {
    QStringList names;
    const qsizetype prefix = qsizetype(std::strlen(folder));
    for (int i = 0; i < detail::kEmbeddedFileCount; ++i) {
        const QString name = QString::fromUtf8(detail::kEmbeddedFiles[i].name);
        if (name.startsWith(QLatin1String(folder)))
            names << name.mid(prefix);
    }
    return names;
}

}  // namespace

QStringList demoScannerFiles() { return namesUnder(kScannerPrefix); }

QStringList demoReportFiles() { return namesUnder(kReportPrefix); }

namespace {

// A file compiled in under a folder; empty for a name it does not hold.
QByteArray fileUnder(const char* folder, const QString& name) {
    if (!namesUnder(folder).contains(name))
        return {};
    return embedded((QLatin1String(folder) + name).toUtf8().constData());
}

}  // namespace

QByteArray demoReportFile(const QString& name) { return fileUnder(kReportPrefix, name); }

QStringList demoPictureFiles() { return namesUnder(kPicturePrefix); }

QByteArray demoPictureFile(const QString& name) { return fileUnder(kPicturePrefix, name); }

QByteArray demoScannerFile(const QString& name) {
    if (!demoScannerFiles().contains(name))
        return {};
    QByteArray content = embedded((QLatin1String(kScannerPrefix) + name).toUtf8().constData());
    // Scanner files end their lines with CR LF, whatever the checkout did.
    content.replace("\r\n", "\n");
    content.replace("\n", "\r\n");
    return content;
}

void CreateDatabase(const QString& file, const QString& sql) {
    if (QFileInfo::exists(file))
        fail(file, QStringLiteral("the database file already exists"));
    try {
        Handle db(file);
        db.script(sql);
    } catch (...) {
        removeDatabaseFile(file);
        throw;
    }
}

void RunScript(const QString& file, const QString& sql) {
    Handle db(file);
    db.script(sql);
}

DemoPaths CreateDemo(const QString& folder, std::function<QString(QString)> encipher,
                     bool withDemoRows) {
    if (!encipher)
        throw std::invalid_argument("CreateDemo: no cipher given for the demo password");

    DemoPaths paths;
    paths.folder = QDir(folder).absolutePath();
    paths.server = QStringLiteral("sqlite:") + paths.folder;
    paths.database = QStringLiteral("PLANTA");
    paths.statsDatabase = QStringLiteral("QS_ESTADISTICAS");
    paths.scannerFolder = paths.folder + QStringLiteral("/scanner");
    if (!QDir().mkpath(paths.scannerFolder))
        fail(paths.scannerFolder, QStringLiteral("the folder cannot be created"));

    const QString password = withDemoRows ? encipher(QString::fromLatin1(kDemoPassword)) : QString();
    const QString base = paths.folder + QLatin1Char('/');

    buildReplacing(base + paths.database + QStringLiteral(".db"), [&](const QString& file) {
        CreateDatabase(file, mainSql());
        if (!withDemoRows)
            return;
        Handle db(file);
        db.script(demoSql());
        db.run("UPDATE TA_USUARIOS SET Password = ?1 WHERE NOMBRE = ?2",
               {password, QString::fromLatin1(kDemoUser)});
        db.run("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux, GRUPO, PoliticaNegocio) "
               "VALUES ('RUTAARCHIVOSSCANERS', ?1, NULL, 'DATOS', 0)",
               {QDir::toNativeSeparators(paths.scannerFolder)});
    });

    buildReplacing(base + paths.statsDatabase + QStringLiteral(".db"), [&](const QString& file) {
        CreateDatabase(file, statsSql());
        if (!withDemoRows)
            return;
        Handle db(file);
        db.run("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux, GRUPO, PoliticaNegocio) "
               "VALUES ('TIMEOUT', '90', NULL, 'BaseDeDatos', 0)",
               {});
    });

    if (withDemoRows) {
        for (const QString& name : demoScannerFiles())
            writeFile(paths.scannerFolder + QLatin1Char('/') + name, demoScannerFile(name));
    }
    return paths;
}

}  // namespace schema
