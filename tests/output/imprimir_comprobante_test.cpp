// The document print's first half with the recording printer: the selection
// formula, sort field and template of each type, the run's formulas (company,
// tax, the caller's, the payment footer), stock and accounting documents and
// the copies of electronic documents.
#include "output/imprimir_comprobante.h"
#include "tests/output/salida_fixture.h"

namespace {

class DocumentoTest : public SalidaTest {
protected:
    void SetUp() override {
        SalidaTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('NOMBRE', 'Frigorífico O''Higgins', 'DATOS'),"
            " ('CONDIVAEMPRESA', '1', 'DATOS'), ('CUIT', '30-1', 'DATOS'), ('LOCALIDAD', 'Rosario', 'DATOS'),"
            " ('CPOSTAL', '2000', 'DATOS'), ('TELEFONO', ' 555 ', 'DATOS'), ('CALLE', 'Ruta 9', 'DATOS');"
            "INSERT INTO TA_CONDIVA (Codigo, Descripcion) VALUES ('1', 'Responsable Inscripto');"));
    }

    struct Resultado {
        QStringList orden{QString()};
        QString seleccion;
        int destino = 0;
        int contable = 0;
    };
    Resultado imprimir(const QString& tc, const QString& id, const QString& clave, int todos = 0,
                       const QString& seleccion = QString(), int destino = 0, int unaCopia = 0,
                       QStringList extra = {QString()}) {
        Resultado r;
        r.seleccion = seleccion;
        r.destino = destino;
        QString fecha, formulario;
        ImprimirComprobante(tc, id, QStringLiteral("0"), clave, r.orden, r.seleccion, extra, r.destino, todos, fecha,
                            formulario, r.contable, unaCopia);
        return r;
    }
    // The run's formulas handed to the report printer (without the option).
    QStringList formulas() const {
        for (const report::LlamadaImpresor& l : impresor.llamadas)
            if (l.miembro == QLatin1String("AsignarFormulas")) return l.argumentos.mid(0, l.argumentos.size() - 1);
        return {};
    }
    void plantillas(std::initializer_list<const char*> nombres) {
        for (const char* n : nombres) crear(carpeta() + QLatin1String(n));
    }
};

struct CasoSeleccion {
    const char* tc;
    const char* comprobante;
    const char* clave;       // report key received
    int todos;
    const char* previa;      // the caller's selection formula
    const char* seleccion;   // %1: this workstation's key
    const char* orden;
    const char* plantilla;   // the template printed
    const char* subreporte;  // first sub-report
};

class Seleccion : public DocumentoTest, public ::testing::WithParamInterface<CasoSeleccion> {};

TEST_P(Seleccion, FormulaOrdenYPlantillaDelTipo) {
    const CasoSeleccion& c = GetParam();
    plantillas({"RM-R.rpt", "OP-X.rpt", "ParteConsumoPE.rpt", "IR-OC.rpt", "COMANDA_BAR.rpt", "RP_MV_3ros.rpt",
                "RP_Liq_Com.rpt", "OPG-X.rpt", "RETIGAN.rpt", "AutOT.rpt", "OT-X.rpt", "OT-X2.rpt", "NCCP-A.rpt"});
    const Resultado r = imprimir(QString::fromLatin1(c.tc), QString::fromLatin1(c.comprobante),
                                 QString::fromLatin1(c.clave), c.todos, QString::fromLatin1(c.previa));
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    const QString esperada = QString::fromLatin1(c.seleccion).arg(clavePC());
    EXPECT_EQ(r.seleccion, esperada);  // the caller sees the final formula
    ASSERT_EQ(impresor.impresos.size(), 1u);
    const report::PedidoReporte& p = impresor.impresos[0].pedido;
    EXPECT_EQ(p.FormulaSeleccion, esperada);
    EXPECT_EQ(p.OrdenCampos, QStringList{QString::fromLatin1(c.orden)});
    EXPECT_EQ(p.Archivo, carpeta() + QLatin1String(c.plantilla));
    EXPECT_EQ(p.SubReportes[0], QString::fromLatin1(c.subreporte));
    EXPECT_EQ(impresor.Miembros(true).last(), QStringLiteral("Finalizar"));
}

const char* const kId = "000100000001X";

