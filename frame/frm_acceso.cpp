#include "frame/frm_acceso.h"

#include "db/db_dll.h"
#include "db/failing_step.h"
#include "db/session_user.h"
#include "db/sql_literals.h"
#include "frame/error_dialog.h"
#include "frame/helpers.h"
#include "frame/startup_suite.h"
#include "frame/startup_text.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Positions are given in twips: 15 twips to the pixel.
QRect tw(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QFont sansSerif(bool bold = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

QLabel* etiqueta(QWidget* parent, const QString& texto, QRect r) {
    auto* l = new QLabel(texto, parent);
    l->setGeometry(r);
    l->setFont(sansSerif());
    return l;
}

QLineEdit* caja(QWidget* parent, const QString& nombre, const QString& tip, QRect r) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(nombre);
    t->setToolTip(tip);
    t->setGeometry(r);
    QPalette p = t->palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    t->setPalette(p);
    return t;
}

void bandaAzul(QLabel* l) {
    l->setFont(sansSerif(true));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::blue);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
}

constexpr int kErrCerrado = 3704;

bool errorIgnorableRegistro(long n) {
    return n == kErrCerrado || n == static_cast<long>(static_cast<int>(0x80070420u)) || n == 1056 || n == 440 ||
           n == 20480;
}

}  // namespace

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);
    setFixedSize(8685 / 15, 4695 / 15);
    crearControles();
}

void frmAcceso::crearControles() {
    Label1[2] = new QLabel(QStringLiteral("Control de Acceso"), this);
    Label1[2]->setGeometry(tw(0, 0, 8775, 375));
    Label1[2]->setFont(sansSerif(true));
    Label1[2]->setAutoFillBackground(true);
    {
        QPalette p = Label1[2]->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        Label1[2]->setPalette(p);
    }
    Label7 = new QLabel(TituloFamilia(), this);
    Label7->setGeometry(tw(0, 360, 8775, 735));
    Label7->setFont(QFont(QStringLiteral("Tahoma"), 24, QFont::Bold));
    Label7->setAlignment(Qt::AlignCenter);
    Label8 = etiqueta(this, DireccionSitio(), tw(0, 900, 8775, 255));
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setCursor(Qt::PointingHandCursor);
    {
        QPalette p = Label8->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        Label8->setPalette(p);
    }
    Label8->installEventFilter(this);
    Label1[0] = etiqueta(this, QStringLiteral("AUTENTICACION"), tw(240, 1200, 4575, 255));
    bandaAzul(Label1[0]);
    Label1[1] = etiqueta(this, QStringLiteral("Conexiones registradas"), tw(5040, 1200, 3375, 255));
    bandaAzul(Label1[1]);

    framAcceso = new QFrame(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    framAcceso->setFrameShape(QFrame::Box);
    framAcceso->setGeometry(tw(120, 1440, 4695, 2340));
    Label2 = etiqueta(framAcceso, QStringLiteral("Usuario"), tw(240, 240, 975, 255));
    TxtUserId = caja(framAcceso, QStringLiteral("TxtUserId"), QStringLiteral("Ingrese el nombre de usuario"),
                     tw(1440, 240, 3135, 285));
    TxtUserId->setText(QStringLiteral(" "));
    Label3 = etiqueta(framAcceso, QStringLiteral("Contraseña"), tw(240, 600, 975, 255));
    TxtUserPassword = caja(framAcceso, QStringLiteral("TxtUserPassword"), QStringLiteral("Ingrese la contraseña"),
                           tw(1440, 600, 3135, 285));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    Label4 = etiqueta(framAcceso, QStringLiteral("Base de datos"), tw(240, 960, 1215, 255));
    TxtDbName = caja(framAcceso, QStringLiteral("TxtDbName"), QStringLiteral("ingrese el nombre de la base de datos"),
                     tw(1440, 960, 3135, 285));
    Label5 = etiqueta(framAcceso, QStringLiteral("Servidor"), tw(240, 1320, 975, 255));
    TxtServidor = caja(framAcceso, QStringLiteral("TxtServidor"),
                       QStringLiteral("ingrese el nombre del servidor e instancia"), tw(1440, 1320, 3135, 285));
    Label6 = etiqueta(framAcceso, QStringLiteral("Plataforma"), tw(240, 1920, 975, 255));
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    CboPlataformaDB->setGeometry(tw(1425, 1890, 2190, 315));
    TxtPuerto = caja(framAcceso, QStringLiteral("TxtPuerto"), QStringLiteral("Ingrese el Puerto "), tw(3840, 1920, 735, 285));
    TxtPuerto->setText(QStringLiteral("1433"));

    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setGeometry(tw(5040, 1440, 3375, 1980));
    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    CmdRegistrar->setGeometry(tw(5040, 3480, 1095, 255));
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    CmdLineaComando->setGeometry(tw(6360, 3480, 1950, 255));
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(240 / 15, 3960 / 15, (8400 - 240) / 15, 1);
    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcAceptar->setGeometry(tw(2527, 4200, 1590, 375));
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    bcCancelar->setGeometry(tw(4567, 4200, 1590, 372));
    for (QPushButton* b : {CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Tab order: user, password, database, server, (port / platform), Conectar, Cancelar.
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);

    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) t->installEventFilter(this);
    bcAceptar->installEventFilter(this);
    lstBases->installEventFilter(this);
    connect(TxtDbName, &QLineEdit::textChanged, this, [this] { TxtDbName_Change(); });
    connect(TxtServidor, &QLineEdit::textChanged, this, [this] { TxtServidor_Change(); });
    connect(TxtUserPassword, &QLineEdit::textChanged, this, [this] { TxtUserPassword_Change(); });
    connect(bcAceptar, &QPushButton::clicked, this, [this] { bcAceptar_Click(); });
    connect(bcCancelar, &QPushButton::clicked, this, [this] { bcCancelar_Click(); });
    connect(CmdRegistrar, &QPushButton::clicked, this, [this] { CmdRegistrar_Click(); });
    connect(CmdLineaComando, &QPushButton::clicked, this, [this] { CmdLineaComando_Click(); });
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) lstBases_Click();
    });
    connect(lstBases, &QListWidget::itemClicked, this, [this] { lstBases_Click(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });
}

