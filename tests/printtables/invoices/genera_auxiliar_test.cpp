// The invoice print-table builder on SQLite: which documents a call prints,
// keeping or clearing the workstation's rows, the header and footer rows and
// the texts stamped into every row, the workstation key, the per-document
// values and the error rule.
#include "printtables/invoices/clave_equipo.h"
#include "printtables/invoices/seleccion_comprobantes.h"
#include "printtables/invoices/valores_documento.h"
#include "tests/printtables/invoices/impresion_fixture.h"

#include "db/db_dll.h"

namespace {

using imptest::ImpresionTest;

const QString kDocumentos = QStringLiteral("TC || '/' || IDCOMPROBANTE || '/' || IDCOMPLEMENTO");

// ---- selection -----------------------------------------------------------------

struct Seleccion {
    const char* nombre;
    const char* tc;
    const char* desde;  // 13-character number, split into its three parts
    const char* complementoDesde;
    const char* hasta;
    const char* complementoHasta;
    const char* ids;
    const char* lista;
    const char* impresos;  // header rows' documents, sorted
    const char* tcFinal;   // TC after the call
};

class SeleccionTest : public ImpresionTest, public ::testing::WithParamInterface<Seleccion> {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        Documento(QStringLiteral("FC"), QStringLiteral("000100000001A"));  // ID 1
        Documento(QStringLiteral("FC"), QStringLiteral("000100000002A"));  // ID 2
        Documento(QStringLiteral("FC"), QStringLiteral("000100000003A"));  // ID 3
        Documento(QStringLiteral("FC"), QStringLiteral("000100000003A"), QStringLiteral("100"), QStringLiteral("'1'"),
                  QStringLiteral("1"));                                    // ID 4
        Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"));  // ID 5
        Documento(QStringLiteral("NC"), QStringLiteral("000100000007B"));  // ID 6
    }
};

TEST_P(SeleccionTest, PrintsTheChosenDocuments) {
    const Seleccion& c = GetParam();
    const QString desde = QString::fromLatin1(c.desde), hasta = QString::fromLatin1(c.hasta);
    QString tc = QString::fromLatin1(c.tc);
    // A selection that finds no document has nothing to print.
    EXPECT_EQ(GeneraAuxiliarComprobantes(tc, desde.mid(0, 4), desde.mid(4, 8), desde.mid(12, 1),
                                         QString::fromLatin1(c.complementoDesde), 3, hasta.mid(0, 4), hasta.mid(4, 8),
                                         hasta.mid(12, 1), QString::fromLatin1(c.complementoHasta),
                                         QString::fromLatin1(c.ids), QString::fromLatin1(c.lista), QString()),
              *c.impresos ? ResultadoComprobantes::Listo : ResultadoComprobantes::SinComprobantes);
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT group_concat(d, ' ') FROM (SELECT %1 AS d FROM AUX_MV_CPTE "
                                        "WHERE TIPO = '' ORDER BY TC, IDCOMPROBANTE, IDCOMPLEMENTO)")
                             .arg(kDocumentos)),
              QString::fromLatin1(c.impresos));
    EXPECT_EQ(tc, QString::fromLatin1(c.tcFinal));
}

