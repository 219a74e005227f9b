#include "platform/runtime/dates.h"
#include "platform/suite/dialogo_archivo.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

namespace {

const suite::Utilidades u;

using support::errorOf;

TEST(Alinear, ExactWidth) {
    EXPECT_EQ(u.AlinearIzquierda(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(u.AlinearIzquierda(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("1,50"), 7), QStringLiteral("   1,50"));
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("123456"), 4), QStringLiteral("1234"));
    EXPECT_EQ(u.AlinearIzquierda(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(u.AlinearDerecha(QStringLiteral("abc"), -1), QString());
}

struct NumeroCase {
    const char* text;
    long long scaled;
};

class ValorNumericoTest : public ::testing::TestWithParam<NumeroCase> {};

TEST_P(ValorNumericoTest, WholeTextInTheRegionalForm) {
    EXPECT_EQ(u.ValorNumerico(QString::fromUtf8(GetParam().text)).scaled, GetParam().scaled) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ValorNumericoTest, ::testing::Values(
    NumeroCase{"1.234,50", 12345000}, NumeroCase{"1234,5", 12345000}, NumeroCase{"1234.5", 12345000},
    NumeroCase{" -7 ", -70000}, NumeroCase{"0,00015", 2}, NumeroCase{"0,00025", 2}, NumeroCase{"", 0},
    NumeroCase{"   ", 0}, NumeroCase{"abc", 0}, NumeroCase{"12abc", 0}, NumeroCase{"1,2,3", 0}));

TEST(ValorNumerico, BeyondTheCurrencyRangeIsOverflow) {
    EXPECT_EQ(errorOf([] { u.ValorNumerico(QStringLiteral("1E+20")); }), rt::errOverflow);
}

TEST(ValorEntero, RoundsHalfToEvenWithin32Bits) {
    EXPECT_EQ(u.ValorEntero(QStringLiteral("2,5")), 2);
    EXPECT_EQ(u.ValorEntero(QStringLiteral("3,5")), 4);
    EXPECT_EQ(u.ValorEntero(QStringLiteral("-2,5")), -2);
    EXPECT_EQ(u.ValorEntero(QStringLiteral("-2,6")), -3);
    EXPECT_EQ(u.ValorEntero(QStringLiteral("12")), 12);
    EXPECT_EQ(u.ValorEntero(QStringLiteral("x")), 0);
    EXPECT_EQ(errorOf([] { u.ValorEntero(QStringLiteral("3000000000")); }), rt::errOverflow);
}

TEST(ValorSinNulo, OnlyNullAndEmptyChange) {
    EXPECT_EQ(u.ValorSinNulo(rt::Variant::null()), rt::Variant(QString()));
    EXPECT_EQ(u.ValorSinNulo(rt::Variant()), rt::Variant(QString()));
    const rt::Variant date(rt::DateSerial(2026, 12, 14));
    EXPECT_EQ(u.ValorSinNulo(date), date);
    EXPECT_EQ(u.ValorSinNulo(rt::Variant(5)), rt::Variant(5));
}

TEST(Texto, WordsCharactersAndReplacing) {
    EXPECT_EQ(u.CantidadPalabras(QString()), 0);
    EXPECT_EQ(u.CantidadPalabras(QStringLiteral("   ")), 0);
    EXPECT_EQ(u.CantidadPalabras(QStringLiteral("LEN")), 1);
    EXPECT_EQ(u.CantidadPalabras(QStringLiteral(" SELECT  a\tFROM\r\nb ")), 4);
    EXPECT_EQ(u.QuitarCaracteres(QStringLiteral("12-34/56"), QStringLiteral("-"), QStringLiteral("/")),
              QStringLiteral("123456"));
    EXPECT_EQ(u.QuitarCaracteres(QStringLiteral("a|b"), QString()), QStringLiteral("a|b"));
    EXPECT_EQ(u.Reemplazar(QStringLiteral("a|b|c"), QStringLiteral("|"), QStringLiteral(", ")), QStringLiteral("a, b, c"));
    EXPECT_EQ(u.Reemplazar(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(u.ReemplazarCadena(QStringLiteral("V_MA_ARTICULOS a"), QStringLiteral("V_MA_ARTICULOS"),
                                 QStringLiteral("VT_MA_ARTICULOS")),
              QStringLiteral("VT_MA_ARTICULOS a"));
}

struct LimpiarCase {
    const char* in;
    const char* out;
};

class LimpiarTextoTest : public ::testing::TestWithParam<LimpiarCase> {};

TEST_P(LimpiarTextoTest, SafeBetweenApostrophesAndInFileNames) {
    EXPECT_EQ(u.LimpiarTexto(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(Table, LimpiarTextoTest, ::testing::Values(
    LimpiarCase{"O'Brien", "OBrien"}, LimpiarCase{"'", ""}, LimpiarCase{"x*?<>|\"y", "xy"},
    LimpiarCase{"C:\\Scan\\Zona Norte.txt", "C:\\Scan\\Zona Norte.txt"}, LimpiarCase{"/srv/scan/Sur.txt", "/srv/scan/Sur.txt"},
    LimpiarCase{"a\r\nb\tc", "a  b c"}, LimpiarCase{" Año ", " Año "}));

TEST(Texto, NormalizarFormatoCodigoYCampoFijo) {
    EXPECT_EQ(u.NormalizarTexto(QStringLiteral("  a \t\r\n b\u00A0c  ")), QStringLiteral(" a b c "));
    EXPECT_EQ(u.FormatoCodigo(QStringLiteral("FC"), 4), QStringLiteral("FC  "));
    EXPECT_EQ(u.FormatoCodigo(QStringLiteral(" nc "), 4), QStringLiteral("nc  "));
    EXPECT_EQ(u.FormatoCodigo(QStringLiteral("OPGXX"), 4), QStringLiteral("OPGXX"));
    EXPECT_EQ(u.FormatoCodigo(QStringLiteral(" FC ")), QStringLiteral("FC"));
    EXPECT_EQ(u.TextoCampoFijo(QStringLiteral("ABC   ")), QStringLiteral("ABC"));
    EXPECT_EQ(u.TextoCampoFijo(QString::fromUtf8("ABC\0\0\0", 6)), QStringLiteral("ABC"));
    EXPECT_EQ(u.TextoCampoFijo(QString::fromUtf8("A B \0xx", 7)), QStringLiteral("A B"));
    EXPECT_EQ(u.TextoCampoFijo(QStringLiteral("   ")), QString());
}

TEST(CarpetaConBarra, OneSeparatorAtTheEnd) {
    EXPECT_EQ(u.CarpetaConBarra(QStringLiteral("C:\\Suite")), QStringLiteral("C:\\Suite\\"));
    EXPECT_EQ(u.CarpetaConBarra(QStringLiteral("C:\\Suite\\")), QStringLiteral("C:\\Suite\\"));
    EXPECT_EQ(u.CarpetaConBarra(QStringLiteral("/srv/app")), QStringLiteral("/srv/app/"));
    EXPECT_EQ(u.CarpetaConBarra(QStringLiteral("/srv/app/")), QStringLiteral("/srv/app/"));
    EXPECT_EQ(u.CarpetaConBarra(QString()), QString());
}

TEST(EstaEnLista, CodesCompareLikeTheDatabase) {
    const QStringList tipos{QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND"), QStringLiteral("FCE")};
    EXPECT_TRUE(u.EstaEnLista(QStringLiteral("FC  "), tipos));
    EXPECT_TRUE(u.EstaEnLista(QStringLiteral("fce"), tipos));
    EXPECT_FALSE(u.EstaEnLista(QStringLiteral("FP"), tipos));
    EXPECT_FALSE(u.EstaEnLista(QStringLiteral(" FC"), tipos));
    EXPECT_TRUE(u.EstaEnLista(rt::Variant(5.0), {rt::Variant(1), rt::Variant(5)}));
    EXPECT_FALSE(u.EstaEnLista(rt::Variant::null(), {rt::Variant::null(), rt::Variant(QString())}));
}

TEST(MostrarError, CriticalBoxWithTheGivenButtons) {
    ui::ScriptedOperator op;
    ui::ScopedOperator guard(op);
    op.boxAnswers = {ui::vbRetry, ui::vbOK};
    const rt::RuntimeError err(53, QStringLiteral(" No se ha encontrado el archivo "));
    EXPECT_EQ(u.MostrarError(err, ui::vbAbortRetryIgnore, QStringLiteral("GeneraTxt_TransmisionesCodigos")), ui::vbRetry);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].style, ui::vbCritical + ui::vbAbortRetryIgnore);
    EXPECT_TRUE(op.boxes[0].prompt.contains(QStringLiteral("53")));
    EXPECT_TRUE(op.boxes[0].prompt.contains(QStringLiteral("\r\nNo se ha encontrado el archivo\r\n")));
    EXPECT_TRUE(op.boxes[0].prompt.endsWith(QStringLiteral("Rutina: GeneraTxt_TransmisionesCodigos")));
    EXPECT_EQ(u.MostrarError(err, ui::vbOKOnly), ui::vbOK);
    EXPECT_EQ(op.boxes[1].style, int(ui::vbCritical));
    EXPECT_FALSE(op.boxes[1].prompt.contains(QStringLiteral("Rutina")));
}

TEST(DialogoArchivo, ChosenAndCancelled) {
    ui::ScriptedOperator op;
    ui::ScopedOperator guard(op);
    op.fileAnswers = {ui::FileChoice{QStringLiteral("/datos/empresa.mdb"), false}, ui::FileChoice{QString(), true}};
    suite::DialogoArchivo dlg;
    dlg.TituloDialogo = QStringLiteral("Buscar Base de Datos");
    dlg.FiltroArchivos = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
    dlg.MostrarAbrir();
    EXPECT_FALSE(dlg.FueCancelado);
    EXPECT_EQ(dlg.ArchivoElegido, QStringLiteral("/datos/empresa.mdb"));
    ASSERT_EQ(op.files.size(), 1u);
    EXPECT_EQ(op.files[0].title, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(op.files[0].filter, QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    dlg.MostrarAbrir();
    EXPECT_TRUE(dlg.FueCancelado);
    EXPECT_EQ(dlg.ArchivoElegido, QString());
}

}  // namespace
