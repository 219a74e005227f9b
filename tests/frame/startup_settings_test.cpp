// The conversions of configuration texts into session settings.
#include "frame/session_settings.h"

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
