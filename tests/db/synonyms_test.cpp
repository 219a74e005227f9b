#include "db/synonyms.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* sql;
    bool admin;
    bool confidencialidad;
    const char* programa;
    const char* esperado;
};

class Sinonimos : public ::testing::TestWithParam<Caso> {};

TEST_P(Sinonimos, Reescribe) {
    const Caso& c = GetParam();
    db::OpcionesSinonimos o{c.admin, c.confidencialidad, QString::fromUtf8(c.programa)};
    EXPECT_EQ(db::ReescribirSinonimos(QString::fromUtf8(c.sql), o), QString::fromUtf8(c.esperado)) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Sinonimos,
    ::testing::Values(
        // An administrator only loses the markers.
        Caso{"SELECT * FROM @Admin_MA_CUENTAS, MV_ASIENTOS", true, true, "planta", "SELECT * FROM MA_CUENTAS, MV_ASIENTOS"},
        Caso{"SELECT * FROM MA_CUENTAS with(nolock) WHERE CUENTA = '1'", false, true, "planta",
             "SELECT * FROM SS_MA_CUENTAS with(nolock) WHERE CUENTA = '1'"},
        // Whole names at every boundary: text edges, commas, parentheses, brackets, dbo., tabs, line ends.
        Caso{"SELECT * FROM MA_CUENTAS", false, true, "planta", "SELECT * FROM SS_MA_CUENTAS"},
        Caso{"SELECT * FROM (MA_CUENTAS),V_TA_CAJAS", false, true, "planta", "SELECT * FROM (SS_MA_CUENTAS),SS_V_TA_CAJAS"},
        Caso{"SELECT *\r\nFROM dbo.MV_ASIENTOS\tWHERE 1=1", false, true, "planta", "SELECT *\r\nFROM dbo.SS_MV_ASIENTOS\tWHERE 1=1"},
        Caso{"SELECT * FROM [MA_CUENTAS]", false, true, "planta", "SELECT * FROM [SS_MA_CUENTAS]"},
        Caso{"SELECT MA_CUENTAS.CUENTA FROM MA_CUENTAS INNER JOIN X", false, true, "planta",
             "SELECT SS_MA_CUENTAS.CUENTA FROM SS_MA_CUENTAS INNER JOIN X"},
        Caso{"select * from ma_cuentas ", false, true, "planta", "select * from SS_MA_CUENTAS "},
        // Longer names and names already rewritten are other names.
        Caso{"SELECT * FROM MA_CUENTAS_AUX, SS_MA_CUENTAS, OTRA.MA_CUENTAS", false, true, "planta",
             "SELECT * FROM MA_CUENTAS_AUX, SS_MA_CUENTAS, OTRA.MA_CUENTAS"},
        Caso{"SELECT * FROM AC_CUENTASDIARIO_CCOSTO JOIN AC_CUENTASDIARIO ", false, true, "planta",
             "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO JOIN SS_AC_CUENTASDIARIO "},
        // Braces only for the chart of accounts (report formulas).
        Caso{"{MA_CUENTAS.CUENTA} = '1' AND {MV_ASIENTOS.FECHA}", false, true, "planta",
             "{SS_MA_CUENTAS.CUENTA} = '1' AND {MV_ASIENTOS.FECHA}"},
        // A marked chart of accounts is the real one everywhere in the statement.
        Caso{"SELECT * FROM @Admin_MA_CUENTAS with(nolock) JOIN MA_CUENTAS b ON 1=1", false, true, "planta",
             "SELECT * FROM MA_CUENTAS with(nolock) JOIN MA_CUENTAS b ON 1=1"},
        // Another marked object does not open the chart of accounts.
        Caso{"SELECT * FROM @admin_V_TA_FAMILIAS JOIN MA_CUENTAS m ON 1=1", false, true, "planta",
             "SELECT * FROM V_TA_FAMILIAS JOIN SS_MA_CUENTAS m ON 1=1"},
        // Confidentiality off: a journal statement is not rewritten at all.
        Caso{"SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS b ON 1=1", false, false, "planta",
             "SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS b ON 1=1"},
        Caso{"SELECT * FROM MV_ASIENTOS a JOIN MA_CUENTAS b ON 1=1", false, true, "planta",
             "SELECT * FROM SS_MV_ASIENTOS a JOIN SS_MA_CUENTAS b ON 1=1"},
        // Quoted text is data: neither rewritten, nor a marker, nor a journal mention.
        Caso{"UPDATE T SET D = 'MA_CUENTAS @Admin_X MV_ASIENTOS' WHERE C = 1 AND V_TA_CAJAS.X = 1", false, false, "planta",
             "UPDATE T SET D = 'MA_CUENTAS @Admin_X MV_ASIENTOS' WHERE C = 1 AND SS_V_TA_CAJAS.X = 1"},
        Caso{"SELECT 'it''s MA_CUENTAS' FROM MA_CUENTAS", false, true, "planta", "SELECT 'it''s MA_CUENTAS' FROM SS_MA_CUENTAS"},
        // Names and the marker at the very edges of the text.
        Caso{"V_TA_CAJAS", false, true, "planta", "SS_V_TA_CAJAS"},
        Caso{"SELECT * FROM X -- @admin_", false, true, "planta", "SELECT * FROM X -- "},
        Caso{"SELECT * FROM X_Y WHERE A_B = 1", false, true, "planta", "SELECT * FROM X_Y WHERE A_B = 1"},
        // Programs of the suite that read the real objects.
        Caso{"SELECT * FROM V_TA_FAMILIAS, V_TA_DEPOSITO", false, true, "vezirid", "SELECT * FROM V_TA_FAMILIAS, SS_V_TA_DEPOSITO"},
        Caso{"SELECT * FROM V_TA_FAMILIAS, V_TA_DEPOSITO", false, true, "KV_MURNEL", "SELECT * FROM SS_V_TA_FAMILIAS, V_TA_DEPOSITO"}));

}  // namespace