INSTANTIATE_TEST_SUITE_P(
    Reglas, SeleccionTest,
    ::testing::Values(
        Seleccion{"UnComprobante", "FC", "000100000002A", "0", "", "", "", "", "FC  /000100000002A/0", "FC  "},
        Seleccion{"TipoEnMinusculas", "fc", "000100000002A", "0", "", "", "", "", "fc  /000100000002A/0", "fc  "},
        Seleccion{"Rango", "FC", "000100000001A", "0", "000100000003A", "0", "", "",
                  "FC  /000100000001A/0 FC  /000100000002A/0 FC  /000100000003A/0", "FC  "},
        Seleccion{"RangoConComplemento", "FC", "000100000002A", "0", "000100000003A", "1", "", "",
                  "FC  /000100000002A/0 FC  /000100000003A/0 FC  /000100000003A/1", "FC  "},
        Seleccion{"TodoElTipo", "FC", "", "1", "", "", "", "", "FC  /000100000003A/1", "FC  "},
        Seleccion{"ListaDeNumeros", "FC", "", "0", "", "", "", "000100000001A, 000100000003A,",
                  "FC  /000100000001A/0 FC  /000100000003A/0 FC  /000100000003A/1", "FC  "},
        Seleccion{"ListaConApostrofe", "FC", "", "0", "", "", "", "0001'A", "", "FC  "},
        Seleccion{"Ids", "FC", "", "0", "", "", "2, 5", "", "FC  /000100000002A/0", "FC  "},
        Seleccion{"IdQueNoEsNumero", "FC", "", "0", "", "", "2,x'y", "", "FC  /000100000002A/0", "FC  "},
        Seleccion{"TodoUnId", "todo", "", "0", "", "", "5", "", "RM  /000100000012R/0", "RM  "},
        Seleccion{"TodoVariosIds", "Todo", "", "0", "", "", "2,5,6", "",
                  "FC  /000100000002A/0 NC  /000100000007B/0 RM  /000100000012R/0", "FC  "},
        Seleccion{"Ninguno", "ND", "000100000002A", "0", "", "", "", "", "", "ND  "}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ImpresionTest, AccumulateKeepsEarlierRowsAndOtherWorkstationsAreUntouched) {
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    Documento(QStringLiteral("RM"), QStringLiteral("000100000013R"));
    tmp.exec(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO) "
                            "VALUES ('Caja2|luis', 'RM', '000100000012R', 0, '3')"));
    const QString mias = QStringLiteral("USUARIO = 'Caja1|ana' AND TIPO = ''");

    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000013R"), true));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"), true));
    EXPECT_EQ(Filas(QStringLiteral("IDCOMPROBANTE"), mias),
              QStringLiteral("000100000012R|000100000013R|000100000012R"));

    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000013R")));
    EXPECT_EQ(Filas(QStringLiteral("IDCOMPROBANTE"), mias), QStringLiteral("000100000013R"));
    EXPECT_EQ(Filas(QStringLiteral("USUARIO"), QStringLiteral("USUARIO <> 'Caja1|ana'")), QStringLiteral("Caja2|luis"));
}

TEST_F(ImpresionTest, EmptySelectionStillClearsTheWorkstationsRows) {
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
    QString tc = QStringLiteral("RM");
    EXPECT_EQ(GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000099"), QStringLiteral("R"),
                                         QStringLiteral("0"), 3, QString(), QString(), QString(), QString(), QString(),
                                         QString(), QString()),
              ResultadoComprobantes::SinComprobantes);
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE")), QStringLiteral("0"));
}

// ---- header, footer and the stamped texts ---------------------------------------

TEST_F(ImpresionTest, HeaderAndFooterDocumentEndToEnd) {
    frame::setEquipoPrueba(QStringLiteral("Caja 1"), QStringLiteral("o'brien"));
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("1500.5"), QStringLiteral("'1'"),
              QStringLiteral("0"), QStringLiteral("'   1'"));
    Observacion(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("EN"),
                QStringLiteral("Entregar a D'Angelo, 9 de Julio 12"));
    Observacion(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("EN"), QStringLiteral("otra"));
    Observacion(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("PP"), QStringLiteral("Gracias"));
    tmp.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux) "
                            "VALUES ('FORMADEPAGO_UN_1', '', '  Contado  ')"));

    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
        EXPECT_EQ(Filas(QStringLiteral("USUARIO || '/' || TC || '/' || IDCOMPROBANTE || '/' || IDCOMPLEMENTO || '/' || "
                                       "TIPO")),
                  QStringLiteral("Caja 1|o'brien/RM  /000100000012R/0/|Caja 1|o'brien/RM  /000100000012R/0/"));
        EXPECT_EQ(Filas(QStringLiteral("Encabezado")),
                  QStringLiteral("Entregar a D'Angelo, 9 de Julio 12|Entregar a D'Angelo, 9 de Julio 12"));
        EXPECT_EQ(Filas(QStringLiteral("IFNULL(PieDePagina, 'NULL')")), QStringLiteral("NULL|Gracias"));
        EXPECT_EQ(Filas(QStringLiteral("IMPORTEENLETRAS")),
                  QStringLiteral(" mil quinientos Pesos con 50/100| mil quinientos Pesos con 50/100"));
        EXPECT_EQ(Filas(QStringLiteral("length(FormaDePago) || ':' || rtrim(FormaDePago)")),
                  QStringLiteral("250:Contado|250:Contado"));
    }
    EXPECT_EQ(Log(), QString());
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
}