QString frmAcceso::TituloFamilia() { return QStringLiteral("Sistema de Gestión"); }
QString frmAcceso::DireccionSitio() { return QStringLiteral("www.example.com"); }

// ---- loading and hints ------------------------------------------------------

void frmAcceso::Form_Load() {
    aceptar_ = false;
    cargado_ = true;
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.width() / 2 - width() / 2, g.height() / 2 - height() / 2);
    }
    llenarlist();
    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(t);
}

QString frmAcceso::Sugerencia(const QLineEdit* ObjTxt) {
    const QString n = ObjTxt ? ObjTxt->objectName() : QString();
    if (n == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (n == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (n == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

QString frmAcceso::Valor(const QLineEdit* ObjTxt) {
    const QString hint = Sugerencia(ObjTxt);
    const QString t = ObjTxt->text();
    return (!hint.isEmpty() && t == hint) ? QString() : t;
}

void frmAcceso::MensajeInicial(QLineEdit* ObjTxt) {
    if (enMensaje_ || !ObjTxt) return;
    const QString hint = Sugerencia(ObjTxt);
    const QString texto = ObjTxt->text();
    if (!frame::Recortar(texto).isEmpty() && texto != hint) return;
    enMensaje_ = true;
    if (texto != hint) ObjTxt->setText(hint);
    QPalette p = ObjTxt->palette();
    p.setColor(QPalette::Text, QColor(2, 0, 0));
    ObjTxt->setPalette(p);
    ObjTxt->setSelection(0, int(frame::Recortar(ObjTxt->text()).size()));
    ObjTxt->update();
    enMensaje_ = false;
}

void frmAcceso::TxtDbName_Change() { MensajeInicial(TxtDbName); }
void frmAcceso::TxtServidor_Change() { MensajeInicial(TxtServidor); }
void frmAcceso::TxtUserPassword_Change() { MensajeInicial(TxtUserPassword); }
void frmAcceso::TxtUserId_GotFocus() { MensajeInicial(TxtUserId); }

void frmAcceso::TxtUserId_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) TxtUserPassword->setFocus();
}
void frmAcceso::TxtUserPassword_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) TxtDbName->setFocus();
}
void frmAcceso::TxtDbName_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) TxtServidor->setFocus();
}
void frmAcceso::TxtServidor_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) bcAceptar->setFocus();
}

