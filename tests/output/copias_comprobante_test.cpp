// The document print's second half with the recording printer: destination
// and printer, the copies with their templates and captions, the special
// destinations, one named template, and the error rule.
#include "output/imprimir_comprobante.h"
#include "tests/output/salida_fixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <unistd.h>

namespace {

class CopiasTest : public SalidaTest {
protected:
    void SetUp() override {
        SalidaTest::SetUp();
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('CONDIVAEMPRESA', '1', 'DATOS')"));
        for (const char* n : {"A.rpt", "B.rpt", "C.rpt", "D.rpt", "RM-R.rpt"}) crear(carpeta() + QLatin1String(n));
    }
    // The delivery notes' settings: printer, copies and default destination.
    void configurar(const char* destinoDefault, int copias = 1) {
        exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) "
                            "VALUES ('RM', 'R', ' HP Laser | LPT1 ', %1, '%2')")
                 .arg(copias)
                 .arg(QString::fromLatin1(destinoDefault)));
    }
    void plantillas(const char* a1, const char* a2, const char* a3, const char* a4) {
        exec(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) "
                            "VALUES ('RM-R', '%1', '%2', '%3', '%4')")
                 .arg(QLatin1String(a1), QLatin1String(a2), QLatin1String(a3), QLatin1String(a4)));
    }
    int imprimir(int destino = 0, const QString& tc = QStringLiteral("RM"), QString formulario = QString()) {
        QStringList orden{QString()}, extra{QString()};
        QString seleccion, fecha;
        int todos = 0, contable = 0, una = 0;
        ImprimirComprobante(tc, QStringLiteral("000100000012R"), QStringLiteral("0"), tc, orden, seleccion, extra,
                            destino, todos, fecha, formulario, contable, una);
        return destino;
    }
    // Template file name and caption of each report printed.
    QStringList impresos() const {
        QStringList r;
        for (const report::ReporteImpreso& i : impresor.impresos)
            r << QFileInfo(i.pedido.Archivo).fileName() + QLatin1Char(' ') + i.pedido.Formulas[3];
        return r;
    }
};

struct CasoDestino {
    int destino;
    const char* destinoDefault;
    int usado;  // the code the caller sees and the report printed with
    const char* impresora;
    const char* puerto;
};

class Destinos : public CopiasTest, public ::testing::WithParamInterface<CasoDestino> {};

TEST_P(Destinos, ElDestinoConfiguradoSoloCuandoSePideYLaImpresoraSoloParaImprimir) {
    const CasoDestino& c = GetParam();
    configurar(c.destinoDefault);
    EXPECT_EQ(imprimir(c.destino), c.usado);
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_EQ(impresor.impresos[0].destino, c.usado);
    EXPECT_EQ(impresor.impresos[0].impresora, QString::fromLatin1(c.impresora));
    EXPECT_EQ(impresor.impresos[0].dispositivo, QString::fromLatin1(c.impresora));
    EXPECT_EQ(impresor.impresos[0].puerto, QString::fromLatin1(c.puerto));
}

INSTANTIATE_TEST_SUITE_P(Casos, Destinos,
                         ::testing::Values(CasoDestino{-1, "Pantalla", 0, "", ""},
                                           CasoDestino{-1, "impresora", 1, "HP Laser", "LPT1"},
                                           CasoDestino{-1, "E-M@ail", 2, "", ""}, CasoDestino{-1, "Ninguno", 0, "", ""},
                                           CasoDestino{-1, "", 0, "", ""}, CasoDestino{-1, "Otra cosa", 0, "", ""},
                                           CasoDestino{0, "Impresora", 0, "", ""},  // no mapping for 0
                                           CasoDestino{2, "Impresora", 2, "", ""}));