INSTANTIATE_TEST_SUITE_P(
    Tipos, Seleccion,
    ::testing::Values(
        CasoSeleccion{"RM", "000100000012R", "RM", 0, "",
                      " {V_MV_CPTE.TC} = 'RM  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012R' AND "
                      "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%1'",
                      "", "RM-R.rpt", ""},
        // Every delivery note of every workstation.
        CasoSeleccion{"RM", "000100000012R", "RM", 1, "", " {V_MV_CPTE.TC} = 'RM  '", "", "RM-R.rpt", ""},
        // A caller's formula is put in parentheses and extended; a quote in the
        // number stays inside its literal.
        CasoSeleccion{"RM", "0001'0000012R", "RM", 0, "{V_MV_CPTE.NUMERO} <> ''",
                      "({V_MV_CPTE.NUMERO} <> '') AND  {V_MV_CPTE.TC} = 'RM  ' AND {V_MV_CPTE.IDCOMPROBANTE} = "
                      "'0001''0000012R' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%1'",
                      "", "RM-R.rpt", ""},
        CasoSeleccion{"OP", kId, "OP", 0, "",
                      " {V_MV_CPTE.TC} = 'OP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' ",
                      "+{V_Mv_CpteInsumos.Id}", "OP-X.rpt", "opSub"},
        CasoSeleccion{"PE", kId, "PE", 0, "", "", "", "ParteConsumoPE.rpt", ""},
        CasoSeleccion{"IR", kId, "IR", 0, "",
                      " {V_MV_STOCK.TC} = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000001X' ", "", "IR-OC.rpt", ""},
        CasoSeleccion{"PEBA", kId, "PEBA", 1, "",
                      "{V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND {V_MV_CPTE.TC} = 'PE'", "", "COMANDA_BAR.rpt", ""},
        CasoSeleccion{"T3", kId, "T3", 0, "x",
                      "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' )", "",
                      "RP_MV_3ros.rpt", ""},
        CasoSeleccion{"LQ", kId, "LQ", 1, "x", "{V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND {V_MV_CPTE.TC} = 'OT'",
                      "", "RP_Liq_Com.rpt", ""},
        // Payment orders discard the caller's formula.
        CasoSeleccion{"OPG", kId, "LiqOPG", 0, "x",
                      "{V_MV_CPTE.TC} = 'OPG ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' and "
                      "{AUX_MV_CPTE.USUARIO} = '%1'",
                      "", "OPG-X.rpt", ""},
        CasoSeleccion{"PG", kId, "RETIGAN", 0, "x", "{V_MV_CPTE.TC} = 'PG  ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000001X'",
                      "", "RETIGAN.rpt", ""},
        CasoSeleccion{"AutOt", kId, "AutOt", 0, "",
                      " {V_MV_CPTE.TC} = 'OT  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND "
                      "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%1'",
                      "+{Aux_Mv_Cpte.ID}", "AutOT.rpt", ""},
        // The key "OT2" prints the "2" variant of the work order's template.
        CasoSeleccion{"OT", kId, "OT2", 1, "", " {V_MV_CPTE.TC} = 'OT  '", "", "OT-X2.rpt", ""},
        CasoSeleccion{"NCCP", "000100000001A", "NCCP", 0, "",
                      "{C_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND {C_MV_CPTE.TC} = 'NCCP'", "", "NCCP-A.rpt",
                      "RP_CPTESER"}));

TEST_F(DocumentoTest, FormulasDeLaEmpresaDelImpuestoYDelLlamador) {
    plantillas({"RM-R.rpt", "RMC-R.rpt", "IR-OC.rpt"});
    imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("RM"), 0, QString(), 0, 0,
             {QStringLiteral("no se lee"), QStringLiteral("Prm_Total = '10'"), QString(), QStringLiteral("Otra = '1'")});
    EXPECT_EQ(formulas(),
              (QStringList{"NombreEmpresa = 'Frigorífico O''Higgins'", "Direccion = 'Ruta 9       '",
                           "Localidad= 'Rosario'", "CodigoPostal= '2000'", "Telefono= 'Telefono:555'",
                           "Condicion IVA= 'IVA:Responsable Inscripto'", "CUIT= 'CUIT:30-1'", "Prm_Total = '10'", "",
                           "Otra = '1'", ""}));

    impresor.llamadas.clear();
    imprimir(QStringLiteral("RMC"), QStringLiteral("000100000012R"), QStringLiteral("RMC"));  // no tax formulas
    EXPECT_EQ(formulas().size(), 5 + 1);
    impresor.llamadas.clear();
    imprimir(QStringLiteral("IR"), QStringLiteral("000100000012R"), QStringLiteral("IR"));  // nothing of the company
    EXPECT_EQ(formulas(), QStringList{QString()});
}

