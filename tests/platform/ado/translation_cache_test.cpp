// The translation cache must hand back exactly what a fresh translation
// gives, also when the cached entry was made from another text of the same
// shape.
#include "platform/ado/tsql_cache.h"

#include <gtest/gtest.h>

namespace {

using namespace ado::tsql;

// Walks both lists in step and goes down into each guarded body, so a difference inside an IF is
// caught as well. The size checks are ASSERTs because the loops index b with a's positions; a
// failing one returns from this call only, and the caller carries on. The text serves only to name
// the case in a failure message.
void expectSame(const std::vector<Statement>& a, const std::vector<Statement>& b, const std::string& text) {
    ASSERT_EQ(a.size(), b.size()) << text;
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared as plain integers, so a mismatch prints as two numbers.
        EXPECT_EQ(int(a[i].kind), int(b[i].kind)) << text;
        EXPECT_EQ(a[i].sql, b[i].sql) << text;
        EXPECT_EQ(a[i].isQuery, b[i].isQuery) << text;
        EXPECT_EQ(a[i].negate, b[i].negate) << text;
        ASSERT_EQ(a[i].params.size(), b[i].params.size()) << text;
        for (size_t k = 0; k < a[i].params.size(); ++k) {
            EXPECT_EQ(int(a[i].params[k].kind), int(b[i].params[k].kind)) << text;
            EXPECT_EQ(a[i].params[k].integer, b[i].params[k].integer) << text;
            // Exact equality, without a tolerance: a cached value has to be the very one a fresh
            // translation reads from the same digits.
            EXPECT_EQ(a[i].params[k].real, b[i].params[k].real) << text;
            EXPECT_EQ(a[i].params[k].text, b[i].params[k].text) << text;
            EXPECT_EQ(a[i].params[k].at, b[i].params[k].at) << text;
        }
        // Without this step a stale value in the body of an IF would pass unnoticed, since the
        // guard and its body are separate statements.
        expectSame(a[i].body, b[i].body, text);
    }
}

// The statements as the engine runs them: with this text's parameter values.
std::vector<Statement> effective(const Translation& t) {
    // A copy, because the batch may be shared with other texts of the same shape: writing this
    // text's values into it would change what those texts get. Only the parameters of the
    // top-level statements are replaced below. A body keeps what the batch holds, so the IF NOT
    // EXISTS pair, with 1 and then 2 inside its INSERT, matches only if the second text gets a
    // body with its own value.
    std::vector<Statement> out = t.batch->statements;
    // Parameters of the statements already passed. With two statements of one parameter each, the
    // first is asked for with 0 and the second with 1.
    std::size_t before = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Param* p = t.paramsOf(i, before);
        // The count comes from the shared statement and the values from this text, so the number
        // of values belongs to the shape and cannot differ between texts sharing a batch.
        out[i].params.assign(p, p + out[i].params.size());
        before += out[i].params.size();
    }
    return out;
}

// Literals are lifted into parameters here, which is what lets texts with different values share a
// batch. The same options must go to the cache and to the fresh translation, or the comparison
// would mean nothing.
Options options() {
    Options o;
    o.currentDatabase = "PLANTA";
    o.parameterize = true;
    // Decides by column name alone, whatever the table. The same '10/12/2026' is thus text beside
    // nombre and a date beside f, while columns such as c, n or img are Unknown.
    o.columnType = [](const std::vector<std::string>&, std::string_view c) {
        return c == "nombre" ? ColumnType::Text : c == "f" ? ColumnType::Date : c == "id" ? ColumnType::Other : ColumnType::Unknown;
    };
    return o;
}

// Each pair: the text that primes the cache, then one of the same shape
// with other values (or a near shape that must not be confused with it).
struct Pair {
    const char* primer;
    const char* text;
};

// Needs no state of its own: each case builds its cache inside the test, so no pair finds entries
// left by another.
class TranslationCacheTest : public ::testing::TestWithParam<Pair> {};

// The order matters: the primer goes first into an empty cache, so the second text meets an entry
// made from other values. The expected side is the free translate function, which is not given the
// cache. Each result is copied by effective before the next call on the cache.
TEST_P(TranslationCacheTest, HitEqualsFreshTranslation) {
    TranslationCache cache;
    const Options o = options();
    expectSame(effective(cache.translate(GetParam().primer, o)), translate(GetParam().primer, o).statements, GetParam().primer);
    expectSame(effective(cache.translate(GetParam().text, o)), translate(GetParam().text, o).statements, GetParam().text);
    // Found again by the exact text.
    expectSame(effective(cache.translate(GetParam().text, o)), translate(GetParam().text, o).statements, GetParam().text);
}

