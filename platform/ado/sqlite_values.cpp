/*
 * Carries values and faults between SQLite and the ADO layer. A column's declared type becomes an
 * ADO type code with its size and scale. Reading takes two steps: rawColumn copies a value out of
 * the statement into a byte buffer shared by many values, and convertRaw later builds the Variant
 * from that buffer and the column's description, so the statement may have moved on by then.
 * bindVariant goes the other way, into a statement's parameters. When a statement fails, mapError
 * turns the engine's code and message into SQL Server style error items and leaves faults of the
 * database file to fileFault.
 */
#include "platform/ado/sqlite_values.h"

#include "platform/ado/datetext.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ado::sqlite {

namespace {
// The comparison is exact, so base must already be lower case and free of outer blanks, as
// typeFromDecl prepares it.
bool is(const char* base, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (std::strcmp(base, n) == 0) return true;
    return false;
}
}  // namespace

// Splits a declaration into a base name and the numbers in its parentheses, then looks the name
// up. "VARCHAR(30)" gives the base "varchar" and n1 = 30, hence adVarChar with size 30. A null
// declaration, as an expression column has, returns the default DeclaredType.
DeclaredType typeFromDecl(const char* decl) {
    DeclaredType t;
    if (!decl) return t;
    // Zero-filled, and the loop below stops after 39 characters, so the name stays terminated
    // however long the declaration is.
    char base[40] = {};
    size_t i = 0;
    const char* p = decl;
    while (*p == ' ') ++p;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented bytes can be. The loop stops at the parenthesis, so "varchar (20)" leaves a
    // trailing blank that is trimmed next.
    for (; *p && *p != '(' && i + 1 < sizeof base; ++p) base[i++] = char(std::tolower(static_cast<unsigned char>(*p)));
    while (i > 0 && base[i - 1] == ' ') base[--i] = 0;
    // -1 means the number was not given, which differs from a written 0.
    long n1 = -1, n2 = -1;
    bool max = false;
    if (*p == '(') {
        // For "varchar(max)" strtol finds no digits and n1 becomes 0, so this flag has to be
        // looked at before n1 is.
        max = std::strstr(p, "max") || std::strstr(p, "MAX");
        n1 = std::strtol(p + 1, nullptr, 10);
        // "decimal(10,2)" gives n1 = 10 and n2 = 2; without a comma n2 stays -1.
        if (const char* c = std::strchr(p, ',')) n2 = std::strtol(c + 1, nullptr, 10);
    }
    // A length that is absent or not positive falls back to deflt, so a plain "varchar" reports
    // size 1. That size is no limit to enforce: addLengthChecks looks for the parenthesis itself,
    // and skips 2147483647 as unbounded.
    auto sized = [&](long type, long deflt) {
        t.type = type;
        t.size = max ? 2147483647 : (n1 > 0 ? n1 : deflt);
    };
    // Exact names come first and the substring tests last, because "bigint" and "smallint" also
    // contain "int" and would otherwise all end as adInteger. A decimal without a second number
    // gets scale 0, which convertRaw reads as a Currency; a name nothing matches becomes adNumeric
    // with scale -1, which it does not.
    if (is(base, {"int", "integer", "int4", "mediumint"})) t = {adInteger, 4, -1};
    else if (is(base, {"smallint", "int2"})) t = {adSmallInt, 2, -1};
    else if (is(base, {"tinyint"})) t = {adTinyInt, 1, -1};
    else if (is(base, {"bigint", "int8"})) t = {adBigInt, 8, -1};
    else if (is(base, {"bit", "boolean", "bool"})) t = {adBoolean, 2, -1};
    else if (is(base, {"float", "double", "double precision"})) t = {adDouble, 8, -1};
    else if (is(base, {"real"})) t = {adSingle, 4, -1};
    else if (is(base, {"money"})) t = {adCurrency, 8, 4};
    else if (is(base, {"smallmoney"})) t = {adCurrency, 4, 4};
    else if (is(base, {"decimal", "numeric", "dec"})) t = {adNumeric, 19, n2 >= 0 ? int(n2) : (n1 >= 0 ? 0 : 0)};
    else if (is(base, {"datetime", "datetime2", "smalldatetime", "timestamp", "datetimeoffset"})) t = {adDBTimeStamp, 16, -1};
    else if (is(base, {"date"})) t = {adDBDate, 6, -1};
    else if (is(base, {"time"})) t = {adDBTime, 6, -1};
    else if (is(base, {"varchar", "character varying"})) sized(adVarChar, 1);
    else if (is(base, {"char", "character"})) sized(adChar, 1);
    else if (is(base, {"nvarchar", "national character varying"})) sized(adVarWChar, 1);
    else if (is(base, {"nchar", "national character"})) sized(adWChar, 1);
    else if (is(base, {"text", "clob"})) t = {adLongVarChar, 2147483647, -1};
    else if (is(base, {"ntext"})) t = {adLongVarWChar, 1073741823, -1};
    else if (is(base, {"image", "blob"})) t = {adLongVarBinary, 2147483647, -1};
    else if (is(base, {"varbinary", "binary"})) sized(max ? adLongVarBinary : adVarBinary, 1);
    else if (is(base, {"uniqueidentifier"})) t = {adGUID, 16, -1};
    else if (std::strstr(base, "int")) t = {adInteger, 4, -1};
    else if (std::strstr(base, "char") || std::strstr(base, "text") || std::strstr(base, "clob")) t = {adVarChar, 255, -1};
    else if (std::strstr(base, "real") || std::strstr(base, "floa") || std::strstr(base, "doub")) t = {adDouble, 8, -1};
    else t = {adNumeric, 19, -1};
    return t;
}

