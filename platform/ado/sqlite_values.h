// Values between SQLite and the data-access objects: the ADO type of a
// declared column type, reading a column as a Variant, binding a Variant, and
// the provider error an engine failure stands for.
#pragma once

#include "platform/ado/engine.h"

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace ado::sqlite {

// Text the engine hands out (a null pointer reads as empty).
inline QString qtext(const char* s) { return QString::fromUtf8(s ? s : ""); }
// An identifier folded to lower case (ASCII letters only).
inline std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

struct DeclaredType {
    long type = adVarChar;
    long size = 0;
    int scale = -1;
};
DeclaredType typeFromDecl(const char* decl);
bool isTextType(long adoType);
bool isDateType(long adoType);
bool isBinaryType(long adoType);

// ADO type of an expression column, from the value it holds.
long typeFromValue(sqlite3_stmt* st, int col);
// A column of the current row as read (its text or blob bytes appended to
// `bytes`), and the Variant it stands for in a column of the given type.
detail::RawValue rawColumn(sqlite3_stmt* st, int col, std::string& bytes);
Variant convertRaw(const detail::RawValue& value, const char* bytes, const detail::ColumnInfo& info);
Variant readColumn(sqlite3_stmt* st, int col, const detail::ColumnInfo& info);
void bindVariant(sqlite3_stmt* st, int index, const Variant& v);

// The provider errors a failed statement reports (a constraint or truncation
// error is followed by "The statement has been terminated.", as on SQL Server).
// A fault of the database file itself names `file`, in Spanish;
// `systemErrno` is the error of the system call that failed (0 when none),
// which tells a full disk among the engine's I/O errors.
std::vector<ErrorItem> mapError(int extendedCode, const QString& message, const QString& file = QString(),
                                int systemErrno = 0);
// Whether the engine's error (an extended code) is a fault of a database
// file: read-only, full, unreadable, damaged.
bool isFileFault(int extendedCode);

// What can be wrong with a database file itself. The error names the file
// and the cause in Spanish, with SQL Server's native number for callers to
// test (3906 read-only, 1105 disk full or file-size limit, 823 I/O error).
// Running out of memory is no fault of the file: it has an error of its
// own (E_OUTOFMEMORY, native 701).
enum class FileFault { ReadOnlyFile, ReadOnlyFolder, DiskFull, TooLarge, IoError, CannotOpen, Damaged };
ErrorItem fileFault(FileFault kind, const QString& file, const QString& detail = QString());

}  // namespace ado::sqlite
