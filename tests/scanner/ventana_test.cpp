/*
 * Exercises the scanner window from loading its file list to printing a delivery note, mostly by
 * calling its handlers directly and in a few tests by real key presses and mouse clicks. The
 * window tests share a starting point of three lots and two scan files, and most run Form_Load,
 * pick a file and read back the result list. Message boxes, their answers and the event pump are
 * reached through op_, while the printer is a global setting that a test installs and the fixture
 * removes. Two parameterised suites work without that fixture: one checks the delivery-note number
 * format, the other the shrinking of button captions.
 */
#include "frame/skin.h"
#include "platform/suite/datos_equipo.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner/impresion.h"
#include "scanner_fixture.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// Keeps a print request as one text, its four arguments joined by bars, so a test can compare the
// whole call at once. Empty arguments stay visible: a request with neither account nor date ends
// in two bars.
struct ImpresorFalso : ImpresorComprobantes {
    QStringList pedidos;
    void ImprimirPorTipoComprobante(QString& TC, QString& Comprobante, QString& Cuenta, QString& Fecha) override {
        pedidos << TC + QLatin1Char('|') + Comprobante + QLatin1Char('|') + Cuenta + QLatin1Char('|') + Fecha;
    }
};

// The window is a member, so it is built before SetUp runs and destroyed after TearDown. Tests
// call Form_Load themselves, which leaves them room to change the settings, the files or the
// printer first.
class VentanaTest : public ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        configurarCarpeta(carpeta_);
        // Records 1, 2 and 3 belong to lots 9, 10 and 11, so the code R2 in a scan file shows lot
        // 10. Their note numbers give CmdVer three different outcomes: the first is well formed
        // but has no row in V_MV_CPTE, the second has one although it is stored with blanks around
        // it, and the third, 800, is malformed.
        exec(QStringLiteral(
            "insert into V_MV_TROPA values (9, 1, '2024-03-04 00:00:00', NULL, 'P', 20);"
            "insert into V_MV_TROPA values (10, 1, '2024-03-04 00:00:00', NULL, 'P', 20);"
            "insert into V_MV_TROPA values (11, 1, '2024-03-04 00:00:00', NULL, 'P', 20);"
            "insert into V_MV_TROPA_ROMANEO values (1, 9, 1, 1, 1, 1, 90, 91, 'VAQ', '4', 0, '000100000001R');"
            "insert into V_MV_TROPA_ROMANEO values (2, 10, 1, 2, 2, 2, 90, 92, 'NOV', '2', 0, ' 000100000002R ');"
            "insert into V_MV_TROPA_ROMANEO values (3, 11, 1, 3, 3, 3, 90, 93, 'NOV', '2', 0, '800');"
            "insert into V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) values ('RM', '000100000002R', 0);"));
        // Both files hold R2, so loading b.txt after a.txt shows whether the old rows were
        // cleared: the list must shrink from two lots to one.
        escribir(QStringLiteral("a.txt"), "R1,x\r\nR2,x\r\n");
        escribir(QStringLiteral("b.txt"), "R2,x\r\n");
        w_.inicioSistema = [] {};
    }
    void TearDown() override {
        // The installed printer is a local object of the test body and the setting is global, so
        // it is reset here to keep the pointer from reaching the next test.
        setImpresorComprobantes(nullptr);
        ScannerTest::TearDown();
    }
    // Reads the lots in the order the list shows them, so comparing the result checks the sorting
    // as well as the contents. Rows of the model count from 1.
    QStringList tropas() const {
        QStringList r;
        const ListViewModel& l = w_.lstListado->lista();
        for (int i = 1; i <= l.Count(); ++i) r << l.Item(i).Text;
        return r;
    }
    // Gives the row counted from 1, or 0 when no file has that name. Row 0 stands for no
    // selection, so a misspelt name in a test ends up selecting nothing.
    int filaDeArchivo(const QString& nombre) const {
        const ListViewModel& l = w_.lstArchivos->lista();
        for (int i = 1; i <= l.Count(); ++i)
            if (l.Item(i).Text == nombre) return i;
        return 0;
    }
    // The selection has to come first: the click handler takes no argument and works on the row
    // that is selected.
    void clicArchivo(const QString& nombre) {
        w_.lstArchivos->SelectRow(filaDeArchivo(nombre));
        w_.lstArchivos_Click();
    }

    frmListadoArchivos w_;
};