void frmAcceso::lstBases_KeyDown(int) { AsignarDatosBase(); }

bool frmAcceso::MuestraSugerencia(const QLineEdit* ObjTxt) {
    const QString hint = Sugerencia(ObjTxt);
    return !hint.isEmpty() && ObjTxt->text() == hint;
}

// A box showing its hint keeps the whole hint selected while it has the
// focus, however the focus came (a click, Tab, Enter from the box before),
// so the first key typed replaces it.
bool frmAcceso::filtrarSugerencia(QLineEdit* caja, QEvent* event) {
    const auto seleccionar = [caja] {
        if (MuestraSugerencia(caja)) caja->setSelection(0, int(caja->text().size()));
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (caja == TxtUserId) TxtUserId_GotFocus();
        seleccionar();
        // After the line edit's own handling of the focus and of the click
        // that brought it.
        QTimer::singleShot(0, caja, [caja, seleccionar] {
            if (caja->hasFocus()) seleccionar();
        });
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // A click into the hint does not place the caret inside it.
        const auto* m = static_cast<QMouseEvent*>(event);
        if (!MuestraSugerencia(caja) || ((m->button() | m->buttons()) & (Qt::LeftButton | Qt::MiddleButton)) == 0)
            return false;
        if (event->type() == QEvent::MouseButtonPress && !caja->hasFocus()) caja->setFocus(Qt::MouseFocusReason);
        seleccionar();
        return true;
    }
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool escribe = (!k->text().isEmpty() && k->text().at(0).isPrint()) || k->key() == Qt::Key_Backspace ||
                             k->key() == Qt::Key_Delete;
        if (escribe && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) seleccionar();
        return false;
    }
    default:
        return false;
    }
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event) {
    for (QLineEdit* caja : {TxtUserId, TxtDbName, TxtServidor})
        if (watched == caja && filtrarSugerencia(caja, event)) return true;
    if (watched == Label8 && event->type() == QEvent::MouseButtonRelease) {
        Label8_Click();
        return true;
    } else if (watched == lstBases && event->type() == QEvent::KeyPress) {
        const bool r = QDialog::eventFilter(watched, event);
        lstBases_KeyDown(static_cast<QKeyEvent*>(event)->key());
        return r;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == TxtUserId) TxtUserId_KeyPress(13);
            else if (watched == TxtUserPassword) TxtUserPassword_KeyPress(13);
            else if (watched == TxtDbName) TxtDbName_KeyPress(13);
            else if (watched == TxtServidor) TxtServidor_KeyPress(13);
            else if (watched == bcAceptar) bcAceptar->click();
            else return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAcceso::reject() { bcCancelar_Click(); }

void frmAcceso::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        raise();
        activateWindow();
    });
}

// ---- db::DialogoAcceso --------------------------------------------------------

void frmAcceso::Cargar(const db::CamposAcceso& campos) {
    if (!cargado_) Form_Load();
    TxtDbName->setText(campos.TxtDbName);
    TxtServidor->setText(campos.TxtServidor);
    TxtUserId->setText(campos.TxtUserId);
    TxtUserPassword->setText(campos.TxtUserPassword);
    CboPlataformaDB->setCurrentIndex(campos.CboPlataformaDB);
    for (QLineEdit* t : {TxtDbName, TxtServidor, TxtUserPassword}) MensajeInicial(t);
}

void frmAcceso::MostrarModal() {
    TxtUserId->setFocus();
    exec();
}

