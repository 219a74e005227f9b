#include "scanner/frm_listado_archivos.h"

#include "frame/config.h"
#include "frame/error_dialog.h"
#include "frame/skin.h"
#include "frame/startup.h"
#include "platform/runtime/err.h"
#include "platform/ui/operator.h"
#include "scanner/exportar_excel.h"
#include "scanner/impresion.h"
#include "scanner/transmisiones_codigos.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {

QRect twips(int left, int top, int width, int height) {
    return QRect(twipsAPixeles(left), twipsAPixeles(top), twipsAPixeles(width), twipsAPixeles(height));
}

int aTwips(int pixeles) { return pixeles * 15; }

}  // namespace

// The button keeps its place and size and its caption stays readable: the
// caption gets the first size that fits going down from the window's font.
void AjustarTextoBoton(QPushButton* boton) {
    QFont fuente = boton->parentWidget() ? boton->parentWidget()->font() : boton->font();
    const QStyle* st = boton->style();
    const int margen = st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, boton) +
                       2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, boton) + 4;
    while (QFontMetrics(fuente).size(Qt::TextShowMnemonic, boton->text()).width() + margen > boton->width() &&
           fuente.pointSizeF() > 6.0)
        fuente.setPointSizeF(fuente.pointSizeF() - 0.5);
    boton->setFont(fuente);
}

frmListadoArchivos::frmListadoArchivos(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmListadoArchivos"));
    setWindowTitle(QStringLiteral("Leer archivo"));
    resize(twipsAPixeles(16215), twipsAPixeles(6750));

    Frame1 = new QGroupBox(QStringLiteral("Ruta archivos"), this);
    Frame1->setGeometry(twips(120, 0, 6735, 615));
    txtRuta = new QLineEdit(Frame1);
    txtRuta->setGeometry(twips(120, 240, 6495, 285));
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir->setGeometry(twips(14760, 120, 1215, 375));
    cmdExportar = new QPushButton(QStringLiteral("&Exportar a excel"), this);
    cmdExportar->setGeometry(twips(13320, 120, 1335, 375));
    frmaArchivos = new QGroupBox(QStringLiteral("Lista de archicos "), this);
    frmaArchivos->setGeometry(twips(120, 840, 6735, 5775));
    lstArchivos = new ListView(frmaArchivos);
    lstArchivos->setGeometry(twips(120, 240, 6495, 5415));
    frmResultado = new QGroupBox(QStringLiteral("Resultado del archivo"), this);
    frmResultado->setGeometry(twips(7200, 840, 8775, 5775));
    lstListado = new ListView(frmResultado);
    lstListado->setGeometry(twips(120, 240, 8535, 5415));
    cmdRecargar = new QPushButton(QStringLiteral("&Recargar"), this);
    cmdRecargar->setGeometry(twips(7200, 120, 1335, 375));
    CmdVer = new QPushButton(QStringLiteral("&Ver Remito"), this);
    CmdVer->setGeometry(twips(11760, 120, 1335, 375));
    lblTot = new QLabel(QStringLiteral("Tot:"), this);
    lblTot->setGeometry(twips(8880, 240, 2295, 255));
    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    lblTot->setFont(negrita);
    SkinFramework1 = new SkinFramework(this);
    for (QPushButton* b : {cmdSalir, cmdExportar, cmdRecargar, CmdVer}) AjustarTextoBoton(b);

    const QList<QWidget*> orden = {txtRuta, cmdSalir, cmdExportar, lstArchivos, lstListado, cmdRecargar, CmdVer};
    for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);

    txtRuta->installEventFilter(this);
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    connect(cmdExportar, &QPushButton::clicked, this, [this] { cmdExportar_Click(); });
    connect(cmdRecargar, &QPushButton::clicked, this, [this] { cmdRecargar_Click(); });
    connect(CmdVer, &QPushButton::clicked, this, [this] { CmdVer_Click(); });
    connect(lstArchivos, &ListView::ItemClick, this, [this](int) { lstArchivos_Click(); });
    // A press let go off its row loads nothing: the highlight goes back to
    // the file whose records are shown.
    connect(lstArchivos, &ListView::ClicSinTerminar, this, [this] { lstArchivos->SelectRow(elegido_); });
    connect(lstArchivos, &ListView::ColumnClick, this, [this](int c) { lstArchivos_ColumnClick(c); });
    connect(lstListado, &ListView::ColumnClick, this, [this](int c) { lstListado_ColumnClick(c); });

    inicioSistema = &frmListadoArchivos::IniciarSistema;
    actualizarVerRemito();
}