// Together with isDateType this decides what columnKinds tells the translation about a column; a
// type in neither group is reported there as Other.
bool isTextType(long t) {
    return t == adChar || t == adVarChar || t == adLongVarChar || t == adWChar || t == adVarWChar || t == adLongVarWChar || t == adBSTR;
}

bool isDateType(long t) { return t == adDate || t == adDBDate || t == adDBTime || t == adDBTimeStamp; }

// convertRaw uses this to hand out text stored in a binary column as bytes, not as a string.
bool isBinaryType(long t) { return t == adVarBinary || t == adLongVarBinary || t == adBinary; }

namespace {
// The text must be asked for before the byte count, since asking may convert the value and change
// its length. The view points into the statement's memory and holds only until the statement is
// stepped, reset or finalized, or the column is converted again.
std::string_view columnText(sqlite3_stmt* st, int col) {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return std::string_view(p ? p : "", size_t(sqlite3_column_bytes(st, col)));
}

// "yyyy-mm-dd hh:mm:ss" exactly: what the engine's date functions return.
bool looksLikeStoredDate(std::string_view s) {
    // A bare "2024-05-01" has 10 characters and fails the length test, so it stays text. The
    // length test also guards the access to s[10], the place of the blank between date and time.
    datetext::Parts p;
    return s.size() >= 19 && s[10] == ' ' && datetext::parseIso(s, p);
}

using Storage = detail::RawValue::Storage;

// Writes a value as text. Whole reals below 1e15 go through an integer, so 3.0 becomes "3" and
// 250000000.0 does not turn into exponent form; the limit also keeps the cast within the range of
// long long. Other reals get 15 significant digits, which hides binary noise: 0.1 + 0.2 gives
// "0.3".
QString asText(const detail::RawValue& v, const char* bytes) {
    if (v.storage == Storage::Real) {
        if (v.real == std::floor(v.real) && std::fabs(v.real) < 1e15) return QString::number(static_cast<long long>(v.real));
        return QString::number(v.real, 'g', 15);
    }
    if (v.storage == Storage::Integer) return QString::number(static_cast<long long>(v.integer));
    // Latin-1 maps each byte to one character, so no byte is lost or merged as UTF-8 decoding
    // could do.
    if (v.storage == Storage::Blob) return QString::fromLatin1(bytes + v.offset, qsizetype(v.size));
    return QString::fromUtf8(bytes + v.offset, qsizetype(v.size));
}

// A number as the language reads a whole text (blanks around it allowed;
// anything else gives 0).
double asDouble(const detail::RawValue& v, const char* bytes) {
    if (v.storage == Storage::Integer) return double(v.integer);
    if (v.storage == Storage::Real) return v.real;
    // The whole text has to be a number: "12 kg" gives 0 here but 12 in engineNumber. Choosing
    // between the two changes results, so each case of convertRaw has to keep its own.
    return asText(v, bytes).trimmed().toDouble();
}

// A number as the engine reads a text: its leading numeric part.
double engineNumber(const detail::RawValue& v, const char* bytes) {
    // Unlike asDouble, this stops at the first character that does not belong to a number, and
    // text with no leading number gives 0.
    if (v.storage == Storage::Integer) return double(v.integer);
    if (v.storage == Storage::Real) return v.real;
    const char* p = bytes + v.offset;
    const char* end = p + v.size;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first.
    if (p < end && *p == '+') ++p;
    double d = 0.0;
    // Bounded by end, because values lie back to back in the buffer with no terminator between
    // them. When nothing matches, d keeps its 0.0.
    std::from_chars(p, end, d);
    return d;
}
}  // namespace