db::CamposAcceso frmAcceso::Campos() const {
    return {Valor(TxtDbName), Valor(TxtServidor), Valor(TxtUserId), TxtUserPassword->text(),
            CboPlataformaDB->currentIndex()};
}

void frmAcceso::Ocultar() {
    hide();
    cargado_ = false;
}

// ---- closing ------------------------------------------------------------------

void frmAcceso::bcAceptar_Click() {
    const QString nombre = frame::NombreConexion(Valor(TxtServidor), Valor(TxtDbName));
    ServidorElegido.clear();
    DatosBase(nombre);
    gUsuarioActual = Valor(TxtUserId);
    gPasswordUsuario = TxtUserPassword->text();
    if (frame::Recortar(ServidorElegido).isEmpty()) {
        ServidorElegido = Valor(TxtServidor);
        DbNameElegida = Valor(TxtDbName);
        UsuarioElegido = Valor(TxtUserId);
        PasswordElegido = TxtUserPassword->text();
    }
    aceptar_ = true;
    RegistrarBases();
    QDialog::done(QDialog::Accepted);
}

void frmAcceso::bcCancelar_Click() {
    aceptar_ = false;
    QDialog::done(QDialog::Rejected);
}

void frmAcceso::Label8_Click() { AbrirArchivoExterno(DireccionSitio(), true); }

void frmAcceso::lstBases_Click() { AsignarDatosBase(); }

void frmAcceso::lstBases_DblClick() {
    AsignarDatosBase();
    bcAceptar_Click();
}

// ---- registered connections ------------------------------------------------------

void frmAcceso::llenarlist() {
    ArchivoBases = frame::RutaBases(rt::ProgramFolder());
    if (!QFileInfo::exists(ArchivoBases)) {
        lstBases->clear();
        return;
    }
    lstBases->clear();
    std::vector<frame::RegistroBase> registros;
    const db::Paso paso = db::EjecutarPaso([&] { registros = frame::LeerBases(ArchivoBases); },
                                           [](const rt::RuntimeError& e) {
                                               return MostrarErrorOperador(e, std::nullopt, QStringLiteral("FormLoad"));
                                           });
    if (paso != db::Paso::Hecho) return;
    QSignalBlocker bloqueo(lstBases);
    for (const frame::RegistroBase& r : registros)
        if (!frame::Recortar(r.Nombre).isEmpty()) lstBases->addItem(r.Nombre);
    bloqueo.unblock();
    if (lstBases->count() > 0) {
        lstBases->setCurrentRow(0);
    }
}

void frmAcceso::DatosBase(const QString& Nombre) {
    const QString ruta = frame::RutaBases(rt::ProgramFolder());
    if (!QFileInfo::exists(ruta)) return;
    try {
        for (const frame::RegistroBase& r : frame::LeerBases(ruta)) {
            if (frame::Recortar(r.Nombre) == frame::Recortar(Nombre)) {
                ServidorElegido = r.Servidor;
                DbNameElegida = r.DbName;
                UsuarioElegido = r.Usuario;
                PasswordElegido = frame::DescifrarClave(r.Password);
                break;
            }
        }
    } catch (const rt::RuntimeError& e) {
        MostrarErrorOperador(e, std::nullopt, QStringLiteral("DatosBase"));
    }
}

void frmAcceso::AsignarDatosBase() {
    QListWidgetItem* item = lstBases->currentItem();
    if (!item) return;
    DatosBase(frame::Recortar(item->text()));
    // The port follows a SQL Server name; an embedded server keeps its folder.
    const qsizetype dosPuntos = frame::EsServidorEmbebido(ServidorElegido) ? -1 : ServidorElegido.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) {
        Puerto = ServidorElegido.mid(dosPuntos + 1);
        ServidorElegido = frame::Recortar(ServidorElegido.toUpper()).section(QLatin1Char(':'), 0, 0);
    }
    TxtServidor->setText(ServidorElegido);
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(DbNameElegida);
    TxtPuerto->setText(Puerto.toString());
}

