// Clicks as a display delivers them: the press and the release are queued
// for the window together and handed out by the event loop, while the
// program's event pumping runs for real. The folder box saves its folder
// through the database when it loses the focus; the click that took the
// focus away must still do what it was for.
#include "scanner/frm_listado_archivos.h"
#include "scanner_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Longer than the database class waits between two rounds of window events
// after its queries (ms): the operator's pause before a click, so that the
// folder's save lets events run.
constexpr int kPausaAntesDelClic = 30;

class ClicPantallaTest : public ScannerTest {
protected:
    ClicPantallaTest() { conDemo_ = true; }

    void SetUp() override {
        ScannerTest::SetUp();
        op_.runWindowEvents = true;
        w_.inicioSistema = [] {};
        w_.Form_Load();
        w_.show();
        w_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w_));
    }

    // Gives the folder box the focus, as a click into it leaves it (the
    // window active again: a load's banner takes the activation).
    void enfocarCarpeta() {
        w_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w_));
        QTest::qWait(kPausaAntesDelClic);
        w_.txtRuta->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(w_.txtRuta->hasFocus());
    }

    // Presses and releases the left button at `punto` of `control`, both
    // queued before the event loop hands out either, then lets the loop run
    // until both were handled. Each click is stamped well after the one
    // before, so two clicks never make a double click.
    void clic(QWidget* control, QPoint punto) {
        using Sistema = QWindowSystemInterface;
        QWindow* ventana = w_.windowHandle();
        const QPointF local = control->mapTo(&w_, punto);
        const QPointF global = control->mapToGlobal(punto);
        momento_ += 10000;
        Sistema::handleMouseEvent<Sistema::AsynchronousDelivery>(ventana, momento_, local, global, Qt::LeftButton,
                                                                  Qt::LeftButton, QEvent::MouseButtonPress);
        Sistema::handleMouseEvent<Sistema::AsynchronousDelivery>(ventana, momento_ + 50, local, global, Qt::NoButton,
                                                                  Qt::LeftButton, QEvent::MouseButtonRelease);
        while (Sistema::windowSystemEventsQueued() > 0) QCoreApplication::processEvents();
        QCoreApplication::processEvents();  // what the click left for later
    }

    void clicEnArchivo(int fila0) {
        ListView* v = w_.lstArchivos;
        clic(v->viewport(), v->visualRect(v->model()->index(fila0, 0)).center());
    }

    QString nombreEnFila(int fila0) const {
        return w_.lstArchivos->model()->index(fila0, 0).data().toString();
    }

    // What a file shows once loaded: its title, its total and its rows.
    QStringList resultado() const {
        QStringList r{w_.frmResultado->title(), w_.lblTot->text()};
        const ListViewModel& l = w_.lstListado->lista();
        for (int i = 1; i <= l.Count(); ++i) r << l.Item(i).Text + QLatin1Char('|') + l.Item(i).columna(4);
        return r;
    }

    QStringList archivosListados() const {
        QStringList r;
        const ListViewModel& l = w_.lstArchivos->lista();
        for (int i = 1; i <= l.Count(); ++i) r << l.Item(i).Text;
        return r;
    }

    QString carpetaGrabada() {
        return scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaArchivosScaners'"));
    }

    frmListadoArchivos w_;
    ulong momento_ = 1000000;
};

TEST_F(ClicPantallaTest, ConLaCarpetaEnfocadaUnClicEnOtroArchivoLoCarga) {
    ASSERT_GE(w_.lstArchivos->lista().Count(), 2);
    const QString nombres[2] = {nombreEnFila(0), nombreEnFila(1)};
    QStringList esperados[2];
    for (int f = 0; f < 2; ++f) {
        w_.CargarDatos(nombres[f]);
        esperados[f] = resultado();
        ASSERT_GT(w_.lstListado->lista().Count(), 0) << nombres[f].toStdString();
    }
    ASSERT_NE(esperados[0], esperados[1]);
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RutaArchivosScaners'"));

    for (int i = 0; i < 20; ++i) {
        const int f = i % 2;
        enfocarCarpeta();
        clicEnArchivo(f);
        EXPECT_EQ(resultado(), esperados[f]) << "click " << i << " on " << nombres[f].toStdString();
        EXPECT_EQ(w_.archivoElegido(), f + 1) << "click " << i;
    }
    // The box's folder was saved all the same, once the focus had moved.
    EXPECT_EQ(carpetaGrabada(), w_.txtRuta->text().trimmed());
}

// The folder typed into the box is the one the reload lists, and the one
// saved.
TEST_F(ClicPantallaTest, ConLaCarpetaEnfocadaUnClicEnRecargarListaLaCarpetaEscrita) {
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    {
        QFile f(otra.filePath(QStringLiteral("OTRA.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("R1,x\r\n");
    }
    const QString demo = archivosListados().value(0);
    ASSERT_FALSE(demo.isEmpty());
    const QString carpetas[2] = {otra.path(), carpeta_};

    for (int i = 0; i < 20; ++i) {
        const int c = i % 2;
        enfocarCarpeta();
        w_.txtRuta->setText(carpetas[c]);
        clic(w_.cmdRecargar, w_.cmdRecargar->rect().center());
        const QStringList listados = archivosListados();
        EXPECT_EQ(listados.contains(QStringLiteral("OTRA.txt")), c == 0) << "click " << i;
        EXPECT_EQ(listados.contains(demo), c == 1) << "click " << i;
        EXPECT_EQ(carpetaGrabada(), carpetas[c]) << "click " << i;
    }
}

// Closing the window while the box still has the focus keeps what was typed.
TEST_F(ClicPantallaTest, CerrarConLaCarpetaEnfocadaLaGraba) {
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    enfocarCarpeta();
    w_.txtRuta->setText(otra.path());
    w_.close();
    EXPECT_EQ(carpetaGrabada(), otra.path());
}

}  // namespace