TEST_F(VentanaTest, CargaInicialClicEnArchivosYOrdenQueAlternaEnCadaClic) {
    w_.Form_Load();
    EXPECT_EQ(w_.txtRuta->text(), carpeta_);
    ASSERT_EQ(w_.lstArchivos->lista().Count(), 2);
    EXPECT_FALSE(w_.CmdVer->isEnabled());  // no printing installed

    clicArchivo("a.txt");
    // Lots sort as text, so "10" comes before "9" in ascending order.
    EXPECT_EQ(tropas(), (QStringList{"10", "9"}));
    EXPECT_EQ(w_.lstArchivos->lista().Item(filaDeArchivo("a.txt")).ForeColor, QColor(0, 0, 255));
    w_.lstListado_ColumnClick(1);
    EXPECT_EQ(tropas(), (QStringList{"9", "10"}));  // first click: descending
    w_.lstListado_ColumnClick(3);                  // any column flips again: ascending by "Orden"
    // Lots 9 and 10 have 1 and 2 in "Orden", so ascending by that column looks just like the
    // descending lot order before it. The key and the direction are therefore checked apart from
    // the rows. The key counts from 0, so clicked column 3 gives 2.
    EXPECT_EQ(w_.lstListado->lista().SortKey(), 2);
    EXPECT_EQ(w_.lstListado->lista().SortOrder(), int(ListViewModel::lvwAscending));
    EXPECT_EQ(tropas(), (QStringList{"9", "10"}));

    clicArchivo("b.txt");
    EXPECT_EQ(w_.lstArchivos->lista().Item(filaDeArchivo("a.txt")).ForeColor, QColor(Qt::black));
    EXPECT_EQ(w_.lstArchivos->lista().Item(filaDeArchivo("b.txt")).ForeColor, QColor(0, 0, 255));
    EXPECT_EQ(tropas(), (QStringList{"10"}));
    EXPECT_EQ(w_.lblTot->text(), QStringLiteral("Total: 1"));
}

// The commands are issued from inside the load, through the event pump, as a user clicking during
// a long load would do. Each one would leave a trace if it ran: another title or total, a reversed
// order, a reloaded file list or an opened file.
TEST_F(VentanaTest, MientrasCargaUnArchivoLosDemasComandosSeRechazan) {
    w_.Form_Load();
    setImpresorComprobantes(nullptr);
    QStringList abiertos;
    suite::DatosEquipo::SetAbridor([&](const QUrl& u) {
        abiertos << u.toLocalFile();
        return true;
    });
    int intentos = 0;
    op_.onDoEvents = [&] {
        // The counter rises only when the window is busy, because the first condition
        // short-circuits. The commands run on the first busy call alone, which also stops them
        // from starting again should one of them pump events itself.
        if (!w_.ocupado() || intentos++) return;
        w_.CargarDatos(QStringLiteral("b.txt"));
        w_.cmdRecargar_Click();
        w_.lstListado_ColumnClick(1);
        w_.cmdExportar_Click();
        w_.CargarArhChatGPT();
        w_.lstArchivos->SelectRow(filaDeArchivo("b.txt"));
        w_.lstArchivos_Click();
    };
    clicArchivo("a.txt");
    // Both callbacks capture locals of this test by reference, so they are removed before those
    // locals go out of scope.
    op_.onDoEvents = nullptr;
    suite::DatosEquipo::SetAbridor({});

    // Without this check the test would also pass if events were never pumped during the load.
    EXPECT_GT(intentos, 0);
    EXPECT_EQ(tropas(), (QStringList{"10", "9"}));  // the first load alone, still ascending
    EXPECT_EQ(w_.lblTot->text(), QStringLiteral("Total: 2"));
    EXPECT_EQ(w_.frmResultado->title(), QStringLiteral("Resultado del archivo: a.txt"));
    EXPECT_EQ(w_.lstArchivos->lista().Count(), 2);
    // The rejected click had moved the selection to b.txt, so the chosen row must be back on the
    // file that was being loaded.
    EXPECT_EQ(w_.archivoElegido(), filaDeArchivo("a.txt"));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_FALSE(w_.ocupado());
}