void frmListadoArchivos::IniciarSistema() {
    QString cadenaConexion;
    InicioSistema(false, QString(), cadenaConexion, 3);
}

void frmListadoArchivos::actualizarVerRemito() { CmdVer->setEnabled(impresorComprobantes() != nullptr); }

bool frmListadoArchivos::tomar() { return !ocupado_; }

void frmListadoArchivos::ConfigList() {
    using T = ColumnHeader::Tipo;
    ListViewModel& a = lstArchivos->lista();
    a.ClearColumns();
    a.AddColumn(QStringLiteral("Nombre archivo"), 5000);
    a.AddColumn(QStringLiteral("Fecha"), 1000, T::Fecha);
    ListViewModel& l = lstListado->lista();
    l.ClearColumns();
    l.AddColumn(QStringLiteral("Id Tropa"), 800);
    l.AddColumn(QStringLiteral("id Planilla"), 800);
    l.AddColumn(QStringLiteral("Orden"), 600, T::Numero);
    l.AddColumn(QStringLiteral("Orden Faena"), 1000);
    l.AddColumn(QStringLiteral("Animal"), 600, T::Numero);
    l.AddColumn(QStringLiteral("KgD"), 600, T::Numero);
    l.AddColumn(QStringLiteral("KGI"), 600, T::Numero);
    l.AddColumn(QStringLiteral("Categoria"), 600);
    l.AddColumn(QStringLiteral("Dientes"), 600, T::Numero);
    l.AddColumn(QStringLiteral("Congelado"), 600);
    l.AddColumn(QStringLiteral("Fecha"), 1500, T::Fecha);
    l.AddColumn(QStringLiteral("Fecha Fin"), 1500, T::Fecha);
    l.AddColumn(QStringLiteral("Remito"), 1500);
}

void frmListadoArchivos::Form_Load() {
    Ocupado ocupado(*this);
    if (inicioSistema) inicioSistema();                                          // 1
    actualizarVerRemito();
    CargarSkin(this);                                                            // 2
    for (QPushButton* b : {cmdSalir, cmdExportar, cmdRecargar, CmdVer}) AjustarTextoBoton(b);
    ConfigList();                                                                // 3
    txtRuta->setText(Cfg(QStringLiteral("RutaArchivosScaners"), QString(), QStringLiteral("DATOS")));  // 4
    GeneraTxt_TransmisionesCodigos();                                            // 5
    listarArchivos();                                                            // 6
    ajustarAnchoVentana();
}

void frmListadoArchivos::ajustarAnchoVentana() {
    if (isMaximized() || isFullScreen()) return;
    // The inverse of Form_Resize: the list's width follows the window's
    // outer width less the file frame, the margin and the list's left.
    const int marco = frameGeometry().width() - width();
    const int necesario = lstListado->AnchoNecesario() + frmaArchivos->width() + twipsAPixeles(800) + lstListado->x() - marco;
    const QScreen* pantalla = screen();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect();
    const int ancho = std::min(necesario, disponible.isValid() ? disponible.width() - marco : necesario);
    if (ancho <= width()) return;
    resize(ancho, height());
    // Kept on the screen: moved left as far as its right edge went past.
    if (isVisible() && disponible.isValid() && frameGeometry().right() > disponible.right())
        move(std::max(disponible.left(), disponible.right() + 1 - frameGeometry().width()), y());
}

void frmListadoArchivos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmListadoArchivos::Form_Resize() {
    // Sizes in twips from the window's outer size; a step that would give a
    // negative size is skipped.
    const int W = aTwips(frameGeometry().width());
    const int H = aTwips(frameGeometry().height());
    auto ancho = [](QWidget* w, int twipsAncho) {
        if (twipsAncho >= 0) w->resize(twipsAPixeles(twipsAncho), w->height());
    };
    auto alto = [](QWidget* w, int twipsAlto) {
        if (twipsAlto >= 0) w->resize(w->width(), twipsAPixeles(twipsAlto));
    };
    ancho(frmResultado, W - aTwips(frmaArchivos->width()) - 800);
    alto(frmResultado, H - aTwips(frmResultado->y()) - 800);
    ancho(lstListado, aTwips(frmResultado->width()) - aTwips(lstListado->x()));
    alto(lstListado, aTwips(frmResultado->height()) - aTwips(lstListado->y()));
    alto(frmaArchivos, aTwips(frmResultado->height()));
    alto(lstArchivos, aTwips(frmaArchivos->height()) - aTwips(lstArchivos->y()));
}