// Some pairs change only a value, others also its type or the way it must be written: id = 1
// against 'uno' or 1.5, a date column given '2025-03-10' and then 'texto', or one literal moved
// from nombre to f. The number 12345678901234567890 is above 9223372036854775807, the largest
// signed 64-bit integer. A pair belongs here whether or not its two texts share a batch, since
// only the result is compared.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TranslationCacheTest,
    ::testing::Values(
        Pair{"SELECT * FROM T with(nolock) WHERE id = 1", "SELECT * FROM T with(nolock) WHERE id = 98765"},
        Pair{"SELECT TOP 1 * FROM T WHERE LTRIM(RTRIM(ID)) ='5'", "SELECT TOP 1 * FROM T WHERE LTRIM(RTRIM(ID)) ='O''Brien'"},
        Pair{"SELECT * FROM T WHERE id = 1", "SELECT * FROM T WHERE id = 'uno'"},
        Pair{"SELECT * FROM T WHERE id = 1", "SELECT * FROM T WHERE id = 1.5"},
        Pair{"SELECT * FROM T WHERE f = '2025-03-10'", "SELECT * FROM T WHERE f = '10/03/2025 08:00'"},
        Pair{"SELECT * FROM T WHERE f = '2025-03-10'", "SELECT * FROM T WHERE f = 'texto'"},
        Pair{"SELECT * FROM T WHERE a = N'x' AND b <> 2", "SELECT * FROM T WHERE a = N'y;z' AND b <> -3"},
        Pair{"IF NOT EXISTS (SELECT * FROM T WHERE id = 1) INSERT INTO T (id) VALUES (1)",
             "IF NOT EXISTS (SELECT * FROM T WHERE id = 2) INSERT INTO T (id) VALUES (2)"},
        Pair{"UPDATE T SET nombre = 'a' + 'b' WHERE id = 3", "UPDATE T SET nombre = 'c' + 'd' WHERE id = 4"},
        Pair{"SELECT * FROM T WHERE id = 1; SELECT * FROM U WHERE c = 'x'",
             "SELECT * FROM T WHERE id = 2; SELECT * FROM U WHERE c = 'it''s; ok'"},
        Pair{"SELECT * FROM Stats.dbo.A WHERE id = 1", "SELECT * FROM Stats.dbo.A WHERE id = 2"},
        Pair{"SELECT * FROM T WHERE c = 'unclosed", "SELECT * FROM T WHERE c = 'other unclosed"},
        Pair{"SELECT * FROM T WHERE nombre = '10/12/2026'", "SELECT * FROM T WHERE f = '10/12/2026'"},
        Pair{"SELECT * FROM T WHERE f = '10/12/2026' AND nombre = '10/12/2026'",
             "SELECT * FROM T WHERE f = '11/12/2026' AND nombre = '11/12/2026'"},
        Pair{"SELECT * FROM T WHERE img = 0x0102", "SELECT * FROM T WHERE img = 0x010203"},
        // Writes: texts and whole numbers lifted, other numbers part of the shape.
        Pair{"INSERT INTO T (id, nombre, f) VALUES (1, 'a', '2025-03-10')",
             "INSERT INTO T (id, nombre, f) VALUES (22, 'D''Angelo', '10/03/2025 08:00')"},
        Pair{"INSERT INTO T (id, nombre, f) VALUES (1, 'a', '2025-03-10')", "INSERT INTO T (id, nombre, f) VALUES (1, 'a', 'texto')"},
        Pair{"INSERT INTO T (id, x) VALUES (1, 2.5)", "INSERT INTO T (id, x) VALUES (2, 3.5)"},
        Pair{"INSERT INTO T (id, x) VALUES (1, 2)", "INSERT INTO T (id, x) VALUES (1, 2.0)"},
        Pair{"INSERT INTO T (id, x) VALUES (1, 2)", "INSERT INTO T (id, x) VALUES (1, 12345678901234567890)"},
        Pair{"INSERT INTO T (id, nombre) VALUES (1, 'a'), (2, 'b')", "INSERT INTO T (id, nombre) VALUES (3, 'c'), (4, 'd')"},
        Pair{"INSERT INTO T (id, nombre) VALUES (1, 'a' + nombre)", "INSERT INTO T (id, nombre) VALUES (2, 'b' + nombre)"},
        Pair{"INSERT INTO T (id, nombre) SELECT 1, 'a' WHERE NOT EXISTS (SELECT id FROM T WHERE nombre = 'a')",
             "INSERT INTO T (id, nombre) SELECT 2, 'b' WHERE NOT EXISTS (SELECT id FROM T WHERE nombre = 'b')"},
        Pair{"UPDATE T SET nombre = 'x', n = 1.25 WHERE id = 3 AND f >= '2025-01-01'",
             "UPDATE T SET nombre = 'y', n = 1.25 WHERE id = 4 AND f >= '01/02/2025'"},
        Pair{"DELETE FROM T WHERE nombre = 'a' AND id <> 7", "DELETE FROM T WHERE nombre = 'b;c' AND id <> 8"},
        Pair{"INSERT INTO T (id) VALUES (1); SELECT * FROM T WHERE n = 1.5",
             "INSERT INTO T (id) VALUES (2); SELECT * FROM T WHERE n = 2.5"},
        Pair{"SELECT * FROM T WHERE n = 1; UPDATE T SET n = 1.5 WHERE id = 2",
             "SELECT * FROM T WHERE n = 3; UPDATE T SET n = 4.5 WHERE id = 5"},
        Pair{"SELECT * FROM T WHERE n = 1; UPDATE T SET n = 1 WHERE id = 2",
             "SELECT * FROM T WHERE n = 3; UPDATE T SET n = 4.5 WHERE id = 5"}));

