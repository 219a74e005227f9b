// Printing by type on the demo documents under real conditions, through the
// Qt report printer (PDF where there is no display): a row the database
// rejects, a caller's formula with an OR, a database another program keeps
// locked.
#include "db/db_dll.h"
#include "output/imprimir_comprobante.h"
#include "output/imprimir_por_tipo.h"
#include "platform/report/impresor_qt.h"
#include "printtables/invoices/genera_auxiliar_comprobantes.h"
#include "schema/schema.h"
#include "tests/output/salida_fixture.h"
#include "tests/support/falla_base.h"
#include "tests/support/pdf_text.h"

#include <QElapsedTimer>

namespace {

class Condiciones : public SalidaTest {
protected:
    Condiciones() { conDemo_ = true; }
    void SetUp() override {
        SalidaTest::SetUp();
        for (const QString& nombre : schema::demoReportFiles()) crear(carpeta() + nombre, schema::demoReportFile(nombre));
        // The demo's receipt prints with the generic template.
        crear(carpeta() + QStringLiteral("CB-X.rpt"), schema::demoReportFile(QStringLiteral("Comprobante.rpt")));
        report::InstalarImpresor(&qt);
        qt.setCarpetaAplicacion(carpeta());
    }
    void imprimir(QString tc, QString comprobante) {
        QString cuenta, fecha;
        ImprimirPorTipoComprobante(tc, comprobante, cuenta, fecha);
    }
    QString filasDelPuesto() {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = '%1'").arg(clavePC()));
    }
    // Lock time-outs the error log records.
    int tiemposAgotados() const {
        QFile log(QDir(programa.path()).filePath(QStringLiteral("QSERR.LOG")));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        return int(log.readAll().count("Lock request time out period exceeded."));
    }
    // The PDFs the screen destination wrote (no display in tests).
    QStringList pdfs() const {
        return QDir(qt.CarpetaVistaPrevia()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    report::ImpresorQt qt;
};

// One item row the database rejects: the operator is told once, after the
// rows are committed, and the invoice prints with its other rows.
TEST_F(Condiciones, UnRenglonRechazadoSeAvisaYLaFacturaSeImprimeConLosDemas) {
    exec(QStringLiteral("CREATE TRIGGER rechaza_item BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.TIPO = 'IN' "
                        "AND NEW.COLUMNA1 = 'IMPV' BEGIN SELECT RAISE(ABORT, 'articulo rechazado'); END"));
    op.boxAnswers = {ui::vbOK};
    imprimir(QStringLiteral("FC"), QStringLiteral("000100000103B"));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_TRUE(op.boxes[0].prompt.contains(QStringLiteral("articulo rechazado"))) << op.boxes[0].prompt.toStdString();
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
    ASSERT_EQ(pdfs().size(), 1);
    const QString texto = support::PdfText(qt.UltimaSalida().archivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Bife angosto envasado"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Envase al vacio importado"))) << texto.toStdString();
}

// A caller's formula with an OR keeps its meaning when the document's and
// the workstation's terms join it: only this workstation's rows print.
TEST_F(Condiciones, UnaFormulaConOrDelLlamadorSoloTomaLasFilasDeEstePuesto) {
    QString tc = QStringLiteral("RM");
    ASSERT_EQ(GeneraAuxiliarComprobantes(tc, QStringLiteral("0001"), QStringLiteral("00000012"), QStringLiteral("R"),
                                         QStringLiteral("0"), 3, QString(), QString(), QString(), QString(), QString(),
                                         QString(), QString()),
              ResultadoComprobantes::Listo);
    exec(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, COLUMNA1, COLUMNA2) "
                        "VALUES ('OTRA|Operador Dos', 'RM  ', '000100000012R', 0, 'IN', 'XXXX', 'OTRO PUESTO')"));
    QStringList orden{QString()}, extra{QString()};
    QString seleccion = QStringLiteral("{V_MV_CPTE.TC}='RM  ' OR {V_MV_CPTE.TC}='ZZ'");
    QString fecha, formulario;
    int destino = 0, todos = 0, contable = 0, una = 0;
    ImprimirComprobante(QStringLiteral("RM"), QStringLiteral("000100000012R"), QStringLiteral("0"), QStringLiteral("RM"),
                        orden, seleccion, extra, destino, todos, fecha, formulario, contable, una);
    EXPECT_TRUE(seleccion.startsWith(QStringLiteral("({V_MV_CPTE.TC}='RM  ' OR {V_MV_CPTE.TC}='ZZ') AND ")))
        << seleccion.toStdString();
    const QStringList lineas = qt.UltimaSalida().documento.lineas();
    EXPECT_FALSE(lineas.filter(QStringLiteral("OTRO PUESTO")).size()) << lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineas.filter(QStringLiteral("Entregar en calle 9 de Julio 1234")).size())
        << lineas.join(QLatin1Char('\n')).toStdString();
}

