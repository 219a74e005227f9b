// The pairing loop: which list walks it, and which applied document and
// journal line each row shows.
#include "printtables/receipts/genera_auxiliar_recibo.h"

#include "recibo_fixture.h"

#include <vector>

namespace {

struct CasoPareo {
    const char* nombre;
    int documentos;                    // applied documents FC 0001-0000000k-A, 100 each
    std::vector<const char*> lineas;   // accounts of the journal lines, 10 each
    ResultadoRecibo resultado;
    std::vector<const char*> filas;    // per row: COLUMNA2 "|" COLUMNA4, "-" for an empty half
    const char* aplicado;              // Prm_ImporteAplicado
};

void PrintTo(const CasoPareo& c, std::ostream* os) { *os << c.nombre; }

class PareoTest : public recibotest::ReciboDatosTest, public ::testing::WithParamInterface<CasoPareo> {};

TEST_P(PareoTest, RowsPairDocumentsWithLinesOfAKnownKind) {
    const CasoPareo& c = GetParam();
    const QString cb = QStringLiteral("000100000001X");
    for (int k = 1; k <= c.documentos; ++k) {
        const QString numero = QStringLiteral("00010000000%1A").arg(k);
        aplicacion("CB", cb, "CB", cb, "FC", numero, "1120001", "100");
        cabecera("V_MV_CPTE", "FC", numero, "2025-03-01 00:00:00", "1120001", "100");
    }
    for (const char* cuenta : c.lineas) asiento("CB", cb, QString::fromLatin1(cuenta), "D", "10");
    sql("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO) VALUES ('CAJA1|ana', 'CB', 'anterior', '1')");

    EXPECT_EQ(GeneraAuxiliarRecibo_PagoCobranza("CB", "0001", "00000001", "X", "", formulas, 1, -1), c.resultado);
    const QString lista = valor("SELECT group_concat(f, ';') FROM (SELECT ifnull(COLUMNA2, '-') || '|' || "
                                "ifnull(COLUMNA4, '-') AS f FROM AUX_MV_CPTE WHERE USUARIO = 'CAJA1|ana' ORDER BY ID)");
    QStringList esperado;
    for (const char* f : c.filas) esperado << QString::fromLatin1(f);
    EXPECT_EQ(lista.isEmpty() ? QStringList() : lista.split(';'), esperado);
    if (c.resultado == ResultadoRecibo::SinDatos) {
        EXPECT_EQ(formulas, QStringList{QString()});
    } else {
        ASSERT_EQ(formulas.size(), 13);
        EXPECT_EQ(formulas[2], QStringLiteral("Prm_ImporteAplicado = '%1'").arg(QLatin1String(c.aplicado)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PareoTest,
    ::testing::Values(
        CasoPareo{"nothing", 0, {}, ResultadoRecibo::SinDatos, {}, ""},
        CasoPareo{"documents only", 2, {}, ResultadoRecibo::Completo, {"FC-000100000001A|-", "FC-000100000002A|-"}, "200.00"},
        CasoPareo{"lines only", 0, {"1.1.01", "1.1.01"}, ResultadoRecibo::Completo, {"-|CAJA", "-|CAJA"}, "0.00"},
        CasoPareo{"equal counts, retention first", 2, {"1.1.10", "1.1.01"}, ResultadoRecibo::Completo,
                  {"FC-000100000001A|-", "FC-000100000002A|CAJA"}, "200.00"},
        CasoPareo{"equal counts, skipped line", 2, {"1120001", "1.1.01"}, ResultadoRecibo::Completo,
                  {"FC-000100000001A|CAJA", "FC-000100000002A|-"}, "200.00"},
        CasoPareo{"fewer documents, lines run out", 3, {"1.1.01", "1120001", "1120001", "1120001"}, ResultadoRecibo::Completo,
                  {"FC-000100000001A|CAJA", "FC-000100000002A|-", "FC-000100000003A|-"}, "300.00"},
        CasoPareo{"fewer documents, lines left", 1, {"1.1.01", "1.1.02", "1120001", "1.1.04"}, ResultadoRecibo::Completo,
                  {"FC-000100000001A|CAJA", "-|VALORES EN CARTERA", "-|TARJETAS DE CREDITO(Propio)"}, "100.00"}),
    [](const ::testing::TestParamInfo<CasoPareo>& info) {
        std::string n = info.param.nombre;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
