// Start-up from the command line or the demo INI file, the login loop and
// its audit rows, and the rights of the user who passed the login.
#include "frame/bases_txt.h"
#include "frame/demo_setup.h"
#include "frame/frm_acceso.h"
#include "frame/startup.h"
#include "frame/startup_lookup.h"
#include "tests/frame/startup_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace startuptest {
namespace {

// A lookup service that records what start-up sets.
struct ServicioGuionado : frame::ServicioConsultasInicio {
    QString conn, ruta;
    bool usar = false;
    int generadas = 0;
    QString fallo;       // when set, writing the masks fails with this text
    QString falloRuta;  // ... about this file
    void setConnString(const QString& c) override { conn = c; }
    void setUsarMascarasConsultas(bool u) override { usar = u; }
    void setRutaMascaraConsultas(const QString& r) override { ruta = r; }
    QString rutaMascaraConsultas() const override { return ruta; }
    void GenerarMascarasConsultas() override {
        if (!fallo.isEmpty()) throw rt::RuntimeError(rt::errPermissionDenied, fallo, falloRuta);
        ++generadas;
    }
};
ServicioGuionado gServicio;
frame::ServicioConsultasInicio& servicio() { return gServicio; }

class InicioTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        gServicio = ServicioGuionado();
        frame::InstalarServicioConsultas(&servicio);
    }
    void TearDown() override {
        frame::InstalarServicioConsultas(nullptr);
        StartupTest::TearDown();
    }
    void iniciar(const QString& comando, bool leerIni = false) {
        QString cadena;
        InicioSistema(leerIni, comando, cadena, 3);
    }
    int auditorias() const {
        return filas(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE Tipo_accion = 'A' AND "
                                    "SYSTEMUSER = 'Intento de inicio de sesion fallido'"));
    }
};

TEST_F(InicioTest, CommandLineUserLogsInAndTheSessionIsSetUp) {
    iniciar(linea());
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gUsuarioActual, QStringLiteral("demo"));
    EXPECT_EQ(gSesion().gCaja, QStringLiteral("1"));
    EXPECT_EQ(gSesion().gClaveEquipo, QStringLiteral("CAJA01|OPERADOR1"));
    EXPECT_EQ(gSesion().gTimeOut, 90);
    EXPECT_EQ(gSesion().gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gSesion().gUNegocio, QStringLiteral("   1"));
    EXPECT_TRUE(gServicio.usar);
    EXPECT_EQ(gServicio.ruta, rt::ProgramFolder() + QStringLiteral("consultas.vqx"));
    EXPECT_EQ(gServicio.generadas, 1);
    EXPECT_EQ(gImpresorReportes().CarpetaAplicacion(), rt::ProgramFolder());
    EXPECT_TRUE(dialogo.cargados.empty());
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE NombreUsuario = 'demo'")), 1);
}

TEST_F(InicioTest, StatisticsTimeOutIsReadOrWrittenAsTheDefault) {
    tmp->exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '120' WHERE CLAVE = 'TIMEOUT'"),
              support::TempDatabase::Db::Stats);
    iniciar(linea());
    EXPECT_EQ(gSesion().gTimeOut, 120);
    EXPECT_EQ(gDB().gCnn.CommandTimeout(), 120);
    CerrarBase(gDB());
    CerrarBase(gDBEstadisticas());
    tmp->exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"), support::TempDatabase::Db::Stats);
    iniciar(linea());
    EXPECT_EQ(gSesion().gTimeOut, 90);
    EXPECT_EQ(tmp->scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT' AND "
                                         "GRUPO = 'BaseDeDatos'"),
                          support::TempDatabase::Db::Stats),
              QStringLiteral("0"));
}

TEST_F(InicioTest, DemoIniReachesTheLoginWithoutACommandLine) {
    frame::PrepararDemo(programa.path());
    ASSERT_TRUE(QFileInfo::exists(QDir(programa.path()).filePath(QStringLiteral("KD714MZ.INI"))));
    iniciar(QString(), true);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gDBName, QStringLiteral("PLANTA"));
    EXPECT_TRUE(gDB().gServidor.startsWith(QStringLiteral("sqlite:")));
    EXPECT_EQ(gUsuarioActual, QStringLiteral("demo"));
    EXPECT_TRUE(dialogo.cargados.empty());
    // A second preparation leaves the INI section alone.
    QFile ini(QDir(programa.path()).filePath(QStringLiteral("KD714MZ.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray antes = ini.readAll();
    ini.close();
    frame::PrepararDemo(programa.path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), antes);
}

TEST_F(InicioTest, ThreeFailedTriesEndTheProgramWithOneAuditRowEach) {
    for (int i = 0; i < 3; ++i) dialogo.respuestas.push_back({true, QStringLiteral("demo"), QStringLiteral("mala")});
    EXPECT_THROW(iniciar(linea(QStringLiteral("otra"))), ui::ProgramEnded);
    EXPECT_EQ(auditorias(), 3);
    ASSERT_GE(op.boxes.size(), 5u);
    EXPECT_TRUE(op.boxes.front().prompt.startsWith(QStringLiteral("El usuario o clave en la base de datos es incorrecto!")));
    EXPECT_EQ(op.boxes[1].prompt, QStringLiteral("Usuario o Clave incorrecta"));
    EXPECT_TRUE(op.boxes.back().prompt.startsWith(QStringLiteral("Demasiados intentos para iniciar sesión!")));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), 0);
}

