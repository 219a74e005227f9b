// The progress banner: a small translucent window with three text lines, a
// running animation and a cancel button that long loops poll.
//
//   gDisplay().CartelInicio(titulo, 1);
//   for (...) { bool cancelado; gDisplay().CartelMostrar(cancelado, a, b); if (cancelado) break; }
//   gDisplay().CartelCerrar();
#pragma once

#include "platform/runtime/variant.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

// The banner window. Its cancel state shows in the cancel button's caption.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    Lbf_CtrlDisplay();

    QLabel* LblCtrol[3] = {};
    QLabel* Image1 = nullptr;
    QPushButton* CmdDisplayCancelar = nullptr;
    QTimer* Timer1 = nullptr;
    int frame() const { return frame_; }
    // The operator cancelled: the cancel button reads "Abortado" (kept as a
    // flag too, as it is read at every step of a loop).
    bool abortado() const { return abortado_; }

    void CmdDisplayCancelar_Click();
    void Timer1_Timer();

private:
    void Form_Load();
    short frame_ = 0;
    bool abortado_ = false;
};

class Dll_Display {
public:
    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Shows the banner; the cancel button is enabled when PermiteCancelar != 0.
    void CartelInicio(const QString& Titulo, int PermiteCancelar);
    // Sets the given lines, reports the cancel state and lets window events run.
    void CartelMostrar(bool& Cancelado, const std::optional<rt::Variant>& l1 = std::nullopt,
                       const std::optional<rt::Variant>& l2 = std::nullopt,
                       const std::optional<rt::Variant>& l3 = std::nullopt);
    // Hides and unloads the banner; the next use builds a fresh window.
    void CartelCerrar();
    // Stay-on-top on or off; size and position are kept.
    void setSiempre_Visible(bool vNewValue);

    // Window events and repaints run at most once per interval (milliseconds)
    // so a tight loop is not slowed; 0 runs them on every call.
    void setIntervalo(int ms) { intervalo_ = ms; }
    int intervalo() const { return intervalo_; }

    // The window, when loaded (for tests and callers that position it).
    Lbf_CtrlDisplay* ventana() const { return frm_; }

private:
    Lbf_CtrlDisplay& frm();
    static QString TextoNoNulo(const rt::Variant& v);
    void ponerLineas();
    void refrescar();

    QPointer<Lbf_CtrlDisplay> frm_;
    rt::Variant lineas_[3];  // the lines as given, shown at the next refresh
    bool pendientes_ = false;
    qint64 ultimo_ = -1;  // clock of the last refresh, -1 before the first
    int intervalo_ = 50;
};

// The program's banner, created on first use and kept until the program ends.
Dll_Display& gDisplay();

class QProgressBar;

// A small skinned message window with two text lines and a progress bar.
class FrmMsg : public QWidget {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);
    QLabel* lbllinea1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* pb = nullptr;

private:
    void Form_Load();
};