TEST_F(ImpresionTest, DocumentWithoutObservationsGetsTheFullStopAndNoFooter) {
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("0"));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
    EXPECT_EQ(Filas(QStringLiteral("Encabezado || '/' || IFNULL(PieDePagina, 'NULL') || '/' || "
                                   "IFNULL(FormaDePago, 'NULL') || '/' || IMPORTEENLETRAS")),
              QStringLiteral("./NULL/NULL/ cero Pesos con 00/100"));
}

// A task the document does not carry prints the title of its (empty) daily
// log and nothing else.
TEST_F(ImpresionTest, TaskPrintWritesNoHeaderOrFooter) {
    Documento(QStringLiteral("OT"), QStringLiteral("000100000001X"));
    Observacion(QStringLiteral("OT"), QStringLiteral("000100000001X"), QStringLiteral("EN"), QStringLiteral("x"));
    Observacion(QStringLiteral("OT"), QStringLiteral("000100000001X"), QStringLiteral("PP"), QStringLiteral("y"));
    QString tc = QStringLiteral("OT");
    EXPECT_EQ(GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("X"),
                                         QStringLiteral("0"), 3, QString(), QString(), QString(), QString(), QString(),
                                         QString(), QStringLiteral("T1")),
              ResultadoComprobantes::Listo);
    EXPECT_EQ(Filas(QStringLiteral("TIPO")), QStringLiteral("3|M|3"));
}

// ---- workstation key -----------------------------------------------------------

struct Clave {
    const char* nombre;
    QString pc;
    QString usuario;
    QString clave;
};

class ClaveTest : public ImpresionTest, public ::testing::WithParamInterface<Clave> {};