TEST_F(CopiasTest, CincoCopiasEnLaImpresoraConSuPlantillaYSuTitulo) {
    configurar("Impresora", 5);
    plantillas("A", "B", "C", "D");
    imprimir(-1);
    EXPECT_EQ(impresos(), (QStringList{"A.rpt Encabezado = 'ORIGINAL'", "B.rpt Encabezado = 'DUPLICADO'",
                                       "C.rpt Encabezado = 'TRIPLICADO'", "D.rpt Encabezado = 'TRIPLICADO'",
                                       "D.rpt Encabezado = 'TRIPLICADO'"}));
}

TEST_F(CopiasTest, EnPantallaUnaPlantillaIgualALaAnteriorNoSeMuestraDeNuevo) {
    configurar("Pantalla", 5);
    plantillas("A", "B", "B", "D");
    imprimir(-1);
    EXPECT_EQ(impresos(), (QStringList{"A.rpt Encabezado = 'ORIGINAL'", "B.rpt Encabezado = 'DUPLICADO'",
                                       "D.rpt Encabezado = 'TRIPLICADO'"}));
}

TEST_F(CopiasTest, UnaPlantillaQueFaltaSeAvisaYLasDemasCopiasSeImprimen) {
    configurar("Pantalla", 3);
    plantillas("A", "B", "C", "D");
    // Neither copy 2's template nor the type's, which the report choice falls back to.
    QFile::remove(carpeta() + QStringLiteral("B.rpt"));
    QFile::remove(carpeta() + QStringLiteral("RM-R.rpt"));
    op.defaultBoxAnswer = ui::vbOK;
    imprimir(-1);
    EXPECT_EQ(impresos(), (QStringList{"A.rpt Encabezado = 'ORIGINAL'", "C.rpt Encabezado = 'TRIPLICADO'"}));
    const auto faltan = std::count_if(op.boxes.begin(), op.boxes.end(), [&](const ui::AskedBox& b) {
        return b.prompt == QStringLiteral("No se encuentra el Formulario ") + carpeta() + QStringLiteral("RM-R.rpt") &&
               b.title == QStringLiteral("Atención") && b.style == ui::vbInformation;
    });
    EXPECT_EQ(faltan, 1);
}

TEST_F(CopiasTest, DestinosQueNoImprimenReporteTerminanLaCorrida) {
    for (const char* destino : {"Selectivo", "Controlador Fiscal:"}) {
        exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        impresor.llamadas.clear();
        configurar(destino, 2);
        imprimir(-1);
        EXPECT_TRUE(impresor.impresos.empty()) << destino;
        EXPECT_EQ(impresor.Miembros(true).last(), QStringLiteral("Finalizar")) << destino;
    }
}

// The fiscal controller's sibling program "KV_BRELCADO" prints what goes
// to the controller as an ordinary document. Run under another name, this
// test runs itself again as a link named KV_BRELCADO.
TEST_F(CopiasTest, ControladorFiscalSoloImprimeEnElProgramaDelControlador) {
    configurar("Controlador Fiscal:", 1);
    imprimir(-1);
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    if (programa.completeBaseName().compare(QLatin1String("KV_BRELCADO"), Qt::CaseInsensitive) == 0) {
        EXPECT_EQ(impresor.impresos.size(), 1u);
        return;
    }
    EXPECT_TRUE(impresor.impresos.empty());
    // The run under the link must see its new name, never start another.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("PLANTA_PRUEBA_KV_BRELCADO")) << programa.absoluteFilePath().toStdString();

    QTemporaryDir carpetaEnlace(programa.absolutePath() + QStringLiteral("/kvXXXXXX"));
    ASSERT_TRUE(carpetaEnlace.isValid());
    const QString enlace = carpetaEnlace.filePath(QStringLiteral("KV_BRELCADO"));
    if (::link(QFile::encodeName(programa.absoluteFilePath()).constData(), QFile::encodeName(enlace).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(programa.absoluteFilePath(), enlace));
    }
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("PLANTA_PRUEBA_KV_BRELCADO"), QStringLiteral("1"));
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(enlace, {QStringLiteral("--gtest_filter=CopiasTest.ControladorFiscalSoloImprimeEnElProgramaDelControlador")});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

