// The whole start on the demo installation, as the run command does it: the
// demo is built, start-up connects through the INI section and logs the demo
// user in, the window writes the zone files and lists the folder, and a
// clicked scanner file fills the result list.
#include "app/arranque.h"
#include "tests/support/qt_app.h"

#include "frame/display.h"
#include "frame/frm_acceso.h"
#include "platform/runtime/files.h"
#include "platform/ui/scripted_operator.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner/list_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool BibliotecaCargada(const QByteArray& nombre) {
    QFile mapa(QStringLiteral("/proc/self/maps"));
    return mapa.open(QIODevice::ReadOnly) && mapa.readAll().contains(nombre);
}

// Lets window events run until `hecho` holds; false when it still does not
// after a minute.
template <class F>
bool Esperar(F hecho) {
    QElapsedTimer t;
    t.start();
    while (!hecho() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return hecho();
}

// Notes the windows painted. Installed on the application before the icon's
// watcher, it sees each paint after the watcher has.
class Pintadas : public QObject {
public:
    Pintadas() { QCoreApplication::instance()->installEventFilter(this); }
    ~Pintadas() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool pintada(const QWidget* ventana) const { return ventanas_.contains(ventana); }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && obj->isWidgetType()) ventanas_.insert(static_cast<QWidget*>(obj)->window());
        return false;
    }

private:
    QSet<const QWidget*> ventanas_;
};

// Returns once `ventana` has been painted and the calls queued on the way,
// and the calls those queued in turn, have run.
bool EsperarPintadaYLoQueDejo(const Pintadas& pintadas, const QWidget* ventana) {
    if (!Esperar([&] { return pintadas.pintada(ventana); })) return false;
    bool listo = false;
    QTimer::singleShot(0, [&listo] { QTimer::singleShot(0, [&listo] { listo = true; }); });
    return Esperar([&listo] { return listo; });
}

TEST(Arranque, DemoReachesTheWindowAndAFileFillsTheList) {
    qtApp();
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    rt::SetProgramFolder(programa.path());
    ui::ScriptedOperator op;
    ui::ScopedOperator instalado(op);

    std::unique_ptr<frmListadoArchivos> w = Arrancar({QStringLiteral("--demo")}, QString());
    ASSERT_TRUE(w);
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    // What this start did not use was not built or loaded: the connection
    // dialog, the spreadsheet library, the ODBC driver manager and the QR-code
    // library come when first needed.
    for (QWidget* v : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmAcceso*>(v), nullptr);
    for (const char* biblioteca : {"libxlsxwriter", "libodbc", "libqrencode"})
        EXPECT_FALSE(BibliotecaCargada(biblioteca)) << biblioteca << " is loaded at start";

    // The two demo scanner files and the two zone files just written.
    const ListViewModel& archivos = w->lstArchivos->lista();
    QStringList nombres;
    for (int i = 1; i <= archivos.Count(); ++i) nombres << archivos.Item(i).Text;
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("LECTURA_20250312_01.txt"), QStringLiteral("LECTURA_20250312_02.txt"),
                                    QStringLiteral("Norte.txt"), QStringLiteral("Sur_2.txt")}));

    for (int i = 1; i <= archivos.Count(); ++i)
        if (archivos.Item(i).Text == QStringLiteral("LECTURA_20250312_01.txt")) w->lstArchivos->SelectRow(i);
    w->lstArchivos_Click();
    EXPECT_EQ(w->lstListado->lista().Count(), 3);
    EXPECT_TRUE(op.boxes.empty());
    rt::SetProgramFolder(QString());
}

// A demo that cannot be written is told with the file or folder at fault.
TEST(Arranque, DemoQueNoSePuedePrepararNombraLaCarpetaOElArchivo) {
    qtApp();
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    rt::SetProgramFolder(programa.path());
    // A file where the data folder goes, then a folder where the INI file goes.
    struct Caso {
        QString bloqueo;
        bool carpeta;
        QString nombrado;
    };
    const QString datos = QDir(programa.path()).filePath(QStringLiteral("data"));
    const QString ini = QDir(programa.path()).filePath(QStringLiteral("KD714MZ.INI"));
    for (const Caso& c : {Caso{datos, false, datos}, Caso{ini, true, ini}}) {
        if (c.carpeta) {
            QFile::remove(datos);
            ASSERT_TRUE(QDir().mkpath(c.bloqueo));
        } else {
            QFile f(c.bloqueo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ui::ScriptedOperator op;
        op.defaultBoxAnswer = ui::vbOK;
        ui::ScopedOperator instalado(op);
        EXPECT_FALSE(Arrancar({QStringLiteral("--demo")}, QString()));
        ASSERT_EQ(op.boxes.size(), 1u);
        EXPECT_TRUE(op.boxes[0].prompt.startsWith(QStringLiteral("No se pudo preparar la demostración: ")));
        EXPECT_TRUE(op.boxes[0].prompt.contains(c.nombrado)) << op.boxes[0].prompt.toStdString();
    }
    rt::SetProgramFolder(QString());
}

// The application's icon comes once the first window other than the progress
// banner has been painted; a missing picture leaves the default icon.
TEST(Arranque, IconoTrasLaPrimeraVentanaPintada) {
    qtApp();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const Pintadas pintadas;

    QPointer<QObject> vigilante = PonerIconoTrasPrimeraVentana(carpeta.filePath(QStringLiteral("no_existe.png")));
    {
        QWidget primera;
        primera.resize(200, 100);
        primera.show();
        ASSERT_TRUE(Esperar([&] { return vigilante.isNull(); }));
        EXPECT_TRUE(QApplication::windowIcon().isNull());
    }

    QImage dibujo(32, 32, QImage::Format_ARGB32);
    dibujo.fill(Qt::darkGreen);
    const QString archivo = carpeta.filePath(QStringLiteral("planta.png"));
    ASSERT_TRUE(dibujo.save(archivo, "PNG"));
    vigilante = PonerIconoTrasPrimeraVentana(archivo);

    bool cancelado = false;
    gDisplay().CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    gDisplay().CartelMostrar(cancelado, rt::Variant(QStringLiteral("Iniciando Aplicacion")));
    ASSERT_TRUE(EsperarPintadaYLoQueDejo(pintadas, gDisplay().ventana()));
    EXPECT_FALSE(vigilante.isNull()) << "the banner's paint ends the watch";
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "the banner's paint brings the icon";
    gDisplay().CartelCerrar();

    QWidget ventana;
    ventana.resize(300, 200);
    ventana.show();
    ASSERT_TRUE(Esperar([&] { return vigilante.isNull(); }));
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::darkGreen));
}

}  // namespace