TEST_F(VentanaTest, VerRemitoPideSoloUnRemitoBienFormadoQueExisteYAvisaLoDemas) {
    ImpresorFalso impresor;
    // The printer is installed before Form_Load, so CmdVer is enabled once the load ends; without
    // one the first test finds it disabled.
    setImpresorComprobantes(&impresor);
    escribir(QStringLiteral("c.txt"), "R1,x\r\nR2,x\r\nR3,x\r\n");
    w_.Form_Load();
    EXPECT_TRUE(w_.CmdVer->isEnabled());
    clicArchivo("c.txt");
    ASSERT_EQ(tropas(), (QStringList{"10", "11", "9"}));
    // Returns the text of the single message box a click on CmdVer raises, or a count in brackets
    // when there was none or more than one. Clearing the boxes first keeps the answers of
    // successive calls apart.
    auto avisoAlElegir = [&](int fila) {
        op_.boxes.clear();
        w_.lstListado->SelectRow(fila);
        w_.CmdVer_Click();
        return op_.boxes.size() == 1 ? op_.boxes[0].prompt : QStringLiteral("(%1 avisos)").arg(op_.boxes.size());
    };
    // The rows follow the sorted lots: row 1 is lot 10 with a printable note, row 2 is lot 11 with
    // 800, row 3 is lot 9 with a note that has no V_MV_CPTE row, and row 0 selects nothing.
    EXPECT_EQ(avisoAlElegir(0), QStringLiteral("Elija en la lista el registro cuyo remito quiere ver."));
    EXPECT_TRUE(avisoAlElegir(2).startsWith(QStringLiteral("El registro no tiene un número de remito válido (\"800\")")));
    EXPECT_EQ(avisoAlElegir(3), QStringLiteral("No existe el remito 0001-00000001-R."));
    // Checked before the good row is tried, so a request sent by one of the three refused cases
    // cannot hide behind the valid one.
    EXPECT_TRUE(impresor.pedidos.isEmpty());
    EXPECT_EQ(avisoAlElegir(1), QStringLiteral("(0 avisos)"));
    EXPECT_EQ(impresor.pedidos, QStringList{"RM|000100000002R||"});  // the number trimmed
}