// Payment orders print their sub-report "OPGSR" when "ImpresionPagosConSubReporte" says so.
struct CasoPago {
    const char* tc;
    const char* ajuste;  // ImpresionPagosConSubReporte; "" for none
    const char* plantilla;
    const char* subreporte;
};

class SubreportePagos : public CopiasTest, public ::testing::WithParamInterface<CasoPago> {};

TEST_P(SubreportePagos, SegunElAjuste) {
    const CasoPago& c = GetParam();
    crear(carpeta() + QLatin1String(c.plantilla));
    if (*c.ajuste)
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('ImpresionPagosConSubReporte', '%1', 'DATOS')")
                 .arg(QLatin1String(c.ajuste)));
    imprimir(0, QString::fromLatin1(c.tc));
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_EQ(QFileInfo(impresor.impresos[0].pedido.Archivo).fileName(), QLatin1String(c.plantilla));
    EXPECT_EQ(impresor.impresos[0].pedido.SubReportes, (std::array<QString, 3>{QLatin1String(c.subreporte), "", ""}));
}

INSTANTIATE_TEST_SUITE_P(Casos, SubreportePagos,
                         ::testing::Values(CasoPago{"PG", "si", "LiqOPG.rpt", "OPGSR"},
                                           CasoPago{"PG", "", "LiqOPG.rpt", ""},
                                           CasoPago{"OPG", "SI", "OPG-R.rpt", "OPGSR"},
                                           CasoPago{"OPG", "NO", "OPG-R.rpt", ""}));

TEST_F(CopiasTest, UnaComanderaRecibeElPedidoEnLugarDelReporte) {
    exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, DestinoDefault) "
                        "VALUES ('PEBA', 'R', '', 1, 'Comandera : Barra')"));
    crear(carpeta() + QStringLiteral("COMANDA_BAR.rpt"));
    op.boxAnswers = {ui::vbOK};
    imprimir(-1, QStringLiteral("PEBA"));
    EXPECT_TRUE(impresor.impresos.empty());
    ASSERT_EQ(op.boxes.size(), 1u);  // the kitchen printer's own answer: none at this workstation
    EXPECT_TRUE(op.boxes[0].prompt.startsWith(QStringLiteral("No se ha configurado una comandera en este equipo")));
    EXPECT_EQ(impresor.Miembros(true).last(), QStringLiteral("Finalizar"));
}

TEST_F(CopiasTest, UnFormularioNombradoSeImprimeUnaVez) {
    configurar("Pantalla", 3);
    imprimir(0, QStringLiteral("RM"), carpeta() + QStringLiteral("C.rpt"));
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_EQ(impresor.impresos[0].pedido.Archivo, carpeta() + QStringLiteral("C.rpt"));
    EXPECT_EQ(impresor.impresos[0].pedido.Formulas, (std::array<QString, 5>{}));

    // The purchase types print a named template with the same sub-reports as their copies.
    impresor.impresos.clear();
    crear(carpeta() + QStringLiteral("NCCP-R.rpt"));
    imprimir(0, QStringLiteral("NCCP"), carpeta() + QStringLiteral("C.rpt"));
    ASSERT_EQ(impresor.impresos.size(), 1u);
    EXPECT_EQ(impresor.impresos[0].pedido.SubReportes,
              (std::array<QString, 3>{"RP_CPTESER", "", "RP_CpteObs"}));

    impresor.impresos.clear();
    impresor.llamadas.clear();
    op.boxAnswers = {ui::vbOK};
    imprimir(0, QStringLiteral("RM"), carpeta() + QStringLiteral("Falta.rpt"));
    EXPECT_TRUE(impresor.impresos.empty());
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("No se encuentra el Formulario ") + carpeta() + QStringLiteral("Falta.rpt"));
    EXPECT_EQ(impresor.Miembros(true).last(), QStringLiteral("Finalizar"));
}

