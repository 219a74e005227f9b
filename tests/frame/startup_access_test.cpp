// The access-log row and the connection dialog.
#include "frame/access_log.h"
#include "frame/bases_txt.h"
#include "frame/frm_acceso.h"
#include "tests/frame/startup_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace startuptest {
namespace {

class AccesoTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        gDB().gServidor = tmp->server();
        gDB().gDBName = tmp->database();
        gDB().gUsuario = QStringLiteral("loginbase");
        gDB().OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(gDB().gOpenFlag);
        op.fixedNow = QDateTime(QDate(2026, 12, 14), QTime(9, 5));
    }
    QString columna(const QString& c) const {
        return tmp->scalar(QStringLiteral("SELECT ") + c + QStringLiteral(" FROM Control_Acceso ORDER BY Id DESC LIMIT 1"));
    }
};

TEST_F(AccesoTest, RowHoldsTheExactValues) {
    rt::SetProgramName(QStringLiteral("PROG1"));
    gUsuarioActual = QStringLiteral(" o'neil ");
    RegistraControlAcceso();
    EXPECT_EQ(columna(QStringLiteral("Maquina")), QStringLiteral("CAJA01"));
    EXPECT_EQ(columna(QStringLiteral("Usuario")), QStringLiteral("O'NEIL"));
    EXPECT_EQ(columna(QStringLiteral("Formulario")), QStringLiteral("PROG1"));
    EXPECT_EQ(columna(QStringLiteral("Tarea")), QString());
    EXPECT_EQ(columna(QStringLiteral("Ingreso")), QStringLiteral("2026-12-14 09:05:00"));
    EXPECT_EQ(columna(QStringLiteral("NombreUsuario")), QStringLiteral(" o'neil "));
    EXPECT_EQ(gUsuarioActual, QStringLiteral(" o'neil "));
}

TEST_F(AccesoTest, TaskOfTheUsersMenuIsRecordedInUpperCase) {
    gUsuarioActual = QStringLiteral("demo");
    RegistraControlAcceso();
    EXPECT_EQ(columna(QStringLiteral("Tarea")), QStringLiteral("LECTURA DE ARCHIVOS DE SCANNER"));
}

TEST_F(AccesoTest, ProgramNameIsMatchedLiterallyInTheMenu) {
    tmp->exec(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('X1', 'PROGAB1', 'Otra');"
                             "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('demo', 'X1')"));
    rt::SetProgramName(QStringLiteral("PROG_1"));
    gUsuarioActual = QStringLiteral("demo");
    RegistraControlAcceso();
    EXPECT_EQ(columna(QStringLiteral("Tarea")), QString());
    EXPECT_TRUE(frame::ConsultaTareaAcceso(QStringLiteral("demo"), QStringLiteral("A%_[B"))
                    .contains(QStringLiteral("LIKE '%A!%!_![B%' ESCAPE '!'")));
}

TEST_F(AccesoTest, EmptyUserBecomesTheDatabaseLoginAndTheMainProgramWritesNoRow) {
    RegistraControlAcceso();
    EXPECT_EQ(gUsuarioActual, QStringLiteral("loginbase"));
    EXPECT_EQ(columna(QStringLiteral("Usuario")), QStringLiteral("LOGINBASE"));
    rt::SetProgramName(QStringLiteral("kd714mz"));
    const QString antes = tmp->scalar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso"));
    RegistraControlAcceso();
    EXPECT_EQ(tmp->scalar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), antes);
}

// ---- the connection dialog -------------------------------------------------

class DialogoTest : public AccesoTest {
protected:
    bool app = (qtApp(), true);  // the window needs the application first
    frmAcceso f;
    QTemporaryDir escritorio;
    void SetUp() override {
        AccesoTest::SetUp();
        f.CarpetaEscritorio = escritorio.path();
    }
    QString bases() const { return frame::RutaBases(rt::ProgramFolder()); }
};

TEST_F(DialogoTest, EmptyBoxesShowTheirHintsAndHandBackEmptyValues) {
    f.Cargar({QString(), QString(), QString(), QString(), 0});
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("ingrese el nombre de la base de datos"));
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("ingrese el nombre del servidor e instancia"));
    f.MensajeInicial(f.TxtUserId);
    EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(f.TxtUserId->selectedText(), QStringLiteral("Ingrese el usuario"));
    const db::CamposAcceso c = f.Campos();
    EXPECT_EQ(c.TxtDbName, QString());
    EXPECT_EQ(c.TxtServidor, QString());
    EXPECT_EQ(c.TxtUserId, QString());
    // Blanks only bring the hint back.
    f.TxtServidor->setText(QStringLiteral("SRV"));
    f.TxtServidor->setText(QStringLiteral("   "));
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("ingrese el nombre del servidor e instancia"));
}