// Judges by the value in the current row alone, so another row of the same column may give another
// type.
long typeFromValue(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(st, col);
        // 2147483647 is still adInteger, 2147483648 becomes adBigInt.
        return v >= INT32_MIN && v <= INT32_MAX ? adInteger : adBigInt;
    }
    case SQLITE_FLOAT: return adDouble;
    case SQLITE_BLOB: return adLongVarBinary;
    case SQLITE_TEXT: return looksLikeStoredDate(columnText(st, col)) ? adDBTimeStamp : adVarChar;
    default: return adVarChar;
    }
}

// Appends a text's or blob's bytes to the buffer and keeps an offset, not a pointer, so the buffer
// may grow and move without spoiling values read earlier. With "Lopez" already in the buffer,
// "Ana" gets offset 5 and size 3. Numbers live in the RawValue itself and add no bytes.
detail::RawValue rawColumn(sqlite3_stmt* st, int col, std::string& bytes) {
    // The column's value object, read directly: the statement belongs to
    // this connection's thread and is not stepped while it is read.
    sqlite3_value* value = sqlite3_column_value(st, col);
    detail::RawValue v;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        v.storage = Storage::Integer;
        v.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        v.storage = Storage::Real;
        v.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const bool text = sqlite3_value_type(value) == SQLITE_TEXT;
        v.storage = text ? Storage::Text : Storage::Blob;
        // The pointer is fetched before the byte count, the order SQLite asks for, as fetching may
        // convert the value's encoding.
        const char* p = text ? reinterpret_cast<const char*>(sqlite3_value_text(value)) : static_cast<const char*>(sqlite3_value_blob(value));
        const int n = sqlite3_value_bytes(value);
        // Must be taken before the append below, while the buffer's size is still the start of
        // this value. Offset and size are 32 bits wide, so one buffer has to stay under 4 GiB.
        v.offset = std::uint32_t(bytes.size());
        v.size = std::uint32_t(n);
        if (p && n > 0) bytes.append(p, size_t(n));
        break;
    }
    default: break;
    }
    return v;
}

// The column's type picks the kind of Variant, and the storage of this value decides how to get
// there, since SQLite lets a row hold something other than its column declares. bytes must be the
// start of the buffer rawColumn filled for v.
Variant convertRaw(const detail::RawValue& v, const char* bytes, const detail::ColumnInfo& info) {
    if (v.storage == Storage::Null) return Variant::null();
    // A stored blob comes out as bytes whatever type the column declares, so no case below has to
    // deal with one.
    if (v.storage == Storage::Blob || (isBinaryType(info.type) && v.storage == Storage::Text))
        return Variant(QByteArray(bytes + v.offset, qsizetype(v.size)));
    switch (info.type) {
    case adInteger:
    case adSmallInt:
    case adTinyInt:
    case adBigInt:
        // Returned directly because a double holds whole numbers exactly only up to 2^53; larger
        // keys would change on the way through asDouble.
        if (v.storage == Storage::Integer) return Variant(static_cast<long long>(v.integer));
        // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3. Text that is not a
        // number gives 0.
        return Variant(static_cast<long long>(std::llround(asDouble(v, bytes))));
    case adBoolean:
        if (v.storage == Storage::Text) {
            QString t = asText(v, bytes).trimmed();
            return Variant(t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toDouble() != 0.0);
        }
        return Variant(engineNumber(v, bytes) != 0.0);
    case adDouble:
    case adSingle: return Variant(engineNumber(v, bytes));
    case adCurrency:
        // Currency counts ten-thousandths, so 12 becomes 120000 without passing through a double.
        if (v.storage == Storage::Integer) return Variant(rt::Currency{v.integer * 10000});
        return Variant(rt::Currency::fromDouble(engineNumber(v, bytes)));
    case adNumeric:
        // Only scales 0 to 4 fit the four decimals of a Currency. A decimal(10,6), or a column
        // without a declared type, falls through and is returned as stored, so its further
        // decimals are not cut off.
        if (info.typed && info.scale >= 0 && info.scale <= 4) {
            if (v.storage == Storage::Integer) return Variant(rt::Currency{v.integer * 10000});
            return Variant(rt::Currency::fromDouble(engineNumber(v, bytes)));
        }
        if (v.storage == Storage::Integer) return Variant(static_cast<long long>(v.integer));
        if (v.storage == Storage::Text) return Variant(asText(v, bytes));
        return Variant(v.real);
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp: {
        // A number in a date column is taken as a date serial, the same form datetext::toSerial
        // gives for a parsed text.
        if (v.storage != Storage::Text) return Variant(rt::Date{engineNumber(v, bytes)});
        datetext::Parts p;
        if (datetext::parseAny(std::string_view(bytes + v.offset, v.size), p)) return Variant(rt::Date{datetext::toSerial(p)});
        // Text that does not parse as a date is handed over as it is, so the caller still sees
        // what is stored.
        return Variant(asText(v, bytes));
    }
    default:
        // Without a declared type a number stays a number. In a column declared as text the
        // integer 12 comes out as "12".
        if (!info.typed) {
            if (v.storage == Storage::Integer) return Variant(static_cast<long long>(v.integer));
            if (v.storage == Storage::Real) return Variant(v.real);
        }
        return Variant(asText(v, bytes));
    }
}

