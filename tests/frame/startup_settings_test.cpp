// The conversions of configuration texts into session settings, and the
// loader that applies them key by key.
#include "frame/session_settings.h"
#include "tests/frame/startup_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct CasoFlag {
    const char* valor;
    bool si, siRecortado, noApagado, noNO;
};

class FlagCfgTest : public ::testing::TestWithParam<CasoFlag> {};

TEST_P(FlagCfgTest, EachRuleReadsTheValue) {
    const CasoFlag& c = GetParam();
    const QString v = QString::fromUtf8(c.valor);
    EXPECT_EQ(frame::FlagSI(v), c.si) << c.valor;
    EXPECT_EQ(frame::FlagSIRecortado(v), c.siRecortado) << c.valor;
    EXPECT_EQ(frame::FlagNOApagado(v), c.noApagado) << c.valor;
    EXPECT_EQ(frame::FlagNoNO(v), c.noNO) << c.valor;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FlagCfgTest,
    ::testing::Values(CasoFlag{"SI", true, true, true, true},            //
                      CasoFlag{"si", true, true, true, true},            //
                      CasoFlag{" SI ", false, true, true, true},         // only the trimmed rules see it
                      CasoFlag{"NO", false, false, false, false},        //
                      CasoFlag{"no", false, false, false, false},        //
                      CasoFlag{" NO ", false, false, true, false},       // the NO-off test is untrimmed
                      CasoFlag{"NO ", false, false, true, false},        //
                      CasoFlag{" ", false, false, false, true},          // a missing key
                      CasoFlag{"", false, false, false, true},           //
                      CasoFlag{"X", false, false, true, true}));

TEST(NumeroCfg, NumbersAndWholeNumbers) {
    EXPECT_EQ(frame::NumeroCfg(QStringLiteral(" ")).scaled, 0);
    EXPECT_EQ(frame::NumeroCfg(QStringLiteral("abc")).scaled, 0);
    EXPECT_EQ(frame::NumeroCfg(QStringLiteral("16776960")).scaled, 16776960LL * 10000);
    EXPECT_EQ(frame::EnteroCfg(QStringLiteral("12abc")), 12);
    EXPECT_EQ(frame::EnteroCfg(QStringLiteral("2.5")), 2);
    EXPECT_EQ(frame::EnteroCfg(QStringLiteral("3.5")), 4);
    EXPECT_EQ(frame::EnteroCfg(QStringLiteral(" ")), 0);
    EXPECT_ANY_THROW(frame::EnteroCfg(QStringLiteral("40000")));
}

}  // namespace

// ---- the loader: each key reaches its setting by its own rule --------------

namespace startuptest {
namespace {

struct CasoClave {
    const char* clave;
    const char* valor;  // nullptr: no row for the key
    std::function<QString(const Sesion&)> leer;
    const char* esperado;
};

QString si(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

class CargaTest : public StartupTest, public ::testing::WithParamInterface<CasoClave> {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        gDB().gServidor = tmp->server();
        gDB().gDBName = tmp->database();
        gDB().OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(gDB().gOpenFlag);
        tmp->exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        gUsuarioActual = QStringLiteral("nadie");
    }
};

TEST_P(CargaTest, KeyReachesItsSetting) {
    const CasoClave& c = GetParam();
    if (c.valor)
        tmp->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('%1', '%2', 'DATOS')")
                      .arg(QString::fromLatin1(c.clave).toUpper(), QString::fromLatin1(c.valor)));
    CargaVariablesGlobales(rt::ProgramFolder());
    EXPECT_EQ(c.leer(gSesion()), QString::fromLatin1(c.esperado)) << c.clave << " = " << (c.valor ? c.valor : "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CargaTest,
    ::testing::Values(
        // Defaults of an empty configuration.
        CasoClave{"UsaCCosto", nullptr, [](const Sesion& s) { return si(s.gUsaCCosto); }, "0"},
        CasoClave{"ModuloOrdenDeTrabajo", nullptr, [](const Sesion& s) { return si(s.gModuloOrdenDeTrabajo); }, "1"},
        CasoClave{"MADERERA", nullptr, [](const Sesion& s) { return si(s.gMaderera); }, "0"},
        CasoClave{"CantidadDecimales", nullptr, [](const Sesion& s) { return s.gCantidadDecimales; }, " "},
        CasoClave{"MAD_TIRAS", nullptr, [](const Sesion& s) { return s.gMadTiras; }, ""},
        CasoClave{"CFondo", nullptr, [](const Sesion& s) { return QString::number(s.gColorFondo); }, "16776960"},
        CasoClave{"CLetra", nullptr, [](const Sesion& s) { return QString::number(s.gColorLetra); }, "0"},
        CasoClave{"Top_Default", nullptr, [](const Sesion& s) { return s.gTopDefault; }, "1000"},
        CasoClave{"CONDIVAEMPRESA", nullptr, [](const Sesion& s) { return QString::number(s.gCondIva); }, "1"},
        CasoClave{"UNegocio", nullptr, [](const Sesion& s) { return s.gUNegocio; }, "   1"},
        // Values, each read by the rule of its setting.
        CasoClave{"USACCOSTO", " SI ", [](const Sesion& s) { return si(s.gUsaCCosto); }, "0"},
        CasoClave{"UTILIZARFECHADIA", "si", [](const Sesion& s) { return si(s.gUtilizarFechaDia); }, "1"},
        CasoClave{"RazonSocialPorUneg", " si ", [](const Sesion& s) { return si(s.gRazonSocialPorUneg); }, "1"},
        CasoClave{"ModuloOrdenDeTrabajo", " no ", [](const Sesion& s) { return si(s.gModuloOrdenDeTrabajo); }, "0"},
        CasoClave{"MADERERA", " NO ", [](const Sesion& s) { return si(s.gMaderera); }, "1"},
        CasoClave{"PideClave_StockNeg", "NO", [](const Sesion& s) { return si(s.gPideClaveStockNeg); }, "0"},
        CasoClave{"MAD_M2", "  m2 ", [](const Sesion& s) { return s.gMadM2; }, "m2"},
        CasoClave{"CFondo", "255", [](const Sesion& s) { return QString::number(s.gColorFondo); }, "255"},
        CasoClave{"MaxDto", " 12.5 ", [](const Sesion& s) { return QString::number(s.gMaxDto.toDouble()); }, "12.5"},
        CasoClave{"PERIODO", "12abc", [](const Sesion& s) { return QString::number(s.gPeriodo); }, "12"},
        CasoClave{"PERIODO", "40000", [](const Sesion& s) { return QString::number(s.gPeriodo); }, "0"},
        CasoClave{"Top_Default", "  ", [](const Sesion& s) { return s.gTopDefault; }, "1000"},
        CasoClave{"Top_Default", "250", [](const Sesion& s) { return s.gTopDefault; }, "250"}));

}  // namespace
}  // namespace startuptest
