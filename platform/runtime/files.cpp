#include "platform/runtime/files.h"

#include "platform/runtime/err.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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

void SaveFileAtomic(const QString& path, const QByteArray& bytes) {
    const QString p = ResolvePathNoCase(path);
    const QFileInfo fi(p);
    if (!fi.absoluteDir().exists()) Raise(errPathNotFound, {}, path);
    if (fi.isDir()) Raise(errPathFileAccess, {}, path);
    QSaveFile f(p);
    if (!f.open(QIODevice::WriteOnly)) {
        Raise(f.error() == QFileDevice::PermissionsError || !QFileInfo(fi.absolutePath()).isWritable()
                  ? errPermissionDenied : errPathFileAccess, {}, path);
    }
    if (f.write(bytes) != bytes.size()) {
        bool full = f.error() == QFileDevice::ResourceError;
        f.cancelWriting();
        Raise(full ? errDiskFull : errPathFileAccess, {}, path);
    }
    if (!f.commit()) Raise(f.error() == QFileDevice::ResourceError ? errDiskFull : errPathFileAccess, {}, path);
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
