// Clicks as a display delivers them: the press reaches the window first and
// the release a moment later, while the program may be in a pass of the
// event loop that holds input back (the folder box's save, queued by the
// press's change of focus, lets window events run between its database
// statements, input excluded). The event loop then runs as the program's
// does until a pass hands out nothing: whatever still waits for the window
// at that point waits for the next thing the display sends, and after a
// click the display may send nothing at all. The folder box saves its folder
// through the database when it loses the focus; the click that took the
// focus away must still do what it was for.
#include "scanner/frm_listado_archivos.h"
#include "scanner_fixture.h"

#include <QAbstractEventDispatcher>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <qpa/qwindowsysteminterface.h>
#include <utility>

namespace {

// Longer than the database class waits between two rounds of window events
// after its queries (ms): the operator's pause before a click, so that the
// folder's save lets events run.
constexpr int kPausaAntesDelClic = 30;

// The scripted operator with the display behind it: what the display has
// to send is sent at the next pass of the event loop that holds input back.
struct OperadorConPantalla : ui::ScriptedOperator {
    std::function<void()> enPasadaSinEntrada;
    int enviadosEnPasada = 0;
    void DoEventsWithoutInput() override {
        if (enPasadaSinEntrada) {
            std::exchange(enPasadaSinEntrada, nullptr)();
            ++enviadosEnPasada;
        }
        ScriptedOperator::DoEventsWithoutInput();
    }
};

// Passes of the event loop until one hands out nothing; the loop would wait
// for the display now.
void hastaQueElLazoEspere() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    while (d->processEvents(QEventLoop::AllEvents)) {
    }
}

class ClicPantallaTest : public ScannerTest {
protected:
    ClicPantallaTest() { conDemo_ = true; }

    void SetUp() override {
        ScannerTest::SetUp();
        guard_.reset();
        pantalla_.defaultBoxAnswer = ui::vbOK;
        pantalla_.runWindowEvents = true;
        guard_ = std::make_unique<ui::ScopedOperator>(pantalla_);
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

    // Presses the left button at `punto` of `control` and lets it go at
    // `puntoSoltar` of `controlSoltar`. The press is handed out by the event
    // loop; the release reaches the program at the first pass that holds
    // input back after it (or, when none came, once the loop waits). Each
    // click is stamped well after the one before, so two clicks never make a
    // double click.
    void pulsarYSoltar(QWidget* control, QPoint punto, QWidget* controlSoltar, QPoint puntoSoltar) {
        using Sistema = QWindowSystemInterface;
        QWindow* ventana = w_.windowHandle();
        momento_ += 10000;
        Sistema::handleMouseEvent<Sistema::AsynchronousDelivery>(
            ventana, momento_, control->mapTo(&w_, punto), control->mapToGlobal(punto), Qt::LeftButton,
            Qt::LeftButton, QEvent::MouseButtonPress);
        const QPointF local = controlSoltar->mapTo(&w_, puntoSoltar);
        const QPointF global = controlSoltar->mapToGlobal(puntoSoltar);
        const ulong momento = momento_ + 50;
        pantalla_.enPasadaSinEntrada = [=] {
            Sistema::handleMouseEvent<Sistema::AsynchronousDelivery>(ventana, momento, local, global, Qt::NoButton,
                                                                      Qt::LeftButton, QEvent::MouseButtonRelease);
        };
        hastaQueElLazoEspere();
        if (pantalla_.enPasadaSinEntrada) {
            std::exchange(pantalla_.enPasadaSinEntrada, nullptr)();
            hastaQueElLazoEspere();
        }
    }
    void clic(QWidget* control, QPoint punto) { pulsarYSoltar(control, punto, control, punto); }

    QPoint centroDeFila(int fila0) const {
        ListView* v = w_.lstArchivos;
        return v->visualRect(v->model()->index(fila0, 0)).center();
    }
    void clicEnArchivo(int fila0) { clic(w_.lstArchivos->viewport(), centroDeFila(fila0)); }

    QString nombreEnFila(int fila0) const {
        return w_.lstArchivos->model()->index(fila0, 0).data().toString();
    }

    // What a file shows once loaded: its title, its total and its rows.
    std::string resultado() const {
        QStringList r{w_.frmResultado->title(), w_.lblTot->text()};
        const ListViewModel& l = w_.lstListado->lista();
        for (int i = 1; i <= l.Count(); ++i) r << l.Item(i).Text + QLatin1Char('|') + l.Item(i).columna(4);
        return r.join(QLatin1Char('\n')).toStdString();
    }

    QStringList archivosListados() const {
        QStringList r;
        const ListViewModel& l = w_.lstArchivos->lista();
        for (int i = 1; i <= l.Count(); ++i) r << l.Item(i).Text;
        return r;
    }

    std::string carpetaGrabada() {
        return scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaArchivosScaners'"))
            .toStdString();
    }

    // The records of the first two files, each loaded once.
    void cargarLosDosPrimeros(QString nombres[2], std::string esperados[2]) {
        ASSERT_GE(w_.lstArchivos->lista().Count(), 2);
        for (int f = 0; f < 2; ++f) {
            nombres[f] = nombreEnFila(f);
            w_.CargarDatos(nombres[f]);
            esperados[f] = resultado();
            ASSERT_GT(w_.lstListado->lista().Count(), 0) << nombres[f].toStdString();
        }
        ASSERT_NE(esperados[0], esperados[1]);
    }

    OperadorConPantalla pantalla_;
    frmListadoArchivos w_;
    ulong momento_ = 1000000;
};

TEST_F(ClicPantallaTest, ConLaCarpetaEnfocadaUnClicEnOtroArchivoLoCarga) {
    QString nombres[2];
    std::string esperados[2];
    cargarLosDosPrimeros(nombres, esperados);
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RutaArchivosScaners'"));

    for (int i = 0; i < 20; ++i) {
        const int f = i % 2;
        enfocarCarpeta();
        clicEnArchivo(f);
        EXPECT_EQ(resultado(), esperados[f]) << "click " << i << " on " << nombres[f].toStdString();
        EXPECT_EQ(w_.archivoElegido(), f + 1) << "click " << i;
        EXPECT_EQ(w_.lstArchivos->SelectedIndex(), w_.archivoElegido()) << "click " << i;
    }
    // Every release came while the folder's save held input back.
    EXPECT_EQ(pantalla_.enviadosEnPasada, 20);
    // The box's folder was saved all the same, once the focus had moved.
    EXPECT_EQ(carpetaGrabada(), w_.txtRuta->text().trimmed().toStdString());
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
        EXPECT_EQ(carpetaGrabada(), carpetas[c].toStdString()) << "click " << i;
    }
    EXPECT_EQ(pantalla_.enviadosEnPasada, 20);
}