void frmAcceso::RegistrarBases() {
    ArchivoBases = frame::RutaBases(rt::ProgramFolder());
    if (!QFileInfo::exists(ArchivoBases)) CmdRegistrar_Click();
}

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor) {
    ado::Connection prueba;
    const QString cadena = QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";Server=") + db::ValorConexion(Servidor) +
                           QStringLiteral(";Database =") + db::ValorConexion(Dbname) + QStringLiteral(";UId=") +
                           db::ValorConexion(Usuario) + QStringLiteral(";Pwd=") + db::ValorConexion(Password) +
                           QStringLiteral(";");
    try {
        prueba.Open(cadena);
        prueba.Close();
        return true;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

void frmAcceso::CmdRegistrar_Click() {
    try {
        if (!registrar()) return;
    } catch (const rt::RuntimeError& e) {
        if (!errorIgnorableRegistro(e.Number)) {
            const QString numero = e.Number >= 0 ? QStringLiteral(" %1").arg(e.Number) : QString::number(e.Number);
            ui::MsgBox(QStringLiteral("SQL Server start failed.  \rSQL-DMO error:  ") + numero + QLatin1Char(' ') +
                           e.Description,
                       ui::vbOKOnly, ui::programTitle());
        }
    }
    llenarlist();
}

// Steps 1 to 10 of the registration. The typed data are tried on connections
// of their own: the main database connection stays as it is.
bool frmAcceso::registrar() {
    const QString nombre = frame::NombreConexion(Valor(TxtServidor), Valor(TxtDbName));
    ServidorElegido.clear();
    DatosBase(nombre);
    if (!frame::Recortar(ServidorElegido).isEmpty()) {
        ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                   QStringLiteral("Atencion"));
        return false;
    }
    const rt::Currency puerto = frame::ValorNumerico(TxtPuerto->text());
    Puerto = puerto == rt::Currency() ? rt::Variant(1433) : rt::Variant(puerto);

    const QString servidor = frame::Recortar(Valor(TxtServidor));
    const QString usuario = frame::Recortar(Valor(TxtUserId));
    const QString password = frame::Recortar(TxtUserPassword->text());
    const QString dbName = frame::Recortar(Valor(TxtDbName));
    for (QLineEdit* caja : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
        if (Valor(caja) == caja->text()) caja->setText(frame::Recortar(caja->text()));

    DB_Dll& db = gDB();
    QString dbOdbc = db.gDBName;
    const auto agregar = [&](const QString& u, const QString& p) {
        frame::AgregaBaseALista(frame::RutaBases(rt::ProgramFolder()), nombre, dbName, u, p, servidor, QString(), false,
                                &frame::CifrarClave);
    };
    if (ExisteBaseDeDatos(servidor, dbName.toUpper(), db.gUsuario, db.gUserPassWord, db.pSQLOLEDB())) {
        agregar(db.gUsuario, db.gUserPassWord);
    } else {
        DB_Dll prueba;
        prueba.gServidor = servidor;
        prueba.gUsuario = usuario;
        prueba.gUserPassWord = password;
        prueba.gDBName = dbName;
        prueba.OpenServerADODB(false, 3, QString(), false, false);
        if (!prueba.gOpenFlag) {
            ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + servidor +
                           QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                       ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
            return false;
        }
        try {
            prueba.gCnn.Close();
        } catch (const rt::RuntimeError&) {
        }
        dbOdbc = dbName;
        agregar(usuario, password);
    }

    const QString odbc = rt::FindFileNoCase(rt::ProgramFolder(), QStringLiteral("ODBC.exe"));
    if (!odbc.isEmpty())
        QProcess::startDetached(odbc, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=") + dbOdbc +
                                       QStringLiteral(";")});
    return true;
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
    QProcess p;
    p.startCommand(Archivo);
    if (!p.waitForStarted()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning) break;
        ui::DoEvents();
    }
    return true;
}

frmAcceso& gFrmAcceso() {
    static frmAcceso* f = new frmAcceso;
    return *f;
}
