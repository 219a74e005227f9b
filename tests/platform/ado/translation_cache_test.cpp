// The translation cache must hand back exactly what a fresh translation
// gives, also when the cached entry was made from another text of the same
// shape.
#include "platform/ado/tsql_cache.h"

#include <gtest/gtest.h>

namespace {

using namespace ado::tsql;

void expectSame(const std::vector<Statement>& a, const std::vector<Statement>& b, const std::string& text) {
    ASSERT_EQ(a.size(), b.size()) << text;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(int(a[i].kind), int(b[i].kind)) << text;
        EXPECT_EQ(a[i].sql, b[i].sql) << text;
        EXPECT_EQ(a[i].isQuery, b[i].isQuery) << text;
        EXPECT_EQ(a[i].negate, b[i].negate) << text;
        ASSERT_EQ(a[i].params.size(), b[i].params.size()) << text;
        for (size_t k = 0; k < a[i].params.size(); ++k) {
            EXPECT_EQ(int(a[i].params[k].kind), int(b[i].params[k].kind)) << text;
            EXPECT_EQ(a[i].params[k].integer, b[i].params[k].integer) << text;
            EXPECT_EQ(a[i].params[k].real, b[i].params[k].real) << text;
            EXPECT_EQ(a[i].params[k].text, b[i].params[k].text) << text;
        }
        expectSame(a[i].body, b[i].body, text);
    }
}

Options options() {
    Options o;
    o.currentDatabase = "PLANTA";
    o.parameterize = true;
    o.isTextColumn = [](const std::vector<std::string>&, std::string_view c) { return c == "nombre"; };
    return o;
}

// Each pair: the text that primes the cache, then one of the same shape
// with other values (or a near shape that must not be confused with it).
struct Pair {
    const char* primer;
    const char* text;
};

class TranslationCacheTest : public ::testing::TestWithParam<Pair> {};

TEST_P(TranslationCacheTest, HitEqualsFreshTranslation) {
    TranslationCache cache;
    const Options o = options();
    expectSame(cache.translate(GetParam().primer, o).statements, translate(GetParam().primer, o).statements,
               GetParam().primer);
    expectSame(cache.translate(GetParam().text, o).statements, translate(GetParam().text, o).statements,
               GetParam().text);
}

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
        Pair{"SELECT * FROM T WHERE c = 'unclosed", "SELECT * FROM T WHERE c = 'other unclosed"}));

TEST(TranslationCache, ClearForgetsEverything) {
    TranslationCache cache;
    const Options o = options();
    cache.translate("SELECT * FROM T WHERE id = 1", o);
    cache.clear();
    expectSame(cache.translate("SELECT * FROM T WHERE id = 9", o).statements,
               translate("SELECT * FROM T WHERE id = 9", o).statements, "after clear");
}

}  // namespace
