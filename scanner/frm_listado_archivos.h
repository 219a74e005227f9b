// The program's start-up window: the scanner folder on the left, the records
// of the chosen scanner file on the right.
//
// One long operation at a time: while a listing, a file load, the zone export
// or the spreadsheet export runs (they let window events run), the other
// commands of the window are refused, so the lists are never cleared or
// refilled in the middle of another operation.
#pragma once

#include "scanner/list_view.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SkinFramework;

// Fits the caption of `boton` to its width: when it is wider, the window's
// font is made smaller in steps of half a point (down to 6 pt) until it fits.
void AjustarTextoBoton(QPushButton* boton);

class frmListadoArchivos : public QWidget {
    Q_OBJECT
public:
    explicit frmListadoArchivos(QWidget* parent = nullptr);

    // ---- controls ----
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtRuta = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdExportar = nullptr;
    QGroupBox* frmaArchivos = nullptr;
    ListView* lstArchivos = nullptr;
    QGroupBox* frmResultado = nullptr;
    ListView* lstListado = nullptr;
    QPushButton* cmdRecargar = nullptr;
    QPushButton* CmdVer = nullptr;
    QLabel* lblTot = nullptr;
    SkinFramework* SkinFramework1 = nullptr;  // the window skin control

    // ---- public members ----
    void CargarArhChatGPT();
    void CargarARCHIVONEW();
    void CargarDatos(const QString& NombreArchivo);
    void ConfigList();

    // ---- event handlers ----
    void Form_Load();
    void Form_Resize();
    void txtRuta_LostFocus();
    void cmdRecargar_Click();
    void lstArchivos_Click();
    void lstArchivos_ColumnClick(int columna);
    void lstListado_ColumnClick(int columna);
    void cmdExportar_Click();
    void CmdVer_Click();
    void cmdSalir_Click();

    // The shared start-up the load handler runs first; the program's own
    // (IniciarSistema) by default, replaced by tests, left empty when the
    // session was started before the window was built.
    std::function<void()> inicioSistema;
    // The program's own start-up: connection, login and access log.
    static void IniciarSistema();

    bool ocupado() const { return ocupado_; }
    std::int32_t archivoElegido() const { return elegido_; }
    // Enables "&Ver Remito" only when a printing implementation is installed.
    void actualizarVerRemito();
    // Widens the window (never narrows it) until the result list shows all
    // its columns, as far as the screen allows; a maximized window stays so.
    void ajustarAnchoVentana();

protected:
    void resizeEvent(QResizeEvent* e) override;
    // A folder typed in the box is saved before the window closes, whether
    // the box still has the focus or its save is still waiting.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // Marks the window busy for the lifetime of one operation.
    class Ocupado {
    public:
        explicit Ocupado(frmListadoArchivos& f) : f_(f) { f_.ocupado_ = true; }
        ~Ocupado() { f_.ocupado_ = false; }
        Ocupado(const Ocupado&) = delete;
        Ocupado& operator=(const Ocupado&) = delete;

    private:
        frmListadoArchivos& f_;
    };
    bool tomar();  // false (and the command refused) while another operation runs

    // The bodies of the public members, run while the window is busy.
    void listarArchivos();
    void cargarDatos(const QString& NombreArchivo);
    // CargarDatos, one code line at a time, through the queries of the
    // code's view, prepared once for the file.
    struct VistaPreparada;
    void CargarRegistro(VistaPreparada& vista, const QString& letra, std::int32_t id);
    void VerificaRegistro(VistaPreparada& vista, std::int32_t id, int fila);

    // Saves the folder box when it lost the focus and was not saved since.
    void grabarRutaPendiente();

    std::int32_t elegido_ = 0;  // row of the file loaded last (1-based); 0 = none, or the list was read again since
    bool ocupado_ = false;
    bool rutaPorGrabar_ = false;  // the folder box lost the focus, its save is pending
};