TEST_P(ClaveTest, RowsOfTheKeyAreWrittenAndClearedByTheNextPrint) {
    const Clave& c = GetParam();
    EXPECT_EQ(ClaveImpresion(c.pc, c.usuario), c.clave);
    frame::setEquipoPrueba(c.pc, c.usuario);
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    Observacion(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("EN"), QStringLiteral("x"));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
    ASSERT_TRUE(Imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R")));
    EXPECT_EQ(Filas(QStringLiteral("USUARIO || '/' || Encabezado")), c.clave + QStringLiteral("/x"));
}

INSTANTIATE_TEST_SUITE_P(
    Formas, ClaveTest,
    ::testing::Values(Clave{"Simple", "Caja1", "ana", "Caja1|ana"},
                      Clave{"Blancos", "  Caja 1 ", " ana  ", "Caja 1 | ana"},
                      Clave{"Apostrofe", "Caja1", "o'brien", "Caja1|o'brien"},
                      Clave{"Larga", QString(40, QLatin1Char('P')), QString(30, QLatin1Char('u')),
                            QString(40, QLatin1Char('P')) + QLatin1Char('|') + QString(30, QLatin1Char('u'))},
                      Clave{"MuyLarga", QString(200, QLatin1Char('P')), QString(100, QLatin1Char('u')),
                            QString(200, QLatin1Char('P')) + QLatin1Char('|') + QString(100, QLatin1Char('u'))}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ---- per-document values ----------------------------------------------------------

TEST_F(ImpresionTest, ForeignCurrencyIsDecidedByTheCodesValue) {
    tmp.exec(QStringLiteral("INSERT INTO ta_monedas (Codigo, Descripcion) VALUES ('2', 'Dolares'), ('01', 'Uno')"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000001A"), QStringLiteral("10.25"), QStringLiteral("'2'"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000002A"), QStringLiteral("10.25"), QStringLiteral("'01'"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000003A"), QStringLiteral("10.25"), QStringLiteral("'1   '"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000004A"), QStringLiteral("10.25"), QStringLiteral("NULL"));
    QString tc = QStringLiteral("FC");
    ASSERT_EQ(GeneraAuxiliarComprobantes(tc, QString(), QString(), QString(), QStringLiteral("0"), 3, QString(),
                                         QString(), QString(), QString(), QString(), QString(), QString()),
              ResultadoComprobantes::Listo);
    EXPECT_EQ(Filas(QStringLiteral("IMPORTEENLETRAS")),
              QStringLiteral(" diez Dolares con 25/100| diez Pesos con 25/100| diez Pesos con 25/100|"
                             " diez Pesos con 25/100"));
}

TEST_F(ImpresionTest, FailedReadNeverShowsThePreviousDocumentsWords) {
    tmp.exec(QStringLiteral("INSERT INTO ta_monedas (Codigo, Descripcion) VALUES ('2', 'Dolares')"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000001A"), QStringLiteral("10"), QStringLiteral("'2'"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000002A"), QStringLiteral("NULL"), QStringLiteral("'2'"));
    QString tc = QStringLiteral("FC");
    // The failed step is logged; the documents still print.
    EXPECT_EQ(GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000001"), QStringLiteral("A"),
                                         QStringLiteral("0"), 3, QStringLiteral("0001"), QStringLiteral("00000002"),
                                         QStringLiteral("A"), QStringLiteral("0"), QString(), QString(), QString()),
              ResultadoComprobantes::Listo);
    EXPECT_EQ(Filas(QStringLiteral("IDCOMPROBANTE || ':' || IMPORTEENLETRAS")),
              QStringLiteral("000100000001A: diez Dolares con 00/100|000100000002A: "));
    EXPECT_TRUE(Log().contains(QStringLiteral("GeneraAuxiliarComprobantes"))) << Log().toStdString();
}

TEST_F(ImpresionTest, BlankOrNullComplementIsZero) {
    const QString id = Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("1"),
                                 QStringLiteral("'1'"), QStringLiteral("NULL"));
    QString tc = QStringLiteral("Todo");
    ASSERT_EQ(GeneraAuxiliarComprobantes(tc, QString(), QString(), QString(), QString(), 3, QString(), QString(),
                                         QString(), QString(), id, QString(), QString()),
              ResultadoComprobantes::Listo);
    EXPECT_EQ(Filas(kDocumentos + QStringLiteral(" || '/' || IMPORTEENLETRAS")),
              QStringLiteral("RM  /000100000012R/0/ un Pesos con 00/100"));
}

TEST_F(ImpresionTest, DocumentValuesForTheRowSteps) {
    Documento(QStringLiteral("FC"), QStringLiteral("000100000001A"));
    Documento(QStringLiteral("FC"), QStringLiteral("000100000002A"));
    tmp.exec(QStringLiteral("UPDATE V_MV_CPTE SET CodCpteAfip = CASE ID WHEN 1 THEN ' 206' ELSE '204' END"));
    tmp.exec(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) "
                            "VALUES ('FC', '000100000001A', '75112233445566'), ('NC', '000100000002A', '1')"));
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE ORDER BY ID");
    gDB().AbrirRecordset(sql, rs);
    ImpresionComprobantes imp;
    imp.TC = QStringLiteral("FC  ");
    imp.Documento = &rs;
    LeerValoresDocumento(imp, false);
    EXPECT_EQ(imp.CAE, QStringLiteral("75112233445566"));
    EXPECT_TRUE(imp.EsFCE);
    EXPECT_EQ(imp.IdComprobante(), QStringLiteral("000100000001A"));
    EXPECT_EQ(imp.FiltroComprobante,
              QStringLiteral(" WHERE TC = 'FC  ' AND IDCOMPROBANTE = '000100000001A' AND IDCOMPLEMENTO = 0"));
    rs.MoveNext();
    imp.ReiniciarDocumento();
    imp.Documento = &rs;
    LeerValoresDocumento(imp, false);
    EXPECT_EQ(imp.CAE, QString());
    EXPECT_FALSE(imp.EsFCE);
    EXPECT_TRUE(imp.Completo());
}

// ---- logo position ------------------------------------------------------------------

struct Logo {
    const char* tc;
    bool todo;
    const char* configuracion;  // rows "CLAVE=VALOR;..."
    const char* posicion;
};

class LogoTest : public ImpresionTest, public ::testing::WithParamInterface<Logo> {};

TEST_P(LogoTest, PositionByType) {
    for (const QString& par : QString::fromLatin1(GetParam().configuracion).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList kv = par.split(QLatin1Char('='));
        tmp.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')").arg(kv[0], kv[1]));
    }
    EXPECT_EQ(PosicionLogo(QString::fromLatin1(GetParam().tc), GetParam().todo), QString::fromLatin1(GetParam().posicion));
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, LogoTest,
    ::testing::Values(Logo{"FC", false, "PRINTLOGO_FC_NC_ND= si ;FORMULARIOS_LOGO_IZQUIERDA=SI", "IZ"},
                      Logo{"FCE ", false, "PRINTLOGO_FC_NC_ND=SI", "CE"},
                      Logo{"NCFP", false, "PRINTLOGO_PROFORMA=SI;PRINTLOGO_FC_NC_ND=NO", "CE"},
                      Logo{"ND", false, "PRINTLOGO_PROFORMA=SI", "NO"},
                      Logo{"RM", false, "PRINTLOGO_OTROS=SI", "CE"},
                      Logo{"RM", true, "PRINTLOGO_OTROS=SI", "NO"},
                      Logo{"FP", true, "PRINTLOGO_PROFORMA=SI", "CE"},
                      Logo{"OT", false, "", "NO"}));