TEST_F(VentanaTest, UnErrorAlImprimirSeMuestraConElNombreDelBoton) {
    struct ImpresorQueFalla : ImpresorComprobantes {
        void ImprimirPorTipoComprobante(QString&, QString&, QString&, QString&) override {
            throw rt::RuntimeError(3021, QStringLiteral("Sin registro actual"));
        }
    } impresor;
    setImpresorComprobantes(&impresor);
    w_.Form_Load();
    clicArchivo("a.txt");
    op_.boxes.clear();
    // The answer is queued before the click, because the error box opens inside CmdVer_Click and
    // takes its reply there.
    op_.boxAnswers = {ui::vbAbort};
    w_.lstListado->SelectRow(1);
    w_.CmdVer_Click();
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(op_.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (3021) Sin registro actual"));
    EXPECT_TRUE(op_.boxes[0].title.contains(QStringLiteral("CmdVer_Click")));
    // The handler must release the busy state on the error path too, or later commands would be
    // refused.
    EXPECT_FALSE(w_.ocupado());
}

struct CasoNumero {
    const char* numero;
    bool valido;
};

class NumeroRemito : public ::testing::TestWithParam<CasoNumero> {};

// A valid number is twelve digits and one letter of either case, 13 characters in all. Blanks are
// not forgiven here: " 00100000012R" has the right length but a blank in place of its first digit,
// so a caller has to trim before asking.
TEST_P(NumeroRemito, TreceCaracteresSucursalNumeroYLetra) {
    EXPECT_EQ(EsNumeroRemito(QString::fromLatin1(GetParam().numero)), GetParam().valido) << GetParam().numero;
}

INSTANTIATE_TEST_SUITE_P(Casos, NumeroRemito,
                         ::testing::Values(CasoNumero{"000100000012R", true}, CasoNumero{"999999999999a", true},
                                           CasoNumero{"0001000000012", false},   // no letter
                                           CasoNumero{"00010000012R", false},    // 12 characters
                                           CasoNumero{"0001000000012R", false},  // 14 characters
                                           CasoNumero{"0001-0000012R", false}, CasoNumero{"ABCD00000012R", false},
                                           CasoNumero{" 00100000012R", false}, CasoNumero{"800", false},
                                           CasoNumero{"", false}));

// A caption wider than its button gets the first size that fits going down
// from the window's font in half points (6 pt at the least): the size found
// is the one the plain walk down finds, at every width, for fonts on and off
// the half-point grid.
struct CasoBoton {
    const char* texto;
    double puntos;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// caption and size instead of by raw bytes.
void PrintTo(const CasoBoton& c, std::ostream* os) { *os << '"' << c.texto << "\" at " << c.puntos << " pt"; }

class AjusteBoton : public ::testing::TestWithParam<CasoBoton> {};

TEST_P(AjusteBoton, ElPrimerTamanoQueCabeBajandoDeAMedioPunto) {
    qtApp();
    QWidget ventana;
    QFont fuente = ventana.font();
    fuente.setPointSizeF(GetParam().puntos);
    ventana.setFont(fuente);
    auto* boton = new QPushButton(QString::fromUtf8(GetParam().texto), &ventana);
    const QStyle* st = boton->style();
    const int margen = st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, boton) +
                       2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, boton) + 4;
    // One button is reused at growing widths, from 8 to 158 pixels. A fit that started from the
    // button's own shrunken font could never grow back, so the search has to start from the
    // window's font each time.
    for (int ancho = 8; ancho <= 160; ancho += 3) {
        boton->resize(ancho, 25);
        QFont paso = fuente;
        // The limit is tested before the step, so the last size depends on the start: 9.0 goes
        // down to 6.0, while 8.25 passes 6.25 and ends at 5.75.
        while (QFontMetrics(paso).size(Qt::TextShowMnemonic, boton->text()).width() + margen > ancho &&
               paso.pointSizeF() > 6.0)
            paso.setPointSizeF(paso.pointSizeF() - 0.5);
        AjustarTextoBoton(boton);
        EXPECT_EQ(boton->font().pointSizeF(), paso.pointSizeF()) << "width " << ancho;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, AjusteBoton,
                         ::testing::Values(CasoBoton{"&Exportar a excel", 8.25}, CasoBoton{"&Salir", 9.0},
                                           CasoBoton{"&Ver Remito", 12.0}, CasoBoton{"Señal de café", 6.25},
                                           CasoBoton{"", 9.0}));

TEST_F(VentanaTest, SinCarpetaConfiguradaYCarpetaGuardadaAlSalirDelCuadro) {
    exec(QStringLiteral("delete from TA_CONFIGURACION"));
    exec(QStringLiteral("insert into mv_transmisionescodigos (Zona, Codigo, fechahora) values ('Norte', 'R1', '2024-01-01')"));
    w_.Form_Load();
    EXPECT_EQ(w_.txtRuta->text(), QStringLiteral(" "));
    EXPECT_EQ(w_.lstArchivos->lista().Count(), 0);
    EXPECT_EQ(op_.boxes.size(), 1u);
    // With no folder set there is nowhere to write the pending code, so it must stay unprocessed
    // for a later reload.
    EXPECT_EQ(scalar(QStringLiteral("select procesado from mv_transmisionescodigos")), QStringLiteral("0"));

    w_.txtRuta->setText(QStringLiteral("  ") + carpeta_ + QStringLiteral("  "));
    // Leaving the box saves the path without its outer blanks. The reload that follows uses it to
    // write the pending code to a file named after its zone, and only then is the code marked as
    // processed.
    w_.txtRuta_LostFocus();
    EXPECT_EQ(scalar(QStringLiteral("select VALOR from TA_CONFIGURACION where CLAVE = 'RUTAARCHIVOSSCANERS'")), carpeta_);
    w_.cmdRecargar_Click();
    EXPECT_EQ(w_.lstArchivos->lista().Count(), 3);  // a.txt, b.txt and the new Norte.txt
    EXPECT_EQ(scalar(QStringLiteral("select procesado from mv_transmisionescodigos")), QStringLiteral("1"));
}

TEST_F(VentanaTest, ControlesEnSuLugarConSuTextoYOrdenDeTabulacion) {
    struct Control {
        QWidget* w;
        QString texto;
        QRect twips;
    };
    // Positions are in twips, relative to each control's parent, and 15 twips make one pixel at 96
    // dpi. cmdSalir at 14760, 120 thus sits at pixel 984, 8 and measures 81 by 25. Captions are
    // compared exactly, trailing blank included.
    const std::vector<Control> controles = {
        {w_.Frame1, "Ruta archivos", {120, 0, 6735, 615}},
        {w_.txtRuta, "", {120, 240, 6495, 285}},
        {w_.cmdSalir, "&Salir", {14760, 120, 1215, 375}},
        {w_.cmdExportar, "&Exportar a excel", {13320, 120, 1335, 375}},
        {w_.frmaArchivos, "Lista de archicos ", {120, 840, 6735, 5775}},
        {w_.lstArchivos, "", {120, 240, 6495, 5415}},
        {w_.frmResultado, "Resultado del archivo", {7200, 840, 8775, 5775}},
        {w_.lstListado, "", {120, 240, 8535, 5415}},
        {w_.cmdRecargar, "&Recargar", {7200, 120, 1335, 375}},
        {w_.CmdVer, "&Ver Remito", {11760, 120, 1335, 375}},
        {w_.lblTot, "Tot:", {8880, 240, 2295, 255}},
    };
    for (const Control& c : controles) {
        const QRect esperado(c.twips.x() / 15, c.twips.y() / 15, c.twips.width() / 15, c.twips.height() / 15);
        EXPECT_EQ(c.w->geometry(), esperado) << c.texto.toStdString();
        // Stays empty for the text box and the two lists, which matches the empty caption in their
        // rows.
        QString texto;
        if (auto* b = qobject_cast<QPushButton*>(c.w)) texto = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(c.w)) texto = g->title();
        if (auto* l = qobject_cast<QLabel*>(c.w)) texto = l->text();
        EXPECT_EQ(texto, c.texto);
    }
    EXPECT_EQ(w_.txtRuta->parentWidget(), w_.Frame1);
    EXPECT_EQ(w_.lstArchivos->parentWidget(), w_.frmaArchivos);
    EXPECT_EQ(w_.lstListado->parentWidget(), w_.frmResultado);
    EXPECT_EQ(w_.windowTitle(), QStringLiteral("Leer archivo"));
    EXPECT_TRUE(w_.lblTot->font().bold());

    // Every caption fits its button (the long one in a smaller font).
    for (QPushButton* b : {w_.cmdSalir, w_.cmdExportar, w_.cmdRecargar, w_.CmdVer}) {
        const int texto = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text()).width();
        EXPECT_LE(texto + 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b), b->width())
            << b->text().toStdString();
    }

    QList<QWidget*> orden;
    const QList<QWidget*> enfocables = {w_.txtRuta, w_.cmdSalir, w_.cmdExportar, w_.lstArchivos,
                                        w_.lstListado, w_.cmdRecargar, w_.CmdVer};
    QWidget* w = w_.txtRuta;
    // The focus chain is a ring that also holds widgets the user never tabs to, so only the listed
    // ones are collected. The walk ends on returning to the first control.
    do {
        if (enfocables.contains(w)) orden << w;
        w = w->nextInFocusChain();
    } while (w != w_.txtRuta && orden.size() < 20);
    EXPECT_EQ(orden, enfocables);
}

