#include "platform/runtime/files.h"

#include "platform/runtime/err.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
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
// folder is needed to find what a save left behind. When every slot is taken
// the marker is followed by a few random letters instead: a name no other
// save uses.
constexpr char kTemporaryMarker[] = ".guardando.";
constexpr int kTemporarySlots = 8;
constexpr int kUniqueLetters = 6;

std::function<int(const QString&, bool)>& syncHook() {
    static std::function<int(const QString&, bool)> hook;
    return hook;
}

std::function<void(SaveStep, const QString&)>& stepHook() {
    static std::function<void(SaveStep, const QString&)> hook;
    return hook;
}

void reached(SaveStep step, const QByteArray& temporary) {
    if (stepHook()) stepHook()(step, QFile::decodeName(temporary));
}

int& locksRefusedForTests() {
    static int err = 0;
    return err;
}

// Syncs an open file or folder with `call` (fsync, or syncfs for the whole
// file system): 0, or the errno of the failure. A file system that cannot
// sync (EINVAL) counts as synced.
int syncWith(int (*call)(int), int fd, const QByteArray& path, bool folder) {
    int err = 0;
    if (syncHook()) err = syncHook()(QFile::decodeName(path), folder);
    if (err == 0 && call(fd) != 0) err = errno;
    return err == EINVAL ? 0 : err;
}

// Syncs a folder's entries (the name just renamed into it): 0 or an errno.
// A folder its user may write but not read (a drop folder, mode 0733)
// cannot be opened to be synced: the file system of `file`, an open file of
// that folder, is synced instead.
int syncFolder(const QByteArray& folder, int file) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? syncWith(::syncfs, file, folder, true) : errno;
    const int err = syncWith(::fsync, fd, folder, true);
    ::close(fd);
    return err;
}

// How a lock asked for went: taken; held by another open file (a running
// save); or refused, on a file system that gives no locks (an NFSv3 mount
// whose lock service does not answer). Where locks hold on one machine only
// (NFS with nolock, SMB with nobrl) they are taken here like any other.
enum class Lock { Taken, Held, Refused };

// The exclusive lock on the whole file, held by this open file (not by the
// process, so closing another descriptor of the same file never drops it):
// every save holds it on its temporary, and nothing else removes a
// temporary without holding it.
Lock lockWholeFile(int fd) {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    int err = locksRefusedForTests();
    if (err == 0 && ::fcntl(fd, F_OFD_SETLK, &l) == 0) return Lock::Taken;
    if (err == 0) err = errno;
    return err == EAGAIN || err == EACCES ? Lock::Held : Lock::Refused;
}

// Whether the name still names the open file: a save that held it may have
// renamed it to its file's name, or a clean-up removed it, between the open
// and the lock.
bool stillNamed(int fd, const QByteArray& name) {
    struct stat byFd {}, byName {};
    return ::fstat(fd, &byFd) == 0 && ::lstat(name.constData(), &byName) == 0 && byFd.st_dev == byName.st_dev &&
           byFd.st_ino == byName.st_ino;
}

// Makes `name` as this save's temporary, with the mode a new file gets (0666
// less the umask), and locks it. -1 with errno: EEXIST when the name is
// taken, EBUSY when another save's clean-up locked the new file first (it
// took it for a left one, and removes it), or the folder's refusal.
int makeTemporary(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    reached(SaveStep::TemporaryMade, name);
    const Lock lock = lockWholeFile(fd);
    // Without locks the file is still this save's alone: it made it.
    if (lock == Lock::Refused || (lock == Lock::Taken && stillNamed(fd, name))) return fd;
    ::close(fd);
    errno = EBUSY;
    return -1;
}

// Letters no other save's temporary is likely to end in.
QByteArray uniqueLetters() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray s;
    for (int i = 0; i < kUniqueLetters; ++i) s += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return s;
}

// The temporary file of this save, locked for as long as it stays open. -1
// with errno on failure.
int createTemporary(const QByteArray& folder, const QByteArray& prefix, QByteArray& name) {
    auto taken = [] { return errno == EEXIST || errno == EBUSY; };
    // The first free slot.
    for (int slot = 0; slot < kTemporarySlots; ++slot) {
        name = folder + '/' + prefix + QByteArray::number(slot);
        const int fd = makeTemporary(name);
        if (fd >= 0 || !taken()) return fd;
    }
    // Every slot taken (by running saves, or, where the file system gives no
    // locks, by temporaries nothing can tell left): a name of its own.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + '/' + prefix + uniqueLetters();
        const int fd = makeTemporary(name);
        if (fd >= 0 || !taken()) return fd;
    }
    return -1;
}

// Removes the temporary `name` when a save that never ended (the program
// killed, a power cut) left it: only under the exclusive lock every running
// save holds on its own, so a temporary a save is writing stays, and only
// while the name still names the locked file (no save renames or removes a
// file whose lock another holds). Where the file system gives no locks
// nothing tells a left temporary from a running save's: it stays. Anything
// that fails leaves the file as it is.
void removeIfLeft(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    reached(SaveStep::LeftOpened, name);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockWholeFile(fd) == Lock::Taken && stillNamed(fd, name)) {
        reached(SaveStep::LeftLocked, name);
        ::unlink(name.constData());
    }
    ::close(fd);
}

// Whether a folder entry is the temporary file of a save: "." + a file's
// name + the marker + a slot's number or a name of its own.
bool isTemporaryName(const QByteArray& entry) {
    const qsizetype marker = entry.lastIndexOf(kTemporaryMarker);
    if (!entry.startsWith('.') || marker < 2) return false;
    const QByteArray suffix = entry.mid(marker + qsizetype(sizeof kTemporaryMarker - 1));
    if (suffix.size() == 1) return suffix[0] >= '0' && suffix[0] < '0' + kTemporarySlots;
    return suffix.size() == kUniqueLetters &&
           std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

void RaiseFileError(int err, const QString& path) { raiseFileError(err, path); }

void RemoveLeftoverTemporaries(const QString& folder) {
    const QByteArray dir = QFile::encodeName(QDir(folder).absolutePath());
    DIR* d = ::opendir(dir.constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d))
        if (isTemporaryName(QByteArray(e->d_name))) removeIfLeft(dir + '/' + e->d_name);
    ::closedir(d);
}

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
    // What saves of this file that never ended left goes before this save
    // needs room on the disk.
    const QByteArray prefix = '.' + QFile::encodeName(fi.fileName()) + kTemporaryMarker;
    for (int slot = 0; slot < kTemporarySlots; ++slot) removeIfLeft(folder + '/' + prefix + QByteArray::number(slot));
    QByteArray temporary;
    const int fd = createTemporary(folder, prefix, temporary);
    if (fd < 0) raiseFileError(errno, path);
    // Removed while still locked, so no other save's clean-up takes it first.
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
    if (const int err = syncWith(::fsync, fd, temporary, false)) fail(err);
    // The lock is held until the temporary has the file's name.
    if (::rename(temporary.constData(), target.constData()) != 0) fail(errno);
    // From here the file is in place; a failure means it may not survive a
    // power cut, and is told as such.
    const int synced = syncFolder(folder, fd);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0) raiseFileError(synced, path);
    if (closed != 0 && closed != EINTR) raiseFileError(closed, path);
}

void SetSyncHookForTests(std::function<int(const QString& path, bool folder)> hook) { syncHook() = std::move(hook); }
void SetStepHookForTests(std::function<void(SaveStep, const QString&)> hook) { stepHook() = std::move(hook); }
void SetLocksRefusedForTests(int err) { locksRefusedForTests() = err; }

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
