// Printing by type on the demo documents with the recording printer: which
// builder fills the work table, what the document print receives, and what
// happens when a builder cannot complete its work.
#include "output/imprimir_por_tipo.h"
#include "schema/schema.h"
#include "tests/output/salida_fixture.h"

namespace {

class PorTipo : public SalidaTest {
protected:
    PorTipo() { conDemo_ = true; }
    void SetUp() override {
        SalidaTest::SetUp();
        for (const QString& nombre : schema::demoReportFiles()) crear(carpeta() + nombre, schema::demoReportFile(nombre));
        for (const char* plantilla : {"CB-X.rpt", "LiqOPG.rpt", "FCC-A.rpt", "RM-.rpt"}) crear(carpeta() + QLatin1String(plantilla));
    }
    void imprimir(QString tc, QString comprobante, QString cuenta = QString()) {
        QString fecha;
        ImprimirPorTipoComprobante(tc, comprobante, cuenta, fecha);
        tcFinal = tc;
    }
    QString filasDelPuesto() {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = '%1'").arg(clavePC()));
    }
    QString tcFinal;
};

struct CasoTipo {
    const char* tc;
    const char* comprobante;
    const char* cuenta;
    const char* tcFinal;     // the caller's variable afterwards
    const char* plantilla;   // the template printed, in the program folder
    const char* seleccion;   // %1: this workstation's key
    bool tablaDeTrabajo;     // whether a builder filled the work table
};

class PorTipoCasos : public PorTipo, public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(PorTipoCasos, ElConstructorDelTipoLlenaLaTablaYSeImprimeSuPlantilla) {
    const CasoTipo& c = GetParam();
    imprimir(QString::fromLatin1(c.tc), QString::fromLatin1(c.comprobante), QString::fromLatin1(c.cuenta));
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    EXPECT_EQ(tcFinal, QString::fromLatin1(c.tcFinal));
    ASSERT_EQ(impresor.impresos.size(), 1u);
    const report::PedidoReporte& p = impresor.impresos[0].pedido;
    EXPECT_EQ(p.Archivo.compare(carpeta() + QLatin1String(c.plantilla), Qt::CaseInsensitive), 0) << p.Archivo.toStdString();
    EXPECT_EQ(p.FormulaSeleccion, QString::fromLatin1(c.seleccion).arg(clavePC()));
    EXPECT_EQ(impresor.Miembros(true).last(), QStringLiteral("Finalizar"));
    EXPECT_EQ(filasDelPuesto() != QLatin1String("0"), c.tablaDeTrabajo);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, PorTipoCasos,
    ::testing::Values(
        // A delivery note: trimmed, built (the caller's variable ends padded),
        // printed with its type trimmed: report key "RM-R", padded selection.
        CasoTipo{" RM ", "000100000012R", "", "RM  ", "RM-R.rpt",
                 " {V_MV_CPTE.TC} = 'RM  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012R' AND "
                 "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%1'",
                 true},
        CasoTipo{"FC", "000100000101A", "", "FC  ", "Comprobante.rpt",
                 " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000101A' AND "
                 "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%1'",
                 true},
        // A receipt in lower case is a receipt.
        CasoTipo{"cb", "000100000001X", "", "cb", "CB-X.rpt",
                 " {AUX_MV_CPTE.TC} = 'cb  ' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND "
                 "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = '%1'",
                 true},
        // A payment order prints with the key "LiqOPG".
        CasoTipo{"PG", "000100000001X", "", "PG", "LiqOPG.rpt",
                 "{AUX_MV_CPTE.TC} = 'PG  ' AND {AUX_MV_CPTE.USUARIO} = '%1' AND  "
                 "{AUX_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
                 true},
        // A purchase invoice fills nothing and selects its account, trimmed and quoted.
        CasoTipo{"FCC", "000300001001A", " 2110001 ", "FCC", "FCC-A.rpt",
                 "({C_MV_CPTE.CUENTA}= '2110001') AND {C_MV_CPTE.IDCOMPROBANTE} = '000300001001A' AND "
                 "{C_MV_CPTE.TC} = 'FCC'",
                 false},
        CasoTipo{"FCC", "000300001001A", "O'Neil", "FCC", "FCC-A.rpt",
                 "({C_MV_CPTE.CUENTA}= 'O''Neil') AND {C_MV_CPTE.IDCOMPROBANTE} = '000300001001A' AND "
                 "{C_MV_CPTE.TC} = 'FCC'",
                 false}));

TEST_F(PorTipo, ElRemitoLlevaLosDatosDeSuUnidadDeNegocio) {
    exec(QStringLiteral("UPDATE v_ta_unidadNegocio SET razon_social = 'Casa Central S.R.L.' WHERE codigo = '   1'"));
    imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    ASSERT_FALSE(impresor.llamadas.empty());
    EXPECT_EQ(impresor.llamadas.front().argumentos.value(0), QStringLiteral("NombreEmpresa = 'Casa Central S.R.L.'"));
}

TEST_F(PorTipo, LasFormulasDelReciboSiguenALasDeLaEmpresa) {
    imprimir(QStringLiteral("CB"), QStringLiteral("000100000001X"));
    ASSERT_EQ(impresor.llamadas.front().miembro, QStringLiteral("AsignarFormulas"));
    const QStringList formulas = impresor.llamadas.front().argumentos.mid(0, impresor.llamadas.front().argumentos.size() - 1);
    ASSERT_EQ(formulas.size(), 7 + 12 + 1);  // company and tax, the receipt's twelve, the empty last element
    EXPECT_TRUE(formulas[6].startsWith(QStringLiteral("CUIT= ")));
    EXPECT_TRUE(formulas[7].startsWith(QStringLiteral("Prm_ImporteCpte = "))) << formulas[7].toStdString();
    EXPECT_TRUE(formulas[18].startsWith(QStringLiteral("TOTAL ="))) << formulas[18].toStdString();
    EXPECT_EQ(formulas.last(), QString());
}

// A step of the builder that fails is passed over: the document prints
// without what it would have written.
TEST_F(PorTipo, SinCarpetaTemporalElRemitoSeImprimeSinLaImagenQR) {
    frametest::ScopedEnv sinCarpeta{"TMPDIR", QFile::encodeName(programa.filePath(QStringLiteral("no/hay")))};
    imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(QR_AFIP) || length(QR_AFIP) || '/' || typeof(IMG_AFIP) || "
                                    "length(IMG_AFIP) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '000100000012R'")),
              QStringLiteral("blob0/blob0"));
}