TEST_F(VentanaTest, LaCargaAplicaLaPielPorSuControl) {
    SkinFramework* skin = w_.findChild<SkinFramework*>(QStringLiteral("SkinFramework1"));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin, w_.SkinFramework1);
    EXPECT_EQ(skin->ApplyOptions & 1, 0);
    w_.Form_Load();
    EXPECT_EQ(skin->ApplyOptions & 1, 1);  // the load handler ran the skin step on this window
}

// Every visible header and the file dates show whole in the window's font;
// a hidden column stays hidden; the arrow marks the sorted column.
TEST_F(VentanaTest, FechasYEncabezadosEnterosYFlechaDeOrden) {
    escribir(QStringLiteral("c.txt"), "c7,x\r\n");  // a "C" code hides "Dientes"
    w_.Form_Load();
    w_.show();
    clicArchivo("c.txt");
    for (ListView* lista : {w_.lstArchivos, w_.lstListado}) {
        const QFontMetrics encabezado(lista->header()->font());
        const QFontMetrics celdas(lista->font());
        // Model columns count from 1 and header sections from 0, hence the c - 1. A hidden column
        // must also have width 0 in the model.
        for (int c = 1; c <= lista->lista().ColumnCount(); ++c) {
            const QString texto = lista->lista().Column(c).Text;
            if (lista->isColumnHidden(c - 1)) {
                EXPECT_EQ(lista->lista().Column(c).Width, 0) << texto.toStdString();
                continue;
            }
            EXPECT_GE(lista->columnWidth(c - 1), encabezado.horizontalAdvance(texto)) << texto.toStdString();
        }
    }
    EXPECT_TRUE(w_.lstListado->isColumnHidden(8));
    const ListViewModel& archivos = w_.lstArchivos->lista();
    ASSERT_GT(archivos.Count(), 0);
    const QFontMetrics fm(w_.lstArchivos->font());
    EXPECT_GT(w_.lstArchivos->columnWidth(1), fm.horizontalAdvance(archivos.Item(1).columna(2)));
    // ... and in sight: the file list's two columns fit its width, as laid out.
    EXPECT_LE(w_.lstArchivos->header()->sectionViewportPosition(1) + w_.lstArchivos->columnWidth(1),
              w_.lstArchivos->viewport()->width());
    EXPECT_GT(w_.lstArchivos->columnWidth(0), fm.horizontalAdvance(QStringLiteral("LECTURA_20250312_01.txt")));

    QHeaderView* h = w_.lstListado->header();
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), 0);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
    // The load leaves the arrow on the first section, ascending. As with ColumnClick, the first
    // click on another column already flips the direction, so the arrow lands there descending.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    EXPECT_EQ(h->sortIndicatorSection(), 2);
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
    // The file list is never sorted: a header click shows no arrow there.
    QHeaderView* ha = w_.lstArchivos->header();
    QTest::mouseClick(ha->viewport(), Qt::LeftButton, {}, QPoint(5, ha->height() / 2));
    EXPECT_EQ(ha->sortIndicatorSection(), -1);
}

