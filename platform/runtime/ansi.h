// Text in the Windows ANSI code page (Windows-1252) and the plain line files
// the program reads and writes in it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rt {

// Windows-1252 to text. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows itself reads them, so every byte round-trips.
QString DecodeAnsi(const QByteArray& bytes);
// Text to Windows-1252; characters the code page cannot hold become "?".
QByteArray EncodeAnsi(const QString& text);

// Splits text into lines at CR LF, LF or a lone CR. A line end at the very
// end of the text does not start one more line.
QStringList SplitLines(const QString& text);

// Whole-file reading and writing in Windows-1252. Paths go through
// ResolvePathNoCase (an existing file of another letter case is the one used). Failures raise RuntimeError: 53 file not found, 76 path not
// found, 70 permission denied, 75 any other access failure.
QString ReadAnsiFile(const QString& path);
QStringList ReadLines(const QString& path);
// Writes every line followed by CR LF, replacing the file atomically.
void WriteLines(const QString& path, const QStringList& lines);
// Appends one line and CR LF, creating the file when missing.
void AppendLine(const QString& path, const QString& line);

}  // namespace rt