TEST_F(CopiasTest, LlamadasExactasDeDosCopiasEnLaImpresora) {
    configurar("Impresora", 2);
    plantillas("A", "B", "", "");
    imprimir(-1);
    QStringList llamadas;
    for (const report::LlamadaImpresor& l : impresor.llamadas) {
        QString s = l.miembro;
        if (l.miembro == QLatin1String("ImprimirReporte")) s += QLatin1Char(' ') + QFileInfo(l.argumentos[0]).fileName();
        else if (!l.argumentos.isEmpty() && l.miembro != QLatin1String("AsignarFormulas")) s += QLatin1Char(' ') + l.argumentos.join(QLatin1Char(','));
        llamadas << s + QStringLiteral(" @%1 %2|%3").arg(l.destino).arg(l.impresora, l.puerto);
    }
    EXPECT_EQ(llamadas, (QStringList{"AsignarFormulas @0 |", "DestinoImpresora @0 |", "Destino= 1 @0 |",
                                     // the printer of the type
                                     "Destino @1 |", "DestinoImpresora @1 |", "NombreImpresora= HP Laser @1 |",
                                     "DispositivoImpresora= HP Laser @1 HP Laser|", "PuertoImpresora= LPT1 @1 HP Laser|",
                                     // copy 1: the printer again, the screen test, the print
                                     "Destino @1 HP Laser|LPT1", "DestinoImpresora @1 HP Laser|LPT1",
                                     "NombreImpresora= HP Laser @1 HP Laser|LPT1",
                                     "DispositivoImpresora= HP Laser @1 HP Laser|LPT1",
                                     "PuertoImpresora= LPT1 @1 HP Laser|LPT1", "Destino @1 HP Laser|LPT1",
                                     "DestinoPantalla @1 HP Laser|LPT1", "ImprimirReporte A.rpt @1 HP Laser|LPT1",
                                     // copy 2
                                     "Destino @1 HP Laser|LPT1", "DestinoImpresora @1 HP Laser|LPT1",
                                     "NombreImpresora= HP Laser @1 HP Laser|LPT1",
                                     "DispositivoImpresora= HP Laser @1 HP Laser|LPT1",
                                     "PuertoImpresora= LPT1 @1 HP Laser|LPT1", "Destino @1 HP Laser|LPT1",
                                     "DestinoPantalla @1 HP Laser|LPT1", "ImprimirReporte B.rpt @1 HP Laser|LPT1",
                                     "Finalizar 30 @1 HP Laser|LPT1"}));
}

struct CasoError {
    int respuesta;
    const char* impresos;  // templates printed
    bool finalizada;
};

class ErrorAlImprimir : public CopiasTest, public ::testing::WithParamInterface<CasoError> {};

TEST_P(ErrorAlImprimir, ReintentarRepiteIgnorarSigueYAbortarTermina) {
    configurar("Pantalla", 2);
    plantillas("A", "B", "", "");
    impresor.FallarEn(1);
    op.boxAnswers = {GetParam().respuesta};
    imprimir(-1);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (812) Falla de prueba"));
    EXPECT_TRUE(op.boxes[0].title.contains(QStringLiteral("ImprimirComprobante")));
    QStringList archivos;
    for (const report::ReporteImpreso& i : impresor.impresos) archivos << QFileInfo(i.pedido.Archivo).fileName();
    EXPECT_EQ(archivos.join(QLatin1Char(' ')), QString::fromLatin1(GetParam().impresos));
    EXPECT_EQ(impresor.Miembros(true).contains(QStringLiteral("Finalizar")), GetParam().finalizada);
}

INSTANTIATE_TEST_SUITE_P(Respuestas, ErrorAlImprimir,
                         ::testing::Values(CasoError{ui::vbRetry, "A.rpt B.rpt", true},
                                           CasoError{ui::vbIgnore, "B.rpt", true},
                                           CasoError{ui::vbAbort, "", false}));

}  // namespace