TEST_F(VentanaTest, EnterSobreElArchivoElegidoLoCarga) {
    w_.Form_Load();
    w_.show();
    w_.lstArchivos->setFocus();
    w_.lstArchivos->SelectRow(filaDeArchivo("a.txt"));
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so the two files are
    // loaded with one key each.
    QTest::keyClick(w_.lstArchivos, Qt::Key_Return);
    EXPECT_EQ(tropas(), (QStringList{"10", "9"}));
    EXPECT_EQ(w_.archivoElegido(), filaDeArchivo("a.txt"));
    w_.lstArchivos->SelectRow(filaDeArchivo("b.txt"));
    QTest::keyClick(w_.lstArchivos, Qt::Key_Enter);
    EXPECT_EQ(tropas(), (QStringList{"10"}));
}

TEST_F(VentanaTest, AlCambiarDeTamanoCrecenElResultadoYLasListas) {
    w_.resize(1400, 700);
    // Called by hand because Qt holds back the resize event of a window that is not shown.
    w_.Form_Resize();
    const int W = w_.frameGeometry().width() * 15;
    const int H = w_.frameGeometry().height() * 15;
    // The sums are done in twips and cut to whole pixels at the end. For a frame 1400 pixels wide:
    // 21000 - 6735 - 800 = 13465 twips, or 897 pixels.
    EXPECT_EQ(w_.frmResultado->width(), (W - w_.frmaArchivos->width() * 15 - 800) / 15);
    EXPECT_EQ(w_.frmResultado->height(), (H - w_.frmResultado->y() * 15 - 800) / 15);
    EXPECT_EQ(w_.frmaArchivos->height(), w_.frmResultado->height());
    EXPECT_EQ(w_.frmaArchivos->width(), 6735 / 15);
    EXPECT_EQ(w_.lstListado->width(), w_.frmResultado->width() - w_.lstListado->x());
}

}  // namespace