TEST_F(PorTipo, UnaLecturaFallidaSeSaltaYElRemitoSeImprime) {
    // The builder cannot read the observations (the database layer says so in its own box).
    exec(QStringLiteral("DROP TABLE V_MV_CPTE_Observ"));
    op.defaultBoxAnswer = ui::vbIgnore;
    imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    ASSERT_FALSE(op.boxes.empty());
    for (const ui::AskedBox& b : op.boxes) EXPECT_TRUE(b.prompt.contains(QStringLiteral("V_MV_CPTE_Observ"))) << b.prompt.toStdString();
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_NE(filasDelPuesto(), QStringLiteral("0"));
}

// A number cut by position that names no document: the builder runs with
// its pieces, finds nothing, and nothing prints.
TEST_F(PorTipo, UnComprobanteQueNoExisteNoSeImprimeYSeAvisa) {
    op.boxAnswers = {ui::vbOK};
    imprimir(QStringLiteral("RM"), QStringLiteral("0001000000"));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("No se encontró el comprobante RM 0001000000: no hay nada que imprimir."));
    EXPECT_TRUE(impresor.llamadas.empty());
    EXPECT_EQ(tcFinal, QStringLiteral("RM  "));
}

TEST_F(PorTipo, UnReciboSinDatosNoSeImprimeYSeAvisa) {
    op.boxAnswers = {ui::vbOK};
    imprimir(QStringLiteral("CB"), QStringLiteral("000999999999X"));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("El comprobante CB 000999999999X no tiene datos para imprimir."));
    EXPECT_TRUE(impresor.llamadas.empty());
}

TEST_F(PorTipo, UnReciboAbandonadoNoSeImprimeYSeAvisa) {
    exec(QStringLiteral("DROP TABLE VE_SALDOAPLICACION"));
    op.boxAnswers = {ui::vbAbort, ui::vbOK};
    imprimir(QStringLiteral("CB"), QStringLiteral("000100000001X"));
    ASSERT_EQ(op.boxes.size(), 2u);
    EXPECT_EQ(op.boxes[1].prompt, QStringLiteral("El comprobante CB 000100000001X no se imprime: la preparación de sus "
                                                 "datos de impresión se interrumpió."));
    EXPECT_TRUE(impresor.llamadas.empty());
}

}  // namespace