// Both steps at once for a single value. The buffer dies on return, which is fine because
// convertRaw copies the bytes into the QString or QByteArray it builds.
Variant readColumn(sqlite3_stmt* st, int col, const detail::ColumnInfo& info) {
    std::string bytes;
    const detail::RawValue v = rawColumn(st, col, bytes);
    return convertRaw(v, bytes.data(), info);
}

// index counts from 1, as SQLite numbers parameters. Text, dates and bytes are bound with
// SQLITE_TRANSIENT because their buffers are locals that end with the case; SQLite then makes its
// own copy.
void bindVariant(sqlite3_stmt* st, int index, const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null: sqlite3_bind_null(st, index); break;
    case Variant::Kind::Bool: sqlite3_bind_int(st, index, v.toBool() ? 1 : 0); break;
    case Variant::Kind::Int: sqlite3_bind_int64(st, index, v.toInt64()); break;
    case Variant::Kind::Double: sqlite3_bind_double(st, index, v.toDouble()); break;
    // Stored as a real; convertRaw gets the Currency back through fromDouble when the column is
    // declared as money or as a decimal with up to four places.
    case Variant::Kind::Currency: sqlite3_bind_double(st, index, v.toCurrency().toDouble()); break;
    case Variant::Kind::Date: {
        // Dates are stored as text, so reading one back as a date relies on the column's declared
        // type and on datetext::parseAny accepting this form.
        std::string s = datetext::canonical(datetext::fromSerial(v.toDate().serial));
        sqlite3_bind_text(st, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Kind::Text: {
        QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Kind::Bytes: {
        // An empty array is an empty blob, not Null.
        const QByteArray b = v.toBytes();
        if (b.isEmpty()) sqlite3_bind_zeroblob(st, index, 0);
        else sqlite3_bind_blob64(st, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// The low byte of an extended code is its primary code. SQLITE_IOERR_NOMEM has the primary code of
// an I/O error but means memory ran out, so it is excluded first; mapError reports it as a memory
// fault as well.
bool isFileFault(int code) {
    const int primary = code & 0xFF;
    return code != SQLITE_IOERR_NOMEM &&
           (primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB ||
            primary == SQLITE_CORRUPT || primary == SQLITE_READONLY);
}

// Tests run from the particular to the general and the first match wins, so their order is part of
// the result. code has to be the extended result code, or the unique, not-null and
// read-only-folder cases cannot be told apart. systemErrno only matters for file faults, where it
// tells a full disk or a size limit from a plain I/O error.
std::vector<ErrorItem> mapError(int code, const QString& message, const QString& file, int systemErrno) {
    auto item = [](long number, const char* state, long native, const QString& text) {
        return detail::providerError(number, QString::fromLatin1(state), native, text);
    };
    // Returns the first group of the pattern, or an empty string when the message has another
    // form; the callers put that into their text as it is.
    auto captured = [&](const char* pattern) {
        QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(pattern)).match(message);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    // The real fault stays first and the termination notice follows with the same Number, so code
    // that looks at the first item finds the cause.
    auto terminated = [&](ErrorItem first) {
        return std::vector<ErrorItem>{first, item(first.Number, "01000", 3621, QStringLiteral("The statement has been terminated."))};
    };
    // The step through int makes the value negative where long has 64 bits: 0x80040E07 becomes
    // -2147217913, not 2147749383, and so equals the HRESULT as a signed 32-bit number.
    const long DB_E_CANTCONVERTVALUE = static_cast<long>(static_cast<int>(0x80040E07u));
    const long DB_E_TIMEOUT = static_cast<long>(static_cast<int>(0x80040E31u));
    const long E_OUTOFMEMORY = static_cast<long>(static_cast<int>(0x8007000Eu));
    int primary = code & 0xFF;

    // Raised by the triggers of addLengthChecks. RAISE(ABORT) reports a constraint failure, so
    // this has to come before the general constraint test, which would otherwise claim it.
    if (message.contains(QLatin1String("String or binary data would be truncated")))
        return terminated(item(DB_E_DATAOVERFLOW, "22001", nativeTruncation, QStringLiteral("String or binary data would be truncated.")));
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return terminated(item(DB_E_INTEGRITYVIOLATION, "23000", nativeUniqueKey,
                               QStringLiteral("Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key (%1).").arg(message)));
    // From "NOT NULL constraint failed: orders.customer" the text after the colon is kept, so the
    // message names table and column.
    if (code == SQLITE_CONSTRAINT_NOTNULL)
        return terminated(item(DB_E_INTEGRITYVIOLATION, "23000", 515,
                               QStringLiteral("Cannot insert the value NULL into column '%1'; column does not allow nulls.")
                                   .arg(captured("NOT NULL constraint failed: (.*)$"))));
    // Whatever constraint is left by now, such as a check or a foreign key.
    if (primary == SQLITE_CONSTRAINT)
        return terminated(item(DB_E_INTEGRITYVIOLATION, "23000", nativeConstraint,
                               QStringLiteral("The statement conflicted with a constraint (%1).").arg(message)));
    if (message.startsWith(QLatin1String("Conversion failed")) || message.startsWith(QLatin1String("Error converting")))
        return terminated(item(DB_E_CANTCONVERTVALUE, "22018", 245, message));
    // "no such table: orders" becomes "Invalid object name 'orders'." From here on a single item
    // is returned, without the termination notice.
    if (message.startsWith(QLatin1String("no such table")))
        return {item(DB_E_NOTABLE, "42S02", nativeNoObject,
                     QStringLiteral("Invalid object name '%1'.").arg(captured("no such table: (.*)$")))};
    if (message.startsWith(QLatin1String("no such column")))
        return {item(DB_E_ERRORSINCOMMAND, "42S22", 207, QStringLiteral("Invalid column name '%1'.").arg(captured("no such column: (.*)$")))};
    if (message.startsWith(QLatin1String("no such function")))
        return {item(DB_E_ERRORSINCOMMAND, "42000", 195,
                     QStringLiteral("'%1' is not a recognized built-in function name.").arg(captured("no such function: (.*)$")))};
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input")) ||
        message.startsWith(QLatin1String("unrecognized token"))) {
        // The engine writes: near "FORM": syntax error. The greedy pattern reads up to the last
        // quote, so a token that itself contains quotes is taken whole. "incomplete input" names
        // no token, and then the full message is shown.
        QString near = captured("near \"(.*)\"");
        return {item(DB_E_ERRORSINCOMMAND, "42000", nativeSyntax,
                     near.isEmpty() ? QStringLiteral("Incorrect syntax (%1).").arg(message)
                                    : QStringLiteral("Incorrect syntax near '%1'.").arg(near))};
    }
    if (message.startsWith(QLatin1String("ambiguous column name")))
        return {item(DB_E_ERRORSINCOMMAND, "42000", 209, QStringLiteral("Ambiguous column name '%1'.").arg(captured("ambiguous column name: (.*)$")))};
    if (message.contains(QLatin1String("already exists")))
        return {item(DB_E_ERRORSINCOMMAND, "42S01", 2714, QStringLiteral("There is already an object named in the database (%1).").arg(message))};
    // Only another connection's lock makes a statement wait, up to the time-out.
    if (primary == SQLITE_BUSY)
        return {item(DB_E_TIMEOUT, "HYT00", nativeLockTimeout, QStringLiteral("Lock request time out period exceeded."))};
    // A conflict inside this connection (a table dropped while one of its own
    // statements reads it, a checkpoint inside its own transaction): nothing
    // to wait for, and the transaction stays the caller's.
    if (primary == SQLITE_LOCKED)
        return {item(DB_E_ERRORSINCOMMAND, "HY000", 0,
                     QStringLiteral("La base de datos %1 está en uso por otra operación de esta misma conexión (%2).")
                         .arg(file, message))};
    // Memory the engine could not get, even while reading or writing a file.
    if (primary == SQLITE_NOMEM || code == SQLITE_IOERR_NOMEM)
        return {item(E_OUTOFMEMORY, "HY001", 701,
                     QStringLiteral("No hay memoria suficiente para trabajar con la base de datos %1 (%2).").arg(file, message))};
    // A write past the file-size limit set for the process: the disk may
    // have room, the file may not grow.
    if ((primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemErrno == EFBIG)
        return {fileFault(FileFault::TooLarge, file)};
    // The size-limit test above must stay ahead of this one, or a file that may not grow would be
    // reported as a full disk.
    if (primary == SQLITE_FULL) return {fileFault(FileFault::DiskFull, file, message)};
    // A file that could not be made or grown for want of space (the write-ahead
    // index at connection time, for one) comes as an I/O error.
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && (systemErrno == ENOSPC || systemErrno == EDQUOT))
        return {fileFault(FileFault::DiskFull, file, qt_error_string(systemErrno))};
    // Reached only after errno has ruled out a size limit, a full disk and an exceeded quota, so
    // what remains is reported as a fault of the device.
    if (primary == SQLITE_IOERR) return {fileFault(FileFault::IoError, file, message)};
    if (primary == SQLITE_CANTOPEN) return {fileFault(FileFault::CannotOpen, file, message)};
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return {fileFault(FileFault::Damaged, file, message)};
    // These two extended codes mean that SQLite could not create the files it needs beside the
    // database, so the message has to point to the folder and not to the file.
    if (primary == SQLITE_READONLY)
        return {fileFault(code == SQLITE_READONLY_DIRECTORY || code == SQLITE_READONLY_CANTINIT ? FileFault::ReadOnlyFolder
                                                                                                 : FileFault::ReadOnlyFile,
                          file, message)};
    // Anything not recognized keeps the engine's own message, so no detail is lost.
    return {item(DB_E_ERRORSINCOMMAND, "42000", 0, message)};
}

// Builds the one error item for a file fault. detail is optional: its leading blank and
// parentheses are made here, so an empty one leaves no trace in the sentence.
ErrorItem fileFault(FileFault kind, const QString& file, const QString& detail) {
    const QString folder = QFileInfo(file).absolutePath();
    const QString paren = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    auto fault = [](const char* state, long native, const QString& text) {
        // All file faults share one Number; callers tell them apart by SQLState and native code,
        // and some kinds share those too, such as DiskFull and TooLarge.
        return detail::providerError(E_FAIL_PROVIDER, QString::fromLatin1(state), native, text);
    };
    // The values go into one arg call, which replaces all places in a single pass; with chained
    // calls a path containing "%2" would be taken for a placeholder.
    switch (kind) {
    case FileFault::ReadOnlyFile:
        return fault("42000", nativeReadOnly,
                     QStringLiteral("La base de datos %1 no se puede escribir: el archivo es de solo lectura%2.").arg(file, paren));
    case FileFault::ReadOnlyFolder:
        return fault("42000", nativeReadOnly,
                     QStringLiteral("La base de datos %1 no se puede escribir: en su carpeta %2 no se pueden crear archivos%3.")
                         .arg(file, folder, paren));
    case FileFault::DiskFull:
        return fault("42000", nativeDiskFull,
                     QStringLiteral("La base de datos %1 no se puede escribir: el disco está lleno%2.").arg(file, paren));
    case FileFault::TooLarge:
        return fault("42000", nativeDiskFull,
                     QStringLiteral("La base de datos %1 no se puede escribir: el archivo supera el tamaño máximo permitido%2.")
                         .arg(file, paren));
    case FileFault::IoError:
        return fault("HY000", nativeIoError,
                     QStringLiteral("La base de datos %1 no se puede leer o escribir: error de entrada/salida del disco%2.")
                         .arg(file, paren));
    case FileFault::CannotOpen:
        return fault("HY000", nativeIoError, QStringLiteral("La base de datos %1 no se puede abrir%2.").arg(file, paren));
    case FileFault::Damaged:
        return fault("HY000", nativeIoError,
                     QStringLiteral("La base de datos %1 está dañada o no es una base de datos%2.").arg(file, paren));
    }
    // Reached only by a value outside the cases above, and gives the function a result on that
    // path as well.
    return fault("HY000", nativeIoError, file);
}

}  // namespace ado::sqlite