TEST_F(InicioTest, CancelEndsTheProgramWithoutAnAuditRow) {
    dialogo.respuestas.push_back({false, QString(), QString()});
    EXPECT_THROW(iniciar(linea(QStringLiteral("otra"))), ui::ProgramEnded);
    EXPECT_EQ(auditorias(), 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), 0);
}

TEST_F(InicioTest, PasswordDifferingInCaseOnlyPasses) {
    iniciar(linea(QStringLiteral("DEMO")));
    EXPECT_TRUE(dialogo.cargados.empty());
}

TEST_F(InicioTest, SecondTryWithTheRightPasswordLogsIn) {
    dialogo.respuestas.push_back({true, QStringLiteral("demo"), QStringLiteral("mala")});
    dialogo.respuestas.push_back({true, QStringLiteral("demo"), QStringLiteral("demo")});
    iniciar(linea(QStringLiteral("otra")));
    EXPECT_EQ(auditorias(), 1);
    EXPECT_EQ(gPasswordUsuario, QStringLiteral("demo"));
    ASSERT_EQ(dialogo.cargados.size(), 2u);
    EXPECT_EQ(dialogo.cargados[0].TxtDbName, tmp->database());
    EXPECT_EQ(dialogo.cargados[0].TxtUserPassword, QStringLiteral("otra"));
}

// The real dialog on the embedded server: it takes the keyboard when it
// appears, the right password typed into it logs in, and the connections
// file keeps the server's name as it is.
TEST_F(InicioTest, LoginThroughTheDialogOnTheEmbeddedServer) {
    frmAcceso real;
    db::setDialogoAcceso(&real);
    bool activo = false, foco = false;
    QTimer teclear;
    QObject::connect(&teclear, &QTimer::timeout, [&] {
        if (!real.isVisible() || QApplication::activeWindow() != &real) return;
        teclear.stop();
        activo = true;
        foco = real.focusWidget() == real.TxtUserId;
        real.TxtUserPassword->setText(QStringLiteral("demo"));
        real.bcAceptar->click();
    });
    teclear.start(10);
    QTimer limite;  // never left waiting on the dialog
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [&] { real.bcCancelar->click(); });
    limite.start(10000);
    iniciar(linea(QStringLiteral("mala")));
    EXPECT_TRUE(activo);
    EXPECT_TRUE(foco);
    EXPECT_EQ(gUsuarioActual, QStringLiteral("demo"));
    EXPECT_EQ(gDB().gServidor, tmp->server());
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(auditorias(), 0);
    const auto bases = frame::LeerBases(frame::RutaBases(rt::ProgramFolder()));
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(bases[0].Servidor, tmp->server());
    EXPECT_EQ(bases[0].Nombre, tmp->server() + QStringLiteral(" / PLANTA"));
    EXPECT_EQ(real.TxtServidor->text(), tmp->server());  // no port taken off the folder
    db::setDialogoAcceso(&dialogo);
}

TEST_F(InicioTest, AnotherDatabaseInTheDialogIsWhereTheUserIsChecked) {
    // A second installation where only "maria" exists.
    support::TempDatabase otra(false, [](QString t) { return frame::CifrarClave(t); });
    otra.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES ('maria', "
                             "'kd714mz', '") +
              frame::CifrarClave(QStringLiteral("clave")) + QStringLiteral("', 0)"));
    dialogo.respuestas.push_back({true, QStringLiteral("maria"), QStringLiteral("clave"), otra.database(), otra.server()});
    iniciar(linea(QStringLiteral("otra")));
    EXPECT_EQ(gDB().gServidor, otra.server());
    EXPECT_EQ(gUsuarioActual, QStringLiteral("maria"));
    EXPECT_EQ(auditorias(), 0);
    EXPECT_EQ(otra.scalar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE NombreUsuario = 'maria'")),
              QStringLiteral("1"));
}

