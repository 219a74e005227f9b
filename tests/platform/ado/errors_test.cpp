// Engine failures mapped onto the numbers callers test.
#include "platform/ado/sqlite_values.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ado;

namespace {

// One row of the table. code, message and systemErrno go into sqlite::mapError, name labels the
// test, and the other members are what must come out. Rows are filled by position, so a new member
// belongs at the end with a default; otherwise the existing rows would shift or stop compiling.
struct MapCase {
    const char* name;
    int code;
    const char* message;
    long number;
    long native;
    const char* sqlState;
    bool terminated;  // followed by "The statement has been terminated."
    // The same engine code can map differently by this value: SQLITE_IOERR_WRITE gives
    // nativeIoError with 0 or EIO, but nativeDiskFull with EDQUOT or EFBIG.
    int systemErrno = 0;           // of the system call that failed
    // Left null, the wording is not compared and only a non-empty description is required.
    const char* begins = nullptr;  // the description's first words, when they matter
};

// The step through int keeps the sign where long has 64 bits: 0x8007000E becomes -2147024882. Cast
// straight from unsigned it would be 2147942414 there, and would not equal an error number held as
// a negative value.
const long E_OUTOFMEMORY = static_cast<long>(static_cast<int>(0x8007000Eu));

class ErrorMapping : public ::testing::TestWithParam<MapCase> {};

// Calls the mapping directly with the row's values, so no real fault has to be provoked. The first
// item is checked against the row, then the checks that apply only to some rows follow.
TEST_P(ErrorMapping, GivesSqlServerNumbers) {
    const MapCase& c = GetParam();
    // The begins texts in the table and the prefix tested below spell out this same path, so it
    // has to change in all of them together.
    const QString file = QStringLiteral("/datos/PLANTA.db");
    std::vector<ErrorItem> items = sqlite::mapError(c.code, QString::fromUtf8(c.message), file, c.systemErrno);
    // Stops the test on a wrong count, because the lines below index items[0] and, for a
    // terminated statement, items[1].
    ASSERT_EQ(items.size(), c.terminated ? 2u : 1u);
    EXPECT_EQ(items[0].Number, c.number);
    EXPECT_EQ(items[0].NativeError, c.native);
    // As a std::string the state is compared by its characters, not by pointer.
    EXPECT_EQ(items[0].SQLState.toStdString(), c.sqlState);
    EXPECT_FALSE(items[0].Description.isEmpty());
    if (c.terminated) {
        // The failure itself stays first and the termination notice follows it: a duplicate key
        // gives nativeUniqueKey, then 3621.
        EXPECT_EQ(items[1].NativeError, 3621);
    }
    if (c.begins) {
        EXPECT_TRUE(items[0].Description.startsWith(QString::fromUtf8(c.begins))) << items[0].Description.toStdString();
    }
    // Out of memory is no fault of the database's file.
    if (c.number == E_OUTOFMEMORY) {
        // Picked by the expected number, so io_out_of_memory comes here too, although its engine
        // code belongs to the I/O errors.
        EXPECT_FALSE(isDatabaseFault(items[0]));
    }
    // The engine's own file faults are told in Spanish, naming the file; the
    // wording of a lost connection is not theirs.
    if (isDatabaseFault(items[0])) {
        EXPECT_TRUE(items[0].Description.startsWith(QStringLiteral("La base de datos /datos/PLANTA.db "))) << items[0].Description.toStdString();
        EXPECT_FALSE(items[0].Description.contains(QStringLiteral("network")));
    }
}

// The syntax, missing_table and missing_column rows share SQLITE_ERROR, so only the message tells
// them apart. unique and primary_key are the reverse: two codes with the same kind of message and
// one native number. Names become the test suffix, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorMapping,
    ::testing::Values(
        MapCase{"syntax", SQLITE_ERROR, "near \"FORM\": syntax error", DB_E_ERRORSINCOMMAND, nativeSyntax, "42000", false},
        MapCase{"missing_table", SQLITE_ERROR, "no such table: MA_CUENTAS", DB_E_NOTABLE, nativeNoObject, "42S02", false},
        MapCase{"missing_column", SQLITE_ERROR, "no such column: x", DB_E_ERRORSINCOMMAND, 207, "42S22", false},
        MapCase{"unique", SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: T.a", DB_E_INTEGRITYVIOLATION, nativeUniqueKey, "23000", true},
        MapCase{"primary_key", SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: T.id", DB_E_INTEGRITYVIOLATION, nativeUniqueKey, "23000", true},
        MapCase{"foreign_key", SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", DB_E_INTEGRITYVIOLATION, nativeConstraint, "23000", true},
        MapCase{"check", SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: c", DB_E_INTEGRITYVIOLATION, nativeConstraint, "23000", true},
        MapCase{"not_null", SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: T.a", DB_E_INTEGRITYVIOLATION, 515, "23000", true},
        MapCase{"truncation", SQLITE_CONSTRAINT_TRIGGER, "String or binary data would be truncated.", DB_E_DATAOVERFLOW, nativeTruncation, "22001", true},
        MapCase{"io_error", SQLITE_IOERR_READ, "disk I/O error", E_FAIL_PROVIDER, nativeIoError, "HY000", false},
        MapCase{"write_error", SQLITE_IOERR_WRITE, "disk I/O error", E_FAIL_PROVIDER, nativeIoError, "HY000", false},
        MapCase{"disk_full", SQLITE_FULL, "database or disk is full", E_FAIL_PROVIDER, nativeDiskFull, "42000", false, 0,
                "La base de datos /datos/PLANTA.db no se puede escribir: el disco está lleno"},
        // An I/O error whose system call found no space is a full disk: the
        // write-ahead index grown at connection time, a quota reached.
        MapCase{"index_on_full_disk", SQLITE_IOERR_SHMSIZE, "disk I/O error", E_FAIL_PROVIDER, nativeDiskFull, "42000", false,
                ENOSPC, "La base de datos /datos/PLANTA.db no se puede escribir: el disco está lleno"},
        MapCase{"write_over_quota", SQLITE_IOERR_WRITE, "disk I/O error", E_FAIL_PROVIDER, nativeDiskFull, "42000", false, EDQUOT,
                "La base de datos /datos/PLANTA.db no se puede escribir: el disco está lleno"},
        MapCase{"create_on_full_disk", SQLITE_CANTOPEN, "unable to open database file", E_FAIL_PROVIDER, nativeDiskFull, "42000",
                false, ENOSPC, "La base de datos /datos/PLANTA.db no se puede escribir: el disco está lleno"},
        // The file-size limit is no full disk and no fault of the disk.
        MapCase{"write_over_size_limit", SQLITE_IOERR_WRITE, "disk I/O error", E_FAIL_PROVIDER, nativeDiskFull, "42000", false,
                EFBIG, "La base de datos /datos/PLANTA.db no se puede escribir: el archivo supera el tamaño máximo permitido"},
        MapCase{"write_error_eio", SQLITE_IOERR_WRITE, "disk I/O error", E_FAIL_PROVIDER, nativeIoError, "HY000", false, EIO},
        MapCase{"out_of_memory", SQLITE_NOMEM, "out of memory", E_OUTOFMEMORY, 701, "HY001", false, 0, "No hay memoria suficiente"},
        MapCase{"io_out_of_memory", SQLITE_IOERR_NOMEM, "out of memory", E_OUTOFMEMORY, 701, "HY001", false, ENOMEM,
                "No hay memoria suficiente"},
        MapCase{"read_only", SQLITE_READONLY, "attempt to write a readonly database", E_FAIL_PROVIDER, nativeReadOnly, "42000", false},
        MapCase{"read_only_folder", SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database", E_FAIL_PROVIDER, nativeReadOnly, "42000", false},
        MapCase{"cannot_open", SQLITE_CANTOPEN, "unable to open database file", E_FAIL_PROVIDER, nativeIoError, "HY000", false},
        MapCase{"not_a_database", SQLITE_NOTADB, "file is not a database", E_FAIL_PROVIDER, nativeIoError, "HY000", false},
        MapCase{"busy", SQLITE_BUSY, "database is locked", static_cast<long>(static_cast<int>(0x80040E31u)), 1222, "HYT00", false},
        // A conflict inside one connection is not a lock time-out.
        MapCase{"locked", SQLITE_LOCKED, "database table is locked", DB_E_ERRORSINCOMMAND, 0, "HY000", false}),
    [](const auto& info) { return std::string(info.param.name); });

// SQL Server's own numbers for the same faults count as faults of the
// database too; a lost connection and a lock time-out do not.
TEST(DatabaseFault, KnowsSqlServerNumbers) {
    // Number and state stay fixed, so a different answer can come only from the native number.
    auto native = [](long n) { return ErrorItem{E_FAIL_PROVIDER, QStringLiteral("42000"), n, QString(), QString()}; };
    EXPECT_TRUE(isDatabaseFault(native(3906)));
    EXPECT_TRUE(isDatabaseFault(native(1105)));
    EXPECT_TRUE(isDatabaseFault(native(9002)));
    EXPECT_FALSE(isDatabaseFault(native(nativeConnectionLost)));
    EXPECT_FALSE(isDatabaseFault(native(nativeLockTimeout)));
    // Seen through its base class, a provider error must still be recognised by its native number.
    EXPECT_TRUE(isDatabaseFault(static_cast<const rt::RuntimeError&>(AdoError(native(3906)))));
    // The same 3906 as the number of a plain runtime error does not count, since it is not a
    // provider's native number.
    EXPECT_FALSE(isDatabaseFault(rt::RuntimeError(3906, QStringLiteral("not a provider error"))));
}

// Positions start at 0, so with one item stored, 1 is the first position out of range.
TEST(ErrorsCollection, ItemOutOfRangeRaises3265) {
    Errors errs;
    errs.Add(ErrorItem{E_FAIL_PROVIDER, QStringLiteral("08S01"), 11, QStringLiteral("lost"), QString()});
    EXPECT_EQ(errs.Item(0).NativeError, 11);
    try {
        errs.Item(1);
        // Reached only if the lookup returned without throwing. An exception of another type is
        // not caught here and fails the test as well.
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrItemNotFound);
    }
    errs.Clear();
    EXPECT_EQ(errs.Count(), 0);
}

}  // namespace