// ---- error rule ---------------------------------------------------------------------

TEST_F(ImpresionTest, FailingInsertIsLoggedAndTheLaterRowsAreStillWritten) {
    Documento(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    Documento(QStringLiteral("RM"), QStringLiteral("000100000013R"));
    for (const char* id : {"000100000012R", "000100000013R"}) {
        const QString n = QString::fromLatin1(id).mid(10, 2);
        Observacion(QStringLiteral("RM"), QString::fromLatin1(id), QStringLiteral("EN"), QStringLiteral("cabeza ") + n);
        Observacion(QStringLiteral("RM"), QString::fromLatin1(id), QStringLiteral("PP"), QStringLiteral("pie ") + n);
    }
    tmp.exec(QStringLiteral("CREATE TRIGGER rechaza_encabezado BEFORE INSERT ON AUX_MV_CPTE "
                            "WHEN NEW.IDCOMPROBANTE = '000100000012R' AND NEW.Encabezado IS NOT NULL "
                            "BEGIN SELECT RAISE(ABORT, 'encabezado rechazado'); END"));
    QString tc = QStringLiteral("RM");
    EXPECT_EQ(GeneraAuxiliarComprobantes(tc, QString(), QString(), QString(), QStringLiteral("0"), 3, QString(),
                                         QString(), QString(), QString(), QString(),
                                         QStringLiteral("000100000012R,000100000013R"), QString()),
              ResultadoComprobantes::Listo);
    EXPECT_EQ(Filas(QStringLiteral("IDCOMPROBANTE || ':' || Encabezado || ':' || IFNULL(PieDePagina, '')")),
              QStringLiteral("000100000012R:cabeza 12:pie 12|000100000013R:cabeza 13:|000100000013R:cabeza 13:pie 13"));
    const QString log = Log();
    EXPECT_EQ(log.count(QStringLiteral("Rutina: - GeneraAuxiliarComprobantes")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("encabezado rechazado"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[InsertaEncabezado]"))) << log.toStdString();
    EXPECT_TRUE(op.boxes.empty());
}

}  // namespace

namespace {

// The demo installation's delivery notes print from its own rows.
TEST(DemoComprobantes, DeliveryNoteOfTheDemoPrints) {
    QTemporaryDir logs;
    frametest::ScopedEnv temp{"TEMP", logs.path().toUtf8()};
    frametest::ScopedEnv tmpVar{"TMP", logs.path().toUtf8()};
    support::TempDatabase demo(true);
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    frametest::Abrir(gDB(), demo.server(), demo.database());
    frame::setEquipoPrueba(QStringLiteral("Caja1"), QStringLiteral("ana"));
    QString tc = QStringLiteral("RM");
    const bool completo = GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000012"),
                                                     QStringLiteral("R"), QStringLiteral("0"), 3, QString(), QString(),
                                                     QString(), QString(), QString(), QString(), QString()) ==
                          ResultadoComprobantes::Listo;
    frame::setEquipoPrueba(QString(), QString());
    frametest::Cerrar(gDB());
    EXPECT_TRUE(completo);
    EXPECT_EQ(demo.scalar(QStringLiteral("SELECT group_concat(Encabezado || '/' || IFNULL(PieDePagina, '') || '/' || "
                                         "IMPORTEENLETRAS || '/' || rtrim(FormaDePago), '|') FROM AUX_MV_CPTE "
                                         "WHERE TIPO = ''")),
              QStringLiteral("Entregar en calle 9 de Julio 1234 - Sr. D'Angelo//"
                             " un millón doscientos cincuenta mil Pesos con 50/100/"
                             "Contado o transferencia bancaria a 7 dias|"
                             "Entregar en calle 9 de Julio 1234 - Sr. D'Angelo/"
                             "Mercaderia transportada en camion refrigerado/"
                             " un millón doscientos cincuenta mil Pesos con 50/100/"
                             "Contado o transferencia bancaria a 7 dias"));
}

}  // namespace
