#include "platform/runtime/files.h"

#include "platform/runtime/err.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>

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

// The temporary file of a save is "." + the file's name + this marker + the
// number of a slot: a few slots, so that saves of the same file running at
// once (two copies of the program) each have one, and no search of the
// folder is needed to find what a save left behind.
constexpr char kTemporaryMarker[] = ".guardando.";
constexpr int kTemporarySlots = 8;

std::function<int(const QString&, bool)>& syncHook() {
    static std::function<int(const QString&, bool)> hook;
    return hook;
}

// Syncs an open file or folder: 0, or the errno of the failure. A file
// system that cannot sync (EINVAL) counts as synced.
int syncDescriptor(int fd, const QByteArray& path, bool folder) {
    int err = 0;
    if (syncHook()) err = syncHook()(QFile::decodeName(path), folder);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    return err == EINVAL ? 0 : err;
}

// Syncs a folder's entries (the names renamed into it): 0 or an errno.
int syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = syncDescriptor(fd, folder, true);
    ::close(fd);
    return err;
}

// Takes a lock on the whole file, held by this open file (not by the
// process, so closing another descriptor of the same file never drops it).
bool lockWholeFile(int fd, short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

QByteArray temporaryName(const QByteArray& folder, const QByteArray& prefix, int slot) {
    return folder + '/' + prefix + QByteArray::number(slot);
}

// Whether the name still names the open file: a save that held it may have
// renamed it to its file's name, or a clean-up removed it, between the open
// and the lock.
bool stillNamed(int fd, const QByteArray& name) {
    struct stat byFd {}, byName {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(name.constData(), &byName) == 0 && byFd.st_dev == byName.st_dev &&
           byFd.st_ino == byName.st_ino;
}

// The temporary file of this save, write-locked for as long as it stays
// open: the first slot no running save holds. A slot file whose lock can be
// taken was left by a save that never ended (the program killed, a power
// cut): it is taken over and emptied. A new file gets the mode a new file
// gets (0666 less the umask). -1 with errno on failure.
int createTemporary(const QByteArray& folder, const QByteArray& prefix, QByteArray& name) {
    for (int slot = 0; slot < kTemporarySlots; ++slot) {
        name = temporaryName(folder, prefix, slot);
        for (int attempt = 0; attempt < 10; ++attempt) {
            int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const bool made = fd >= 0;
            if (!made && errno != EEXIST) return -1;
            if (!made) fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT) continue;  // gone meanwhile: made again
                break;                          // not a file this save may take
            }
            if (!lockWholeFile(fd, F_WRLCK)) {
                const int err = errno;
                // A file system without locks: only a file this save made is its own.
                if (made && err != EAGAIN && err != EACCES) return fd;
                ::close(fd);
                break;  // another save is writing it
            }
            if (!stillNamed(fd, name)) {
                ::close(fd);
                continue;
            }
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
                ::close(fd);
                break;
            }
            return fd;
        }
    }
    errno = EBUSY;
    return -1;
}

// Removes what saves that never ended left in the slots, before this save
// needs room on the disk. A slot another save is writing is locked and
// stays. Anything that fails here is left as it is: the save goes on.
void removeLeftoverTemporaries(const QByteArray& folder, const QByteArray& prefix) {
    for (int slot = 0; slot < kTemporarySlots; ++slot) {
        const QByteArray name = temporaryName(folder, prefix, slot);
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Removed under the lock (a read lock: the descriptor only reads),
        // which a running save's write lock refuses; a save that has just
        // made the file cannot lock it, and takes another slot.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockWholeFile(fd, F_RDLCK) && stillNamed(fd, name))
            ::unlink(name.constData());
        ::close(fd);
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
    const QByteArray folder = QFile::encodeName(fi.absolutePath());
    // A file its user may not write is not replaced, though the folder would
    // let the rename replace it.
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) raiseFileError(errno, path);
    const QByteArray prefix = '.' + QFile::encodeName(fi.fileName()) + kTemporaryMarker;
    removeLeftoverTemporaries(folder, prefix);
    QByteArray temporary;
    int fd = createTemporary(folder, prefix, temporary);
    if (fd < 0) raiseFileError(errno, path);
    // Removed while still locked, so no other save's cleanup takes it first.
    auto fail = [&](int err) {
        ::unlink(temporary.constData());
        ::close(fd);
        raiseFileError(err, path);
    };
    // The file keeps its permissions.
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        done += qsizetype(n);
    }
    if (const int err = syncDescriptor(fd, temporary, false)) fail(err);
    // The lock is held until the temporary has the file's name.
    if (::rename(temporary.constData(), target.constData()) != 0) fail(errno);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    // From here the file is in place; a failure means it may not survive a
    // power cut, and is told as such.
    if (closed != 0 && closed != EINTR) raiseFileError(closed, path);
    if (const int err = syncFolder(folder)) raiseFileError(err, path);
}

void SetSyncHookForTests(std::function<int(const QString& path, bool folder)> hook) { syncHook() = std::move(hook); }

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