// Which texts share one translation: rows of one shape do; a decimal written
// into a row stays part of the shape; a query after a write is found by its
// exact text only.
TEST(TranslationCache, WritesOfOneShapeShareTheirStatements) {
    TranslationCache cache;
    const Options o = options();
    // Gives the batch pointer, so the comparisons below are of identity and not of content: equal
    // means that one translation serves both texts.
    auto batchOf = [&](const char* text) { return cache.translate(text, o).batch; };
    const auto fila = batchOf("INSERT INTO T (id, nombre) VALUES (1, 'a')");
    EXPECT_EQ(batchOf("INSERT INTO T (id, nombre) VALUES (2, 'b')"), fila);
    EXPECT_NE(batchOf("INSERT INTO T (id, nombre) VALUES (2.5, 'b')"), fila);
    // The 1.5 stays in the shape while the id is lifted, so changing the id to 2 keeps the batch
    // and changing the decimal to 2.5 does not.
    const auto importe = batchOf("UPDATE T SET n = 1.5 WHERE id = 1");
    EXPECT_EQ(batchOf("UPDATE T SET n = 1.5 WHERE id = 2"), importe);
    EXPECT_NE(batchOf("UPDATE T SET n = 2.5 WHERE id = 2"), importe);
    // The 1.5 is the same in both texts and only the inserted 1 becomes 2, so it is not the
    // decimal that keeps them apart.
    const auto mixto = batchOf("INSERT INTO T (id) VALUES (1); SELECT * FROM T WHERE n = 1.5");
    EXPECT_NE(batchOf("INSERT INTO T (id) VALUES (2); SELECT * FROM T WHERE n = 1.5"), mixto);
}

TEST(TranslationCache, ClearForgetsEverything) {
    TranslationCache cache;
    const Options o = options();
    // Two texts of one shape go in before the clearing, so an entry left behind under either the
    // shape or the exact text would hand back the old batch.
    cache.translate("SELECT * FROM T WHERE id = 1", o);
    const Translation& before = cache.translate("SELECT * FROM T WHERE id = 9", o);
    // Only the address is kept, to be compared after the clearing; it is not dereferenced.
    const Batch* first = before.batch.get();
    cache.clear();
    // Translated anew: another batch, the same statements.
    EXPECT_NE(cache.translate("SELECT * FROM T WHERE id = 9", o).batch.get(), first);
    // Asked a second time after the clearing, so this also covers what the refilled cache returns.
    expectSame(effective(cache.translate("SELECT * FROM T WHERE id = 9", o)), translate("SELECT * FROM T WHERE id = 9", o).statements,
               "after clear");
}

}  // namespace