// A box showing its hint has it all selected however it gets the focus, so
// the first key replaces it; a box left on its hint is empty for Conectar
// and for the shortcut.
TEST_F(DialogoTest, ClickOrTabIntoAHintAndTypeReplacesIt) {
    f.Cargar({QString(), QString(), QString(), QString(), 0});
    f.show();
    QApplication::setActiveWindow(&f);
    f.bcCancelar->setFocus();
    QApplication::processEvents();
    for (QLineEdit* caja : {f.TxtUserId, f.TxtDbName}) {
        ASSERT_FALSE(caja->hasFocus());
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(caja->hasFocus());
        EXPECT_EQ(caja->selectedText(), frmAcceso::Sugerencia(caja));
        // A second click, and a double click, leave it selected too.
        QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(caja->width() / 3, caja->height() / 2));
        QTest::mouseDClick(caja, Qt::LeftButton, {}, caja->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(caja->selectedText(), frmAcceso::Sugerencia(caja));
        QTest::keyClicks(caja, QStringLiteral("demo"));
        EXPECT_EQ(caja->text(), QStringLiteral("demo"));
        f.bcCancelar->setFocus();
    }
    // By keyboard: Tab into the server box, an arrow key, then typing.
    f.TxtDbName->setFocus();
    QTest::keyClick(f.TxtDbName, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(f.TxtServidor->hasFocus());
    EXPECT_EQ(f.TxtServidor->selectedText(), frmAcceso::Sugerencia(f.TxtServidor));
    QTest::keyClick(f.TxtServidor, Qt::Key_Left);
    QTest::keyClicks(f.TxtServidor, QStringLiteral("srv"));
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv"));
    // Back to the hint: it counts as empty.
    f.TxtServidor->clear();
    EXPECT_TRUE(frmAcceso::MuestraSugerencia(f.TxtServidor));
    EXPECT_EQ(f.Campos().TxtServidor, QString());
    EXPECT_EQ(f.Campos().TxtUserId, QStringLiteral("demo"));
    EXPECT_TRUE(f.ArgumentosAccesoDirecto().contains(QStringLiteral("@server=;")))
        << f.ArgumentosAccesoDirecto().join(QLatin1Char(' ')).toStdString();
    f.hide();
}

TEST_F(DialogoTest, AcceptSetsTheSessionUserAndEscCancels) {
    ASSERT_TRUE(QFile(bases()).open(QIODevice::WriteOnly));  // an existing file: no registration
    f.Cargar({tmp->database(), tmp->server(), QStringLiteral("ana"), QStringLiteral(" pw "), 0});
    f.bcAceptar_Click();
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(gUsuarioActual, QStringLiteral("ana"));
    EXPECT_EQ(gPasswordUsuario, QStringLiteral(" pw "));
    f.Cargar({tmp->database(), tmp->server(), QStringLiteral("ana"), QString(), 0});
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.Aceptar());
}

TEST_F(DialogoTest, EnterWalksTheBoxesUpToConectar) {
    f.show();
    f.activateWindow();
    f.TxtUserId->setFocus();
    QTest::keyClick(f.TxtUserId, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.TxtUserPassword);
    QTest::keyClick(f.TxtUserPassword, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.TxtDbName);
    QTest::keyClick(f.TxtDbName, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.TxtServidor);
    QTest::keyClick(f.TxtServidor, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.bcAceptar);
    // Tab walks the same boxes, then Conectar and Cancelar.
    std::vector<QWidget*> orden;
    for (QWidget* w = f.TxtUserId; orden.size() < 8; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) orden.push_back(w);
    EXPECT_EQ(orden[1], f.TxtUserPassword);
    EXPECT_EQ(orden[2], f.TxtDbName);
    EXPECT_EQ(orden[3], f.TxtServidor);
    EXPECT_EQ(orden[5], f.bcAceptar);
    EXPECT_EQ(orden[6], f.bcCancelar);
    // A fifth Enter presses Conectar (an existing list: nothing is registered).
    ASSERT_TRUE(QFile(bases()).open(QIODevice::WriteOnly));
    QTest::keyClick(f.bcAceptar, Qt::Key_Return);
    EXPECT_TRUE(f.Aceptar());
    f.hide();
}

TEST_F(DialogoTest, RegisteredConnectionFillsTheBoxes) {
    frame::AgregaBaseALista(bases(), QStringLiteral("SRV1 / VENTAS"), QStringLiteral("ventas"), QStringLiteral("u"),
                            QStringLiteral("p"), QStringLiteral("srv1:1500"), QString(), false, &frame::CifrarClave);
    f.Form_Load();
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1500"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("ventas"));
    EXPECT_EQ(f.PasswordElegido, QStringLiteral("p"));
}

