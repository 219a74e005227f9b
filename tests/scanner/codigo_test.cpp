#include "scanner/codigo_escaneado.h"

#include <gtest/gtest.h>

namespace {

struct CasoCodigo {
    const char* linea;
    bool cuenta;
    const char* letra;
    std::int32_t id;
    const char* vista;
};

class CodigoTest : public ::testing::TestWithParam<CasoCodigo> {};

TEST_P(CodigoTest, LeeLetraIdYVista) {
    const CasoCodigo& c = GetParam();
    const CodigoEscaneado r = LeerCodigoEscaneado(QString::fromUtf8(c.linea));
    EXPECT_EQ(r.cuenta, c.cuenta);
    if (!c.cuenta) return;
    EXPECT_EQ(r.letra, QString::fromUtf8(c.letra));
    EXPECT_EQ(r.id, c.id);
    EXPECT_EQ(ElegirVista(r.letra), QString::fromUtf8(c.vista));
}

INSTANTIATE_TEST_SUITE_P(
    Lineas, CodigoTest,
    ::testing::Values(CasoCodigo{"*R1234,01/02/2024", true, "R", 1234, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"E55,x", true, "E", 55, "V_MV_TROPA_EMPAQUE"},
                      CasoCodigo{"c7,x", true, "c", 7, "V_MV_TROPA_CUARTEODESP"},
                      CasoCodigo{"m8,x,y", true, "m", 8, "V_MV_TROPA_MENUDENCIAS"},
                      CasoCodigo{"D3,x", true, "D", 3, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R12A5,x", true, "R", 12, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R2.5,x", true, "R", 2, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R3.5,x", true, "R", 4, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R 1 2,x", true, "R", 12, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R,x", true, "R", 0, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R99999999999,x", true, "R", 0, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R-7,x", true, "R", -7, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{",", true, "", 0, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"** ,x", true, " ", 0, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"'5,x", true, "'", 5, "V_MV_TROPA_ROMANEO"},
                      // Plain letter-and-digits codes of every length, and their neighbours.
                      CasoCodigo{"e0001234,x", true, "e", 1234, "V_MV_TROPA_EMPAQUE"},
                      CasoCodigo{"R999999999,x", true, "R", 999999999, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R2147483647,x", true, "R", 2147483647, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R2147483648,x", true, "R", 0, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{" 5,x", true, " ", 5, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R5 ,x", true, "R", 5, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"\xC3\x89" "5,x", true, "\xC3\x89", 5, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"5,x", true, "5", 0, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R5*,x", true, "R", 5, "V_MV_TROPA_ROMANEO"},
                      CasoCodigo{"R1234", false, "", 0, ""},
                      CasoCodigo{"", false, "", 0, ""}));

struct CasoTexto {
    QByteArray contenido;
    const char* texto;
};

class TextoArchivoTest : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoArchivoTest, MarcaUtf8ValidaEsUtf8YLoDemasWindows1252) {
    EXPECT_EQ(TextoArchivoEscaner(GetParam().contenido), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, TextoArchivoTest,
    ::testing::Values(CasoTexto{"\xEF\xBB\xBFR1234,x\r\n\xC3\x89" "5,x\r\n", "R1234,x\r\nÉ5,x\r\n"},
                      CasoTexto{"\xEF\xBB\xBF", ""},
                      CasoTexto{"\xC9" "5,x\r\n", "É5,x\r\n"},
                      // A mark followed by text that is not UTF-8: the whole file is Windows-1252.
                      CasoTexto{"\xEF\xBB\xBFR1,x\r\n\xC9" "5,x", "ï»¿R1,x\r\nÉ5,x"},
                      // UTF-8 without the mark stays Windows-1252.
                      CasoTexto{"\xC3\x89" "5,x", "Ã‰5,x"}));

TEST(SentenciaVistaTest, LetraYIdEntranComoLiteralYNumero) {
    const QString romaneo = SentenciaVista(QStringLiteral("V_MV_TROPA_ROMANEO"), QStringLiteral("'"), 5);
    EXPECT_TRUE(romaneo.startsWith(QStringLiteral("        SELECT top 1000 a.id, A.idTropa")));
    EXPECT_TRUE(romaneo.contains(QStringLiteral("and c.lado = '''' ")));
    EXPECT_TRUE(romaneo.endsWith(QStringLiteral("' ") + QStringLiteral(" WHERE A.id = 5")));

    const QString cuarteo = SentenciaVista(QStringLiteral("V_MV_TROPA_CUARTEODESP"), QStringLiteral("c"), -3);
    EXPECT_TRUE(cuarteo.contains(QStringLiteral("c.lado = 'c'  inner join V_MA_ARTICULOS R ON A.IdArticulo = R.IDARTICULO  WHERE A.id = -3")));

    EXPECT_TRUE(SentenciaVista(QStringLiteral("V_MV_TROPA_EMPAQUE"), QStringLiteral("E"), 9)
                    .endsWith(QStringLiteral("ON  E.IdArticulo = A.IDARTICULO where E.ID = 9")));
    EXPECT_TRUE(SentenciaVista(QStringLiteral("V_MV_TROPA_MENUDENCIAS"), QStringLiteral("M"), 9)
                    .endsWith(QStringLiteral("ON  M.IdArticulo = A.IDARTICULO where M.ID = 9")));
}

}  // namespace