// The database's disk refuses the writes of a delivery note's work rows: the
// print is refused with one message naming the database file, no work row
// stays and nothing is printed. Once the operator has the program back and
// the disk takes writes again, the same note prints.
TEST_F(Condiciones, UnaEscrituraQueElDiscoRechazaNoImprimeYSeAvisaUnaVez) {
    op.boxAnswers = {ui::vbOK};
    {
        support::FallaDeBase falla(support::FallaArchivo::ErrorDeEscritura, db_->file());
        imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    }
    ASSERT_EQ(op.boxes.size(), 1u) << op.boxes.back().prompt.toStdString();
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Falla de la base de datos"));
    EXPECT_TRUE(op.boxes[0].prompt.contains(db_->file())) << op.boxes[0].prompt.toStdString();
    EXPECT_TRUE(impresor.llamadas.empty());
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
    EXPECT_EQ(filasDelPuesto(), QStringLiteral("0"));

    support::VolverAlBucleDeEventos();
    imprimir(QStringLiteral("RM"), QStringLiteral("000100000012R"));
    EXPECT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(pdfs().size(), 1);
}

// Another program holds the database's write lock: the build stops at the
// first statement that waited the (short) command time-out, rolls back, and
// the operator is told once; no work rows, nothing printed. Once the lock is
// gone the same document prints.
class BaseBloqueadaPorOtro : public Condiciones, public ::testing::WithParamInterface<const char*> {};

TEST_P(BaseBloqueadaPorOtro, LaPreparacionTerminaTrasUnaEsperaYSeAvisaUnaVez) {
    const QString tc = QString::fromLatin1(GetParam());
    const QString comprobante = tc == QLatin1String("RM") ? QStringLiteral("000100000012R") : QStringLiteral("000100000001X");
    ado::Connection otra;
    otra.Open(db_->connectionString());
    otra.BeginTrans();
    otra.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('OTRO_PROGRAMA', 'x', 'DATOS')"));
    constexpr long kEspera = 1;  // seconds
    gDB().gCnn.setCommandTimeout(kEspera);
    op.boxAnswers = {ui::vbOK};

    QElapsedTimer reloj;
    reloj.start();
    imprimir(tc, comprobante);
    const qint64 ms = reloj.elapsed();

    ASSERT_EQ(op.boxes.size(), 1u) << op.boxes.back().prompt.toStdString();
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Base de datos ocupada"));
    EXPECT_TRUE(op.boxes[0].prompt.contains(QStringLiteral("No se imprimió nada"))) << op.boxes[0].prompt.toStdString();
    EXPECT_TRUE(impresor.llamadas.empty());
    EXPECT_TRUE(pdfs().isEmpty());
    // One statement waited the time-out, and the build stopped there: the
    // error log holds that one time-out.
    EXPECT_GE(ms, kEspera * 1000);
    EXPECT_EQ(tiemposAgotados(), 1);
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
    otra.RollbackTrans();
    otra.Close();
    EXPECT_EQ(filasDelPuesto(), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR")), QStringLiteral("0"));

    imprimir(tc, comprobante);
    EXPECT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(pdfs().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Constructores, BaseBloqueadaPorOtro, ::testing::Values("RM", "CB"));

}  // namespace