TEST_F(DocumentoTest, UnDocumentoDeStockSinFormulasConSuPlantillaDeTipo) {
    exec(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('STK5', 'Stock', 'STOCK')"));
    plantillas({"STK5.rpt", "STK5-X.rpt"});
    const Resultado r = imprimir(QStringLiteral("STK5"), QString::fromLatin1(kId), QStringLiteral("STK5"), 0, QString(), 0,
                                 0, {QString(), QStringLiteral("Prm = '1'")});
    EXPECT_EQ(formulas(), QStringList{QString()});
    EXPECT_EQ(r.seleccion, QStringLiteral(" {V_MV_STOCK.TC} = 'STK5' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000001X' "));
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_EQ(impresor.impresos[0].pedido.Archivo, carpeta() + QStringLiteral("STK5-X.rpt"));
}

TEST_F(DocumentoTest, UnTipoContableImprimeSoloSusAsientos) {
    exec(QStringLiteral(
        "INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('AJ', 'Ajuste', 'CONTABLE');"
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE, [DEBE-HABER], [NUMERO ASIENTO], "
        "MES_OPERATIVO, PERIODO) VALUES ('AJ', '0001', '00000001', 'X', '1', 10, 'D', 7, 3, 2025);"));
    const Resultado r = imprimir(QStringLiteral("AJ"), QString::fromLatin1(kId), QStringLiteral("AJ"));
    EXPECT_EQ(r.contable, 1);
    const QStringList miembros = impresor.Miembros(true);
    EXPECT_FALSE(miembros.contains(QStringLiteral("AsignarFormulas")));
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_TRUE(impresor.impresos[0].pedido.Archivo.startsWith(QStringLiteral("Asientos")));
    for (const report::LlamadaImpresor& l : impresor.llamadas) {
        if (l.miembro == QLatin1String("Finalizar")) {
            EXPECT_EQ(l.argumentos, QStringList{"10"});
        }
    }
}

// The journal entries print with the cost-centre template when the form
// asked for is "Asientos con Centro de Costo".
TEST_F(DocumentoTest, ElFormularioDeCentroDeCostoEligeSuPlantillaDeAsientos) {
    exec(QStringLiteral(
        "INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('AJ', 'Ajuste', 'CONTABLE');"
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE, [DEBE-HABER], [NUMERO ASIENTO], "
        "MES_OPERATIVO, PERIODO) VALUES ('AJ', '0001', '00000001', 'X', '1', 10, 'D', 7, 3, 2025);"));
    const std::pair<const char*, const char*> casos[] = {{"Asientos con Centro de Costo", "AsientoCCosto"},
                                                         {"ASIENTOS CON CENTRO DE COSTO", "AsientoCCosto"},
                                                         {"", "Asientos"},
                                                         {"Todos", "Asientos"}};
    for (const auto& [pedido, plantilla] : casos) {
        impresor.impresos.clear();
        QStringList orden{QString()}, extra{QString()};
        QString seleccion, fecha, formulario = QString::fromLatin1(pedido);
        int destino = 0, todos = 0, contable = 0, una = 0;
        ImprimirComprobante(QStringLiteral("AJ"), QString::fromLatin1(kId), QStringLiteral("0"), QStringLiteral("AJ"),
                            orden, seleccion, extra, destino, todos, fecha, formulario, contable, una);
        ASSERT_EQ(impresor.impresos.size(), 1u) << pedido;
        EXPECT_EQ(impresor.impresos[0].pedido.Archivo, QLatin1String(plantilla)) << pedido;
    }
}

TEST_F(DocumentoTest, UnDocumentoElectronicoImprimeSusCopiasYUnaCopiaLasLimita) {
    plantillas({"FC-A.rpt"});
    exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('FC', '000100000101A', 0);"
        "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) "
        "VALUES ('FC', 'A', 'Laser', 5, 'Impresora');"
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('COPIAS_EFACTURA', '2', 'DATOS');"));
    imprimir(QStringLiteral("FC"), QStringLiteral("000100000101A"), QStringLiteral("FC"), 0, QString(), -1);
    ASSERT_EQ(impresor.impresos.size(), 2u);
    const report::PedidoReporte& p = impresor.impresos[1].pedido;
    EXPECT_EQ(p.Formulas, (std::array<QString, 5>{"NombreEmpresa='Frigorífico O''Higgins'",
                                                   "Localidad='Ingresos Brutos: '", "Direccion='Inicio de Actividades: '",
                                                   "Encabezado='Ruta 9       '", "CodigoPostal='DUPLICADO' "}));
    impresor.impresos.clear();
    imprimir(QStringLiteral("FC"), QStringLiteral("000100000101A"), QStringLiteral("FC"), 0, QString(), -1, 1);
    EXPECT_EQ(impresor.impresos.size(), 1u);
}

TEST_F(DocumentoTest, PieDePagoDeUnaFacturaPagadaEnEfectivo) {
    plantillas({"FC-A.rpt"});
    exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES ('CAJA', 'Caja', 'EF');"
        "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN) "
        "VALUES ('CBCT', '000200000050X', '0001', '00000101', 'A');"
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE, [DEBE-HABER]) "
        "VALUES ('CBCT', '0002', '00000050', 'X', 'CAJA', 1500, 'D');"));
    imprimir(QStringLiteral("FC"), QStringLiteral("000100000101A"), QStringLiteral("FC"));
    EXPECT_EQ(formulas().value(7), QStringLiteral("PieDePagina = 'Su pago: Caja 1500      '"));

    exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('LEYENDACOMPROBANTES', ' Gracias ', 'DATOS')"));
    impresor.llamadas.clear();
    imprimir(QStringLiteral("FC"), QStringLiteral("000100000101A"), QStringLiteral("FC"));
    EXPECT_EQ(formulas().value(7), QStringLiteral("PieDePagina = 'Su pago: Caja 1500      ") + QString(22, QLatin1Char(' ')) +
                                       QStringLiteral("-> (Gracias)'"));
}