#include "db/sql_text.h"

namespace {

// The fast case-insensitive search answers exactly as Qt's own, on ASCII
// statements and on texts where Qt's case folding maps other letters onto
// ASCII ones (the Kelvin sign reads "k", the long s reads "s").
TEST(BusquedaSinMayusculas, ComoQt) {
    struct Caso {
        const char16_t* texto;
        const char16_t* buscado;
        int desde;
    };
    const Caso casos[] = {
        {u"INSERT INTO T (A) VALUES ('x')", u"create", 0},
        {u"create table t; DROP TABLE u", u"CREATE", 0},
        {u"create table t; DROP TABLE u", u"drop", 3},
        {u"SELECT * FROM @ADMIN_MA_CUENTAS", u"@Admin_", 0},
        {u"SELECT '`admin_' FROM T", u"@Admin_", 0},
        {u"abcabc", u"ABC", 1},
        {u"abc", u"abcd", 0},
        {u"abc", u"c", 3},
        {u"abc", u"", 2},
        {u"abc", u"b", -2},
        {u"BEGIN TRAN\u017F", u"TRANS", 0},
        {u"\u212Aey = 1", u"KEY", 0},
        {u"D'\u00C1ngelo tran", u"TRAN", 0},
        {u"[\\]^_`{|}", u"`{", 0},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf16(c.texto), buscado = QString::fromUtf16(c.buscado);
        EXPECT_EQ(db::sqltext::IndiceSinMayusculas(texto, buscado, c.desde), texto.indexOf(buscado, c.desde, Qt::CaseInsensitive))
            << texto.toStdString() << " / " << buscado.toStdString();
        EXPECT_EQ(db::sqltext::Contiene(texto, buscado), texto.contains(buscado, Qt::CaseInsensitive));
    }
}

}  // namespace