TEST_F(InicioTest, RightsAndSettingsBelongToTheUserWhoPassedTheLogin) {
    // The command line names the administrator "demo" with a wrong password;
    // "ana" logs in: not an administrator, no proforma permission (NULL).
    tmp->exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'USAFACTURAPROFORMA';"
                             "UPDATE TA_USUARIOS SET verproforma = 1, UNegocio = '   2', clasepusa = '7,8' WHERE NOMBRE = 'demo';"
                             "INSERT INTO v_ta_unidadNegocio (codigo, Descripcion, razon_social, Cuit, PDV) "
                             "VALUES ('   3', 'X', 'X', '', '3')"));
    tmp->exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, UNegocio, verproforma) "
                             "VALUES ('ana', 'kd714mz', '") +
              frame::CifrarClave(QStringLiteral("x")) + QStringLiteral("', 0, '   3', NULL)"));
    dialogo.respuestas.push_back({true, QStringLiteral("ana"), QStringLiteral("x")});
    iniciar(linea(QStringLiteral("otra")));
    EXPECT_EQ(gUsuarioActual, QStringLiteral("ana"));
    EXPECT_FALSE(gDB().gEsAdmin);
    EXPECT_FALSE(gSesion().gUsaFacturaProforma);
    EXPECT_EQ(gSesion().gUNegocio, QStringLiteral("   3"));
    EXPECT_EQ(gSesion().gClasePUsa, QString());
}

TEST_F(InicioTest, UnreachableDatabaseEndsTheProgram) {
    op.defaultBoxAnswer = ui::vbNo;
    EXPECT_THROW(iniciar(QStringLiteral("@server=sqlite:/no/such/folder; @dbname=NADA; @usuario=demo; @Password=s3creto;")),
                 ui::ProgramEnded);
    EXPECT_FALSE(gDB().gOpenFlag);
    for (const ui::AskedBox& b : op.boxes) EXPECT_FALSE(b.prompt.contains(QStringLiteral("s3creto")));
}

TEST_F(InicioTest, ExistingMaskFileIsLeftAlone) {
    QFile vacio(QDir(programa.path()).filePath(QStringLiteral("consultas.vqx")));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    iniciar(linea());
    EXPECT_EQ(gServicio.generadas, 0);
    EXPECT_EQ(vacio.size(), 0);
}

TEST_F(InicioTest, FailureThatEndsStartUpTellsWhyWithoutThePassword) {
    gServicio.fallo = QStringLiteral("No se puede escribir consultas.vqx (clave s3creto)");
    EXPECT_THROW(iniciar(linea(QStringLiteral("s3creto"))), ui::ProgramEnded);
    ASSERT_FALSE(op.boxes.empty());
    EXPECT_TRUE(op.boxes.back().prompt.startsWith(QStringLiteral("No se pudo iniciar el sistema.")));
    EXPECT_TRUE(op.boxes.back().prompt.contains(QStringLiteral("No se puede escribir consultas.vqx")));
    for (const ui::AskedBox& b : op.boxes) EXPECT_FALSE(b.prompt.contains(QStringLiteral("s3creto")));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), 0);
}

TEST_F(InicioTest, FailureOfAFileNamesTheFile) {
    gServicio.fallo = QStringLiteral("Permiso denegado");
    gServicio.falloRuta = rt::ProgramFolder() + QStringLiteral("consultas.vqx");
    EXPECT_THROW(iniciar(linea(QStringLiteral("pw"))), ui::ProgramEnded);
    ASSERT_FALSE(op.boxes.empty());
    EXPECT_TRUE(op.boxes.back().prompt.endsWith(QStringLiteral("Permiso denegado: ") + gServicio.falloRuta))
        << op.boxes.back().prompt.toStdString();
}

// A one-letter password is masked where it stands alone, and the words around
// it keep their letters (no pattern of stars that tells the password).
TEST_F(InicioTest, ShortPasswordLeavesNoStarPatternInTheFailureBox) {
    gServicio.fallo = QStringLiteral("No se puede escribir consultas.vqx (clave a)");
    EXPECT_THROW(iniciar(linea(QStringLiteral("a"))), ui::ProgramEnded);
    ASSERT_FALSE(op.boxes.empty());
    EXPECT_TRUE(op.boxes.back().prompt.contains(QStringLiteral("No se puede escribir consultas.vqx (clave ****)")));
}

TEST_F(InicioTest, OracleServerItemBuildsTheConnectionString) {
    QString cadena;
    op.defaultBoxAnswer = ui::vbNo;
    EXPECT_THROW(InicioSistema(false, QStringLiteral("@server=#ORCL; @dbname=PROD; @usuario=ana; @Password=pw9;"), cadena, 3),
                 ui::ProgramEnded);
    EXPECT_EQ(cadena, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=ana;Password=pw9;"));
    EXPECT_EQ(gDB().gServidor, QStringLiteral("ORCL"));
    for (const ui::AskedBox& b : op.boxes) EXPECT_FALSE(b.prompt.contains(QStringLiteral("pw9")));
}

TEST_F(InicioTest, ItemWithoutClosingSemicolonIsPassedOver) {
    iniciar(linea() + QStringLiteral(" @Caja=5"));
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gSesion().gCaja, QString());
}

}  // namespace
}  // namespace startuptest