// The terms that restrict the selection to the document and this
// workstation cannot be left out: when one cannot be built, nothing prints,
// whatever the operator answers at the error.
struct CasoTermino {
    const char* nombre;
    const char* tc;
    const char* clave;
    const char* complemento;
    std::vector<int> respuestas;
};

class TerminoImposible : public DocumentoTest, public ::testing::WithParamInterface<CasoTermino> {};

TEST_P(TerminoImposible, NadaSeImprime) {
    const CasoTermino& c = GetParam();
    plantillas({"RM-R.rpt", "CB-X.rpt", "LiqOPG.rpt", "AutOT.rpt"});
    op.boxAnswers.assign(c.respuestas.begin(), c.respuestas.end());
    QStringList orden{QString()}, extra{QString()};
    QString seleccion, fecha, formulario;
    int destino = 0, todos = 0, contable = 0, una = 0;
    ImprimirComprobante(QString::fromLatin1(c.tc), QString::fromLatin1(kId), QString::fromLatin1(c.complemento),
                        QString::fromLatin1(c.clave), orden, seleccion, extra, destino, todos, fecha, formulario,
                        contable, una);
    ASSERT_EQ(op.boxes.size(), c.respuestas.size());
    for (const ui::AskedBox& b : op.boxes) EXPECT_TRUE(b.title.contains(QStringLiteral("ImprimirComprobante")));
    EXPECT_TRUE(impresor.llamadas.empty()) << impresor.Miembros(true).join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Complementos, TerminoImposible,
    ::testing::Values(CasoTermino{"OrIgnorado", "RM", "RM", "0 OR 1=1", {ui::vbIgnore}},
                      CasoTermino{"DecimalReintentadoEIgnorado", "RM", "RM", "1.5", {ui::vbRetry, ui::vbIgnore}},
                      CasoTermino{"DesbordeAbortado", "RM", "RM", "99999999999999999999", {ui::vbAbort}},
                      CasoTermino{"ReciboIgnorado", "CB", "CB", "0 OR 1=1", {ui::vbIgnore}},
                      CasoTermino{"PagoIgnorado", "PG", "LiqOPG", "x", {ui::vbIgnore}},
                      CasoTermino{"AutorizacionIgnorada", "AutOt", "AutOt", "0 OR 1=1", {ui::vbIgnore}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
