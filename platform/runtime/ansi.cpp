/*
 * Converts between Windows-1252 bytes and QString, and reads, writes and appends line files on top
 * of that. Both directions rest on one 32-entry table: decoding indexes it, encoding looks up a
 * hash built from it on first use. A read goes from resolved path to whole-file bytes to text to
 * lines. A full write builds its bytes in memory and hands them to SaveFileAtomic, while an append
 * writes to the open file itself.
 */
#include "platform/runtime/ansi.h"

#include "platform/runtime/err.h"
#include "platform/runtime/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace rt {

namespace {

// 0x80-0x9F; 0 marks the bytes Windows-1252 leaves unassigned.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

const QHash<char16_t, char>& reverseHigh() {
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        // An unassigned byte is keyed by the control character of its own number, so U+0081
        // encodes back to 0x81; keyed by the table's 0 it would come out as "?".
        for (int i = 0; i < 32; ++i) m.insert(kHigh[i] ? kHigh[i] : char16_t(0x80 + i), char(0x80 + i));
        return m;
    }();
    return map;
}

// Looks at the file system again after the failure to choose the number. The folder is tested
// first because a missing folder makes the file missing too, and that has to be 76, not 53.
[[noreturn]] void raiseFor(const QFileDevice& f, const QString& path, bool reading) {
    QFileInfo fi(path);
    if (!fi.absoluteDir().exists()) Raise(errPathNotFound, {}, path);
    if (reading && !fi.exists()) Raise(errFileNotFound, {}, path);
    if (fi.exists() && !(reading ? fi.isReadable() : fi.isWritable())) Raise(errPermissionDenied, {}, path);
    if (f.error() == QFileDevice::PermissionsError) Raise(errPermissionDenied, {}, path);
    if (f.error() == QFileDevice::ResourceError) Raise(errDiskFull, {}, path);
    Raise(errPathFileAccess, {}, path);
}

}  // namespace

QString DecodeAnsi(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80]) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QByteArray EncodeAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const auto& rev = reverseHigh();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
        } else if (auto it = rev.constFind(c); it != rev.constEnd()) {
            out += it.value();
        } else {
            out += '?';
            // A character outside the basic plane takes two QChars; skipping the second gives one
            // "?" for it instead of two.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
    }
    return out;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // Steps over the LF of a CR LF pair, so "a\r\nb" gives "a" and "b" without an empty
            // line between them.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

QString ReadAnsiFile(const QString& path) {
    const QString p = ResolvePathNoCase(path);
    QFile f(p);
    if (QFileInfo(p).isDir()) Raise(errPathFileAccess, {}, path);
    if (!f.open(QIODevice::ReadOnly)) raiseFor(f, p, true);
    QByteArray bytes = f.readAll();
    // readAll has no failure result of its own and may return only part of the file, so the error
    // state is what tells a short read.
    if (f.error() != QFileDevice::NoError) raiseFor(f, p, true);
    return DecodeAnsi(bytes);
}

QStringList ReadLines(const QString& path) { return SplitLines(ReadAnsiFile(path)); }

void WriteLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += EncodeAnsi(l);
        bytes += "\r\n";
    }
    SaveFileAtomic(path, bytes);
}

void AppendLine(const QString& path, const QString& line) {
    const QString p = ResolvePathNoCase(path);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) raiseFor(f, p, false);
    QByteArray bytes = EncodeAnsi(line);
    bytes += "\r\n";
    // QFile buffers what it is given, so a full disk may show only at the flush; left to the
    // destructor, that failure would go unseen.
    if (f.write(bytes) != bytes.size() || !f.flush()) raiseFor(f, p, false);
}

}  // namespace rt
