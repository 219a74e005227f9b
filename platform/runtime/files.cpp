#include "platform/runtime/files.h"

#include "platform/runtime/err.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

QString NormalizePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString out;
    out.reserve(p.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] == QLatin1Char('/') && !out.isEmpty() && out.endsWith(QLatin1Char('/')) && i > 1) continue;
        out += p[i];
    }
    return out;
}

namespace {

// The entry of `dir` named `part` in any letter case; empty when none.
QString matchInFolder(const QString& dir, const QString& part) {
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return part;
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (QFileInfo::exists(d.filePath(part))) return part;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString& e : entries)
        if (e.compare(part, Qt::CaseInsensitive) == 0) return e;
    return QString();
}

}  // namespace

QString ResolvePathNoCase(const QString& path) {
    const QString p = NormalizePath(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'));
    QString cur = absolute ? QStringLiteral("/") : QString();
    bool lost = false;
    for (int i = absolute ? 1 : 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (!lost) {
            QString found = matchInFolder(cur, part);
            if (found.isEmpty()) lost = true;
            else part = found;
        }
        if (!cur.isEmpty() && !cur.endsWith(QLatin1Char('/'))) cur += QLatin1Char('/');
        cur += part;
    }
    return cur;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    if (name.isEmpty()) return QString();
    QString f = NormalizePath(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    const QString p = ResolvePathNoCase(f + NormalizePath(name));
    return QFileInfo::exists(p) ? p : QString();
}

namespace {

// Raises the runtime error for a file operation the system refused with
// errno `err`: the number the runtime gives that cause, the cause itself
// added to the description where the number does not say it. The source
// names the file.
[[noreturn]] void raiseFileError(int err, const QString& path) {
    long number = errPathFileAccess;
    QString cause;
    switch (err) {
    case ENOSPC: number = errDiskFull; break;
    case EDQUOT: number = errDiskFull; cause = QStringLiteral("se agotó la cuota de disco"); break;
    case EFBIG: number = errDiskFull; cause = QStringLiteral("el archivo supera el tamaño máximo permitido"); break;
    case EACCES:
    case EPERM: number = errPermissionDenied; break;
    case EROFS: number = errPermissionDenied; cause = QStringLiteral("el disco es de solo lectura"); break;
    case ENOENT:
    case ENOTDIR: number = errPathNotFound; break;
    case EIO: cause = QStringLiteral("error de lectura o escritura del disco"); break;
    default: cause = QString::fromLocal8Bit(std::strerror(err)); break;
    }
    QString description = StandardDescription(number);
    if (!cause.isEmpty()) description += QStringLiteral(" (") + cause + QLatin1Char(')');
    Raise(number, description, path);
}

// A new file beside `target`, for this process only: "." + its name + a
// random suffix. Created with the mode a new file gets (0666 less the umask).
int createTemporary(const QFileInfo& target, QByteArray& name) {
    for (int attempt = 0;; ++attempt) {
        name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                                 QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt >= 100) return fd;
    }
}

}  // namespace

void RaiseFileError(int err, const QString& path) { raiseFileError(err, path); }

// Every step is checked: the bytes are written unbuffered, so that a full
// disk or a size limit is seen at the write that fails, and synced before
// the rename. On any failure the temporary file goes and the old file stays.
void SaveFileAtomic(const QString& path, const QByteArray& bytes) {
    QFileInfo fi(ResolvePathNoCase(path));
    if (fi.isSymLink()) fi.setFile(fi.symLinkTarget());  // the file a link names is the one replaced
    if (!fi.absoluteDir().exists()) Raise(errPathNotFound, {}, path);
    if (fi.isDir()) Raise(errPathFileAccess, {}, path);
    const QByteArray target = QFile::encodeName(fi.absoluteFilePath());
    QByteArray temporary;
    int fd = createTemporary(fi, temporary);
    if (fd < 0) raiseFileError(errno, path);
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.constData());
        raiseFileError(err, path);
    };
    // The file keeps its permissions.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        done += qsizetype(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) fail(errno);  // EINVAL: a file system that cannot sync
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(errno);
    if (::rename(temporary.constData(), target.constData()) != 0) fail(errno);
}

namespace {
QString& folderOverride() {
    static QString s;
    return s;
}
QString& nameOverride() {
    static QString s;
    return s;
}
// The executable of a running process never changes: resolved once, since
// the routines of every statement ask for the program's name.
const QString& executablePath() {
    static const QString path = QCoreApplication::instance()
                                    ? QCoreApplication::applicationFilePath()
                                    : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return path;
}
const QString& executableName() {
    static const QString name = QFileInfo(executablePath()).completeBaseName();
    return name;
}
QString withSlash(QString f) {
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return f;
}
}  // namespace

QString ProgramFolder() {
    if (!folderOverride().isEmpty()) return withSlash(folderOverride());
    const QString home = qEnvironmentVariable("PLANTA_HOME");
    if (!home.trimmed().isEmpty()) return withSlash(QFileInfo(NormalizePath(home)).absoluteFilePath());
    return withSlash(QFileInfo(executablePath()).absolutePath());
}

void SetProgramFolder(const QString& folder) {
    folderOverride() = folder.isEmpty() ? QString() : QFileInfo(NormalizePath(folder)).absoluteFilePath();
}

QString ProgramName() {
    if (!nameOverride().isEmpty()) return nameOverride();
    return executableName();
}

void SetProgramName(const QString& name) { nameOverride() = name; }

}  // namespace rt