// A press on a file let go somewhere else is no click: nothing loads, and
// the highlight goes back to the file whose records are shown.
TEST_F(ClicPantallaTest, UnaPulsacionSoltadaFueraDeSuFilaDejaResaltadoElArchivoCargado) {
    ASSERT_GE(w_.lstArchivos->lista().Count(), 3);
    clicEnArchivo(0);
    const std::string cargado = resultado();
    ASSERT_EQ(w_.archivoElegido(), 1);

    struct Caso {
        const char* donde;
        std::function<std::pair<QWidget*, QPoint>()> soltar;
    };
    const Caso casos[] = {
        {"on another file", [&] { return std::pair<QWidget*, QPoint>(w_.lstArchivos->viewport(), centroDeFila(2)); }},
        {"off the list", [&] { return std::pair<QWidget*, QPoint>(w_.frmResultado, QPoint(40, 8)); }},
    };
    for (const Caso& caso : casos) {
        for (const bool conCarpeta : {false, true}) {
            const std::string donde = std::string(caso.donde) + (conCarpeta ? ", folder box focused" : "");
            if (conCarpeta) enfocarCarpeta();
            const auto [control, punto] = caso.soltar();
            pulsarYSoltar(w_.lstArchivos->viewport(), centroDeFila(1), control, punto);
            EXPECT_EQ(resultado(), cargado) << donde;
            EXPECT_EQ(w_.archivoElegido(), 1) << donde;
            EXPECT_EQ(w_.lstArchivos->SelectedIndex(), 1) << donde;
        }
    }

    // Once the list was read again, from another folder, no row is the file
    // shown: a press let go off its row leaves nothing highlighted.
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    for (const char* nombre : {"OTRA.txt", "OTRA2.txt"}) {
        QFile f(otra.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("R1,x\r\n");
    }
    w_.txtRuta->setText(otra.path());
    w_.cmdRecargar_Click();
    ASSERT_EQ(w_.lstArchivos->lista().Count(), 2);
    pulsarYSoltar(w_.lstArchivos->viewport(), centroDeFila(1), w_.frmResultado, QPoint(40, 8));
    EXPECT_EQ(resultado(), cargado);
    EXPECT_EQ(w_.lstArchivos->SelectedIndex(), 0);
}

// Closing the window while the box still has the focus keeps what was typed.
TEST_F(ClicPantallaTest, CerrarConLaCarpetaEnfocadaLaGraba) {
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    enfocarCarpeta();
    w_.txtRuta->setText(otra.path());
    w_.close();
    EXPECT_EQ(carpetaGrabada(), otra.path().toStdString());
}

}  // namespace
