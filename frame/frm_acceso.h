// frmAcceso: the modal connection dialog. The operator names the application
// user and password and the database connection (server, database,
// platform); the dialog lists the registered connections of BASES.TXT,
// registers the typed connection and writes a desktop shortcut that starts
// the program on it. It is the connection dialog the database class and the
// login show (db::DialogoAcceso).
#pragma once

#include "db/access_dialog.h"
#include "frame/bases_txt.h"
#include "platform/runtime/variant.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso : public QDialog, public db::DialogoAcceso {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);

    // ---- controls ------------------------------------------------------------
    QLabel* Label1[3] = {};
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QFrame* framAcceso = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;

    // ---- state ---------------------------------------------------------------
    // The chosen connection (password in clear) and the port value.
    QString ServidorElegido, DbNameElegida, UsuarioElegido, PasswordElegido;
    rt::Variant Puerto;
    QString ArchivoBases;       // path of BASES.TXT
    QString CarpetaEscritorio;  // where shortcuts go; empty: the desktop
    QString Ejecutable;         // what a shortcut starts; empty: the running program

    // ---- db::DialogoAcceso -----------------------------------------------------
    void Cargar(const db::CamposAcceso& campos) override;
    void MostrarModal() override;
    bool Aceptar() const override { return aceptar_; }
    db::CamposAcceso Campos() const override;
    void Ocultar() override;

    // ---- operations ----------------------------------------------------------
    void Form_Load();
    bool Cargado() const { return cargado_; }
    void MensajeInicial(QLineEdit* ObjTxt);
    // The box's hint text ("" for boxes without one).
    static QString Sugerencia(const QLineEdit* ObjTxt);
    // The box's value: empty while the box shows its hint.
    static QString Valor(const QLineEdit* ObjTxt);
    // The box shows its hint (a box without one never does).
    static bool MuestraSugerencia(const QLineEdit* ObjTxt);
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    void RegistrarBases();
    void llenarlist();
    void DatosBase(const QString& Nombre);
    // Test-opens a connection on a connection of its own; the main database
    // connection is not touched.
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    void AsignarDatosBase();

    // ---- events --------------------------------------------------------------
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void Label8_Click();
    void lstBases_Click();
    void lstBases_DblClick();
    void lstBases_KeyDown(int KeyCode);
    void TxtDbName_Change();
    void TxtServidor_Change();
    void TxtUserPassword_Change();
    void TxtUserId_GotFocus();
    // Enter (13) moves the focus to the next box; the character is left to the box.
    void TxtUserId_KeyPress(int KeyAscii);
    void TxtUserPassword_KeyPress(int KeyAscii);
    void TxtDbName_KeyPress(int KeyAscii);
    void TxtServidor_KeyPress(int KeyAscii);

    // The texts of the product-family and web-site labels.
    static QString TituloFamilia();
    static QString DireccionSitio();
    // The shortcut's file and its arguments, one per command-line item.
    QString RutaAccesoDirecto() const;
    QStringList ArgumentosAccesoDirecto() const;
    // The shortcut file's text: it starts `programa` with the program folder
    // and the typed connection; the icon is the program's own (the image of
    // the program's name beside it), left out when there is none.
    QString ContenidoAccesoDirecto(const QString& programa) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    // The dialog has no frame, so the window manager may not hand it the
    // keyboard by itself: it asks for activation once it is on screen.
    void showEvent(QShowEvent* event) override;

private:
    void crearControles();
    // Keeps a box's hint selected; true when the event is used up.
    bool filtrarSugerencia(QLineEdit* caja, QEvent* event);
    // Steps 1 to 10 of the registration; false when it ended before the
    // list is to be refreshed (an existing name, a connection that failed).
    bool registrar();
    bool aceptar_ = false;
    bool cargado_ = false;
    bool enMensaje_ = false;
};

// The program's one connection dialog, created on first use.
frmAcceso& gFrmAcceso();

namespace frame {
// The command-line text "; "-items of a desktop shortcut for the typed
// connection: server, database and user; password, additional parameter,
// logged-in user and cash desk left empty.
QString LineaAccesoDirecto(const QString& servidor, const QString& dbName, const QString& usuario);
// One line of a .desktop file's Exec key: every argument double-quoted with
// the escapes the format asks for.
QString ExecEscritorio(const QString& programa, const QStringList& argumentos);
}  // namespace frame