bool frmListadoArchivos::eventFilter(QObject* obj, QEvent* e) {
    // The focus leaves the box inside the handling of the click or key that
    // moved it; the folder is saved once that is over, so that the press is
    // done before the save reaches the database.
    if (obj == txtRuta && e->type() == QEvent::FocusOut && !rutaPorGrabar_) {
        rutaPorGrabar_ = true;
        QMetaObject::invokeMethod(this, [this] { grabarRutaPendiente(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(obj, e);
}

void frmListadoArchivos::closeEvent(QCloseEvent* e) {
    if (txtRuta->hasFocus()) rutaPorGrabar_ = true;
    grabarRutaPendiente();
    QWidget::closeEvent(e);
}

void frmListadoArchivos::grabarRutaPendiente() {
    if (!rutaPorGrabar_) return;
    rutaPorGrabar_ = false;
    txtRuta_LostFocus();
}

void frmListadoArchivos::txtRuta_LostFocus() {
    GrabaDfg(QStringLiteral("RutaArchivosScaners"), txtRuta->text().trimmed(), QString(), false,
             QStringLiteral("DATOS"), true, false);
}

void frmListadoArchivos::cmdRecargar_Click() {
    grabarRutaPendiente();  // the zone files go to the folder typed just before
    if (!tomar()) return;
    Ocupado ocupado(*this);
    GeneraTxt_TransmisionesCodigos();
    listarArchivos();
}

void frmListadoArchivos::lstArchivos_Click() {
    if (!tomar()) {
        lstArchivos->SelectRow(elegido_);  // the refused click does not move the choice
        return;
    }
    if (elegido_ != 0) lstArchivos->lista().SetForeColor(elegido_, Qt::black);
    elegido_ = lstArchivos->SelectedIndex();
    if (elegido_ == 0) return;
    Ocupado ocupado(*this);
    cargarDatos(lstArchivos->lista().Item(elegido_).Text);
}

void frmListadoArchivos::lstArchivos_ColumnClick(int) {}

void frmListadoArchivos::lstListado_ColumnClick(int columna) {
    if (!tomar()) return;
    ListViewModel& l = lstListado->lista();
    l.SetSortKey(columna - 1);
    l.SetSortOrder(l.SortOrder() == ListViewModel::lvwAscending ? ListViewModel::lvwDescending
                                                                : ListViewModel::lvwAscending);
    l.SetSorted(true);
}

void frmListadoArchivos::cmdExportar_Click() {
    if (!tomar()) return;
    Ocupado ocupado(*this);
    ExportarListViewAExcel(lstListado->lista(), 0, false, QString());
}

void frmListadoArchivos::CmdVer_Click() {
    if (!tomar()) return;
    ImpresorComprobantes* impresor = impresorComprobantes();
    if (!impresor) return;
    const int fila = lstListado->SelectedIndex();
    if (fila == 0) {
        ui::MsgBox(QStringLiteral("Elija en la lista el registro cuyo remito quiere ver."), ui::vbInformation,
                   QStringLiteral("Atención"));
        return;
    }
    Ocupado ocupado(*this);
    QString tc = QStringLiteral("RM");
    QString comprobante = lstListado->lista().Item(fila).columna(13).trimmed();
    QString cuenta;
    QString fecha;
    if (!EsNumeroRemito(comprobante)) {
        ui::MsgBox(QStringLiteral("El registro no tiene un número de remito válido (\"%1\"): el número tiene 13 "
                                  "caracteres, la sucursal (4 dígitos), el número (8 dígitos) y la letra.")
                       .arg(comprobante),
                   ui::vbExclamation, QStringLiteral("Atención"));
        return;
    }
    try {
        if (!ExisteRemito(comprobante)) {
            ui::MsgBox(QStringLiteral("No existe el remito %1-%2-%3.")
                           .arg(comprobante.mid(0, 4), comprobante.mid(4, 8), comprobante.mid(12, 1)),
                       ui::vbExclamation, QStringLiteral("Atención"));
            return;
        }
        impresor->ImprimirPorTipoComprobante(tc, comprobante, cuenta, fecha);
    } catch (const rt::RuntimeError& e) {
        MostrarErrorOperador(e, std::nullopt, rt::Variant(QStringLiteral("CmdVer_Click")));
    }
}

void frmListadoArchivos::cmdSalir_Click() {
    grabarRutaPendiente();
    ui::EndProgram(0);
}