TEST_F(DialogoTest, RegistrationThatFailsLeavesTheMainConnectionAlone) {
    const QString cadena = gDB().gCnn.ConnectionString();
    f.Cargar({QStringLiteral("NADA"), QStringLiteral("sqlite:/no/such/folder"), QStringLiteral("ana"),
              QStringLiteral("pw"), 0});
    f.CmdRegistrar_Click();
    ASSERT_FALSE(op.boxes.empty());
    EXPECT_TRUE(op.boxes.back().prompt.startsWith(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR sqlite:/no/such/folder")));
    EXPECT_FALSE(QFile::exists(bases()));
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(gDB().gCnn.ConnectionString(), cadena);
    EXPECT_EQ(gDB().gDBName, tmp->database());
}

TEST_F(DialogoTest, RegistrationThatEndsEarlyKeepsWhatWasTyped) {
    frame::AgregaBaseALista(bases(), QStringLiteral("SRV1 / VENTAS"), QStringLiteral("ventas"), QStringLiteral("u"),
                            QStringLiteral("p"), QStringLiteral("srv1"), QString(), false, &frame::CifrarClave);
    f.Form_Load();
    // A connection that cannot be reached, then a name already registered.
    for (const auto& [servidor, base] : {std::pair{QStringLiteral("sqlite:/no/such/folder"), QStringLiteral("NADA")},
                                         std::pair{QStringLiteral("srv1"), QStringLiteral("ventas")}}) {
        f.Cargar({base, servidor, QStringLiteral("ana"), QStringLiteral("pw"), 0});
        f.CmdRegistrar_Click();
        EXPECT_EQ(f.TxtServidor->text(), servidor);
        EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("ana"));
        EXPECT_EQ(f.TxtUserPassword->text(), QStringLiteral("pw"));
    }
    EXPECT_EQ(frame::LeerBases(bases()).size(), 1u);
}

TEST_F(DialogoTest, RegistrationThatPassesWritesOneLineAndKeepsTheConnectionOpen) {
    f.Cargar({tmp->database(), tmp->server(), QStringLiteral("ana"), QStringLiteral("pw"), 0});
    f.CmdRegistrar_Click();
    const auto r = frame::LeerBases(bases());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Nombre, frame::NombreConexion(tmp->server(), tmp->database()));
    EXPECT_EQ(r[0].Usuario, QStringLiteral("loginbase"));
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(f.lstBases->count(), 1);
    f.CmdRegistrar_Click();
    EXPECT_EQ(op.boxes.back().prompt, QStringLiteral("La conexion que intenta registrar ya existe "));
    EXPECT_EQ(frame::LeerBases(bases()).size(), 1u);
}

TEST_F(DialogoTest, ShortcutCarriesTheItemsQuotedAndNoPassword) {
    ui::setProgramTitle(QStringLiteral("Planta"));
    f.Cargar({QStringLiteral("Ventas"), QStringLiteral("SRV1\\INST"), QStringLiteral("ana"), QStringLiteral("secreta"), 0});
    f.CmdLineaComando_Click();
    QFile acceso(QDir(escritorio.path()).filePath(QStringLiteral("Planta.desktop")));
    ASSERT_TRUE(acceso.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(acceso.readAll());
    EXPECT_FALSE(texto.contains(QStringLiteral("secreta")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\"@server=SRV1\\\\\\\\INST;\" \"@dbname=Ventas;\" \"@usuario=ana;\" "
                                              "\"@Password=;\"")))
        << texto.toStdString();
    EXPECT_EQ(op.boxes.back().prompt, QStringLiteral("Acceso directo creado correctamente en el escritorio."));
    // It starts the running program with the program folder; an icon, when
    // named, is a file that exists.
    QString carpeta = rt::ProgramFolder();
    carpeta.chop(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Exec=\"env\" \"PLANTA_HOME=") + carpeta + QStringLiteral("\" \"") +
                               QCoreApplication::applicationFilePath() + QStringLiteral("\" ")))
        << texto.toStdString();
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        if (linea.startsWith(QStringLiteral("Icon="))) {
            EXPECT_TRUE(QFileInfo(linea.mid(5)).isFile()) << linea.toStdString();
        }
    }
    f.CmdLineaComando_Click();
    EXPECT_EQ(op.boxes.back().prompt, QStringLiteral("El acceso directo ya existe."));
}

TEST_F(DialogoTest, ShortcutToAProgramThatCannotBeFoundIsNotWritten) {
    ui::setProgramTitle(QStringLiteral("Planta"));
    f.Ejecutable = QStringLiteral("/no/such/folder/planta");
    f.CmdLineaComando_Click();
    EXPECT_FALSE(QFileInfo::exists(QDir(escritorio.path()).filePath(QStringLiteral("Planta.desktop"))));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_TRUE(op.boxes[0].prompt.startsWith(QStringLiteral("Se ha producido un error: ")));
    EXPECT_TRUE(op.boxes[0].prompt.contains(QStringLiteral("/no/such/folder/planta")));
}

TEST(ExecEscritorio, QuotesAndEscapes) {
    EXPECT_EQ(frame::ExecEscritorio(QStringLiteral("/opt/p q/planta"), {QStringLiteral("a \"b\" $c"), QStringLiteral("50%")}),
              QStringLiteral("\"/opt/p q/planta\" \"a \\\\\"b\\\\\" \\\\$c\" \"50%%\""));
}

}  // namespace
}  // namespace startuptest
