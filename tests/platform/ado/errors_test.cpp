// Engine failures mapped onto the numbers callers test.
#include "platform/ado/sqlite_values.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ado;

namespace {

struct MapCase {
    const char* name;
    int code;
    const char* message;
    long number;
    long native;
    const char* sqlState;
    bool terminated;  // followed by "The statement has been terminated."
};

class ErrorMapping : public ::testing::TestWithParam<MapCase> {};

TEST_P(ErrorMapping, GivesSqlServerNumbers) {
    const MapCase& c = GetParam();
    std::vector<ErrorItem> items = sqlite::mapError(c.code, QString::fromUtf8(c.message));
    ASSERT_EQ(items.size(), c.terminated ? 2u : 1u);
    EXPECT_EQ(items[0].Number, c.number);
    EXPECT_EQ(items[0].NativeError, c.native);
    EXPECT_EQ(items[0].SQLState.toStdString(), c.sqlState);
    EXPECT_FALSE(items[0].Description.isEmpty());
    if (c.terminated) {
        EXPECT_EQ(items[1].NativeError, 3621);
    }
}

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
        MapCase{"lost_file", SQLITE_IOERR_READ, "disk I/O error", E_FAIL_PROVIDER, nativeConnectionLost, "08S01", false},
        MapCase{"busy", SQLITE_BUSY, "database is locked", static_cast<long>(static_cast<int>(0x80040E31u)), 1222, "HYT00", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorsCollection, ItemOutOfRangeRaises3265) {
    Errors errs;
    errs.Add(ErrorItem{E_FAIL_PROVIDER, QStringLiteral("08S01"), 11, QStringLiteral("lost"), QString()});
    EXPECT_EQ(errs.Item(0).NativeError, 11);
    try {
        errs.Item(1);
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrItemNotFound);
    }
    errs.Clear();
    EXPECT_EQ(errs.Count(), 0);
}

}  // namespace
