#include "frame/display.h"

#include "frame/skin.h"
#include "platform/ui/operator.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QElapsedTimer>
#include <cmath>
#include <ctime>

namespace {

// Milliseconds of a cheap monotonic clock: the banner reads it at every step
// of a loop, and a few milliseconds of resolution are plenty for its interval.
qint64 Milisegundos() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
#else
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.elapsed();
#endif
}

// Positions are kept in twips as drawn; 15 twips make one pixel.
int tw(int twips) { return int(std::lround(twips / 15.0)); }

const QString kAbortado = QStringLiteral("Abortado");
const QString kCancelar = QStringLiteral("&Cancelar");

// The twelve animation frames: a ring of dots with one bright dot walking
// round. Each is drawn the first time it is shown, so the banner's first
// paint draws one.
const QPixmap& imagen(int n) {
    static QPixmap frames[12];
    const int i = (n + 11) % 12;  // images are numbered 1 to 12
    QPixmap& pm = frames[i];
    if (pm.isNull()) {
        pm = QPixmap(tw(1095), tw(975));
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(pm.width() / 2.0, pm.height() / 2.0);
        const double r = std::min(pm.width(), pm.height()) * 0.36;
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6.0;
            const int dist = (i - k + 12) % 12;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 70, 160, 255 - dist * 18));
            p.drawEllipse(c + QPointF(r * std::sin(a), -r * std::cos(a)), 4.5, 4.5);
        }
    }
    return pm;
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(tw(7845), tw(2790));

    QFont font(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    const int tops[3] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        LblCtrol[i] = new QLabel(this);
        LblCtrol[i]->setObjectName(QStringLiteral("LblCtrol_%1").arg(i));
        LblCtrol[i]->setFont(font);
        LblCtrol[i]->setAlignment(Qt::AlignCenter);
        LblCtrol[i]->setGeometry(0, tw(tops[i]), tw(7815), tw(290));
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(tw(3480), tw(1320), tw(1095), tw(975));
    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(tw(3120), tw(2400), tw(1695), tw(375));
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, [this] { CmdDisplayCancelar_Click(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
    Timer1->start();
}

void Lbf_CtrlDisplay::Form_Load() {
    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    CmdDisplayCancelar->setText(kCancelar);
    Image1->setPixmap(imagen(1));
    // Drawn at 200/255 opacity.
    setWindowOpacity(200.0 / 255.0);
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() {
    CmdDisplayCancelar->setText(kAbortado);
    abortado_ = true;
}

void Lbf_CtrlDisplay::Timer1_Timer() {
    frame_ = short(frame_ + 1);
    Image1->setPixmap(imagen(frame_));
    if (frame_ >= 12) frame_ = 0;
}

// ---------------------------------------------------------------------------

Dll_Display::~Dll_Display() { delete frm_.data(); }

Lbf_CtrlDisplay& Dll_Display::frm() {
    if (!frm_) {
        frm_ = new Lbf_CtrlDisplay();
        for (rt::Variant& l : lineas_) l = rt::Variant();
        pendientes_ = false;
        ultimo_ = -1;
        // Lines held back by the interval still reach the window on the next tick.
        QObject::connect(frm_->Timer1, &QTimer::timeout, frm_.data(), [this] { ponerLineas(); });
    }
    return *frm_;
}

QString Dll_Display::TextoNoNulo(const rt::Variant& v) {
    if (v.isNull()) return QString();
    try {
        return v.toString();
    } catch (...) {
        return QString();
    }
}

void Dll_Display::CartelInicio(const QString& Titulo, int PermiteCancelar) {
    Lbf_CtrlDisplay& f = frm();
    f.setWindowTitle(Titulo);
    f.CmdDisplayCancelar->setEnabled(PermiteCancelar != 0);
    f.show();
}

void Dll_Display::ponerLineas() {
    if (!frm_ || !pendientes_) return;
    for (int i = 0; i < 3; ++i) {
        const QString texto = TextoNoNulo(lineas_[i]);
        if (frm_->LblCtrol[i]->text() != texto) frm_->LblCtrol[i]->setText(texto);
    }
    pendientes_ = false;
}

void Dll_Display::refrescar() {
    ponerLineas();
    if (frm_->isVisible()) frm_->repaint();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<rt::Variant>& l1,
                                const std::optional<rt::Variant>& l2, const std::optional<rt::Variant>& l3) {
    frm();
    const std::optional<rt::Variant>* dadas[3] = {&l1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        if (dadas[i]->has_value()) {
            lineas_[i] = **dadas[i];  // turned into text when it is shown
            pendientes_ = true;
        }
    }
    // The lines, the repaint and the window events are brought up to date at
    // most once per interval; the cancel state is read on every call.
    const qint64 ahora = Milisegundos();
    if (ultimo_ < 0 || ahora - ultimo_ >= intervalo_) {
        refrescar();
        ui::DoEvents();
        ultimo_ = Milisegundos();
    }
    Cancelado = frm_ && frm_->abortado();
}

void Dll_Display::CartelCerrar() {
    Lbf_CtrlDisplay& f = frm();
    f.hide();
    delete &f;
    frm_.clear();
}

void Dll_Display::setSiempre_Visible(bool vNewValue) {
    Lbf_CtrlDisplay& f = frm();
    const QRect geo = f.geometry();
    const bool visible = f.isVisible();
    f.setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);  // hides a shown window
    f.setGeometry(geo);
    if (visible) f.show();
}

Dll_Display& gDisplay() {
    static Dll_Display* d = new Dll_Display();  // kept until the program ends
    return *d;
}

// ---------------------------------------------------------------------------

FrmMsg::FrmMsg(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("Mensaje"));
    setFixedSize(tw(6585), tw(1740));
    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    lbllinea1->setGeometry(tw(120), tw(120), tw(6375), tw(255));
    Label1 = new QLabel(QStringLiteral("..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(tw(120), tw(480), tw(6375), tw(255));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(tw(120), tw(1080), tw(6375), tw(495));
    pb->setRange(0, 100);
    new SkinFramework(this);
    Form_Load();
}

void FrmMsg::Form_Load() { CargarSkin(this); }
