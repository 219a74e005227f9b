#include "probe_db.h"

#include "db/access_dialog.h"
#include "db/session_user.h"
#include "platform/ado/connection_string.h"
#include "platform/runtime/files.h"
#include "platform/ui/scripted_operator.h"

#include <gtest/gtest.h>

namespace {

using dbtest::ProbeDB;

// ---- connection strings ------------------------------------------------------------

struct CasoCadena {
    const char* servidor;
    const char* proveedor;
    const char* extendido;
    const char* cadenaDada;
    const char* esperada;
};

class CadenaServidor : public ::testing::TestWithParam<CasoCadena> {};

TEST_P(CadenaServidor, SeArmaComoLaEsperaElProveedor) {
    const CasoCadena& c = GetParam();
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.gServidor = QString::fromUtf8(c.servidor);
    db.gProveedor = QString::fromUtf8(c.proveedor);
    db.gExtended = QString::fromUtf8(c.extendido);
    db.gDBName = QStringLiteral("PLANTA");
    db.gUsuario = QStringLiteral("sa");
    db.gUserPassWord = QStringLiteral("x;y");
    db.OpenServerADODB(false, 3, QString::fromUtf8(c.cadenaDada), false, false);
    EXPECT_EQ(db.gConnString, QString::fromUtf8(c.esperada));
    ASSERT_EQ(db.aperturas.size(), 1);
    EXPECT_EQ(db.aperturas[0], QString::fromUtf8(c.esperada));
}

INSTANTIATE_TEST_SUITE_P(
    Proveedores, CadenaServidor,
    ::testing::Values(
        CasoCadena{"SRV1", "", "", "", "PROVIDER=SQLOLEDB;Server=SRV1;Database =PLANTA;UId=sa;Pwd=\"x;y\";"},
        CasoCadena{"SRV1", "Otro", "Network Library=dbmssocn;", "",
                   "PROVIDER=SQLOLEDB;Server=SRV1;Database =PLANTA;UId=sa;Pwd=\"x;y\";Network Library=dbmssocn;"},
        CasoCadena{"ORA1#", "SQLOLEDB", "Network Library=dbmssocn;", "",
                   "Provider=OraOLEDB.Oracle.1;Data Source=PLANTA;User Id=sa;Password=\"x;y\";"},
        CasoCadena{"SRV1", "", "", "   ", "PROVIDER=SQLOLEDB;Server=SRV1;Database =PLANTA;UId=sa;Pwd=\"x;y\";"},
        CasoCadena{"SRV1", "", "", "DSN=dada;", "DSN=dada;"}));

// What the operator types reaches the engine as one value each: a ";", a
// quote or a blank at either end neither cuts it nor adds keys.
TEST(CadenaServidor, LosValoresEscritosNoAgreganClaves) {
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.gServidor = QStringLiteral("SRV1");
    db.gDBName = QStringLiteral("\"PLANTA");
    db.gUsuario = QStringLiteral(" ana ");
    db.gUserPassWord = QStringLiteral("x\";Persist Security Info=True;Server=otro");
    db.OpenServerADODB(false, 3, QString(), false, false);
    const ado::ConnectionParams p = ado::ConnectionParams::parse(db.gConnString);
    EXPECT_EQ(p.value({"Pwd"}), db.gUserPassWord);
    EXPECT_EQ(p.value({"UId"}), QStringLiteral(" ana "));
    EXPECT_EQ(p.value({"Database"}), QStringLiteral("\"PLANTA"));
    EXPECT_EQ(p.value({"Server"}), QStringLiteral("SRV1"));
    EXPECT_FALSE(p.has({"Persist Security Info"}));
}

TEST(CadenaLocal, ProveedorArchivoYClavesDeUsuario) {
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.gProveedor = db.pJETOLEDB40();
    db.gDBName = QStringLiteral("C:\\Datos\\base.mdb");
    db.gUsuario = QStringLiteral("admin");
    db.OpenLocalADODB(QString(), QStringLiteral("UID"), QStringLiteral("PWD"));
    EXPECT_EQ(db.gConnString, QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\Datos\\base.mdb;UID=admin;PWD=;"));
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.pJETOLEDB35(), QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
    EXPECT_EQ(db.pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
}

// ---- the connection dialog -----------------------------------------------------------

class DialogoGuionado : public db::DialogoAcceso {
public:
    bool acepta = false;
    db::CamposAcceso respuesta;
    db::CamposAcceso recibidos;
    int mostrado = 0;
    int ocultado = 0;
    void Cargar(const db::CamposAcceso& c) override { recibidos = c; }
    void MostrarModal() override { ++mostrado; }
    bool Aceptar() const override { return acepta; }
    db::CamposAcceso Campos() const override { return respuesta; }
    void Ocultar() override { ++ocultado; }
};

struct DialogoInstalado {
    DialogoGuionado dialogo;
    DialogoInstalado() { db::setDialogoAcceso(&dialogo); }
    ~DialogoInstalado() { db::setDialogoAcceso(nullptr); }
};

TEST(DialogoAcceso, AceptadoConOracleReemplazaLaCadenaDada) {
    DialogoInstalado d;
    d.dialogo.acepta = true;
    d.dialogo.respuesta.TxtDbName = QStringLiteral("ORADB");
    d.dialogo.respuesta.TxtServidor = QStringLiteral("ORA1");
    d.dialogo.respuesta.CboPlataformaDB = 1;
    gUsuarioActual = QStringLiteral("ANA");
    gPasswordUsuario = QStringLiteral("pw");
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.gServidor = QStringLiteral("SRV");
    db.gDBName = QStringLiteral("PLANTA");
    db.gUsuario = QStringLiteral("sa");
    db.gUserPassWord = QStringLiteral("k");
    db.OpenServerADODB(true, 3, QStringLiteral("DSN=dada;"), false, false);
    EXPECT_EQ(d.dialogo.recibidos.TxtServidor, QStringLiteral("SRV"));
    EXPECT_EQ(d.dialogo.recibidos.TxtUserId, QStringLiteral("ANA"));
    EXPECT_EQ(d.dialogo.recibidos.TxtUserPassword, QStringLiteral("pw"));
    EXPECT_EQ(d.dialogo.ocultado, 1);
    EXPECT_EQ(db.gServidor, QStringLiteral("ORA1#"));
    EXPECT_EQ(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_EQ(db.aperturas, QStringList{"Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=sa;Password=k;"});
    EXPECT_TRUE(db.gOpenFlag);
}

TEST(DialogoAcceso, CanceladoOAusenteNoAbreNada) {
    for (bool instalado : {true, false}) {
        DialogoInstalado d;
        if (!instalado) db::setDialogoAcceso(nullptr);
        ProbeDB db;
        db.abrirDeVerdad = false;
        db.gServidor = QStringLiteral("SRV");
        db.OpenServerADODB(true, 3, QString(), false, false);
        EXPECT_FALSE(db.gOpenFlag) << instalado;
        EXPECT_TRUE(db.aperturas.isEmpty()) << instalado;
    }
}

// ---- failures while opening -------------------------------------------------------------

TEST(AperturaServidor, AbiertaDosVecesCierraYRepiteUnaSolaVez) {
    dbtest::Conectada c;
    c.db.OpenServerADODB(false, 3, QString(), false, false);  // really open already: 3705, close, repeat
    EXPECT_TRUE(c.db.gOpenFlag);
    EXPECT_EQ(c.db.gCnn.State(), long(ado::adStateOpen));
    EXPECT_EQ(c.db.aperturas.size(), 2);

    c.db.aperturas.clear();
    c.db.fallosApertura = 2;
    c.db.numeroApertura = ado::adErrObjectOpen;
    c.db.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_FALSE(c.db.gOpenFlag);
    EXPECT_EQ(c.db.aperturas.size(), 2);
    EXPECT_TRUE(c.op.boxes.empty());
}

TEST(AperturaServidor, CajaDeErrorDeConexionNoMuestraLaClave) {
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    op.boxAnswers = {ui::vbNo};
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.fallosApertura = 1;
    db.gServidor = QStringLiteral("SRV");
    db.gUsuario = QStringLiteral("sa");
    db.gUserPassWord = QStringLiteral("secreto");
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(op.boxes.size(), 1u);
    const ui::AskedBox& box = op.boxes[0];
    EXPECT_EQ(box.title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(box.style, ui::vbYesNo + ui::vbCritical);
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral(" Estado de Sql: 08001\rNumero de Error: -2147467259\rDescripcion: Login failed\r")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("Nombre de Proceso: ")));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("por ejemplo : SRV\\ZORVANE\r\n3. Verifique si el inicio de sesion para el usuario sa existe")));
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    EXPECT_FALSE(box.prompt.contains(QStringLiteral("secreto")));
    EXPECT_EQ(box.prompt,
              QStringLiteral(" Estado de Sql: 08001\rNumero de Error: -2147467259\rDescripcion: Login failed\rCodigo Nativo: 0\r\r\n"
                             "Nombre de Proceso: ") +
                  rt::ProgramName() +
                  QStringLiteral("\r\r\n\r\n1. Verifique el Usuario, contraseña y base de datos\r\n"
                                 "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por "
                                 "ejemplo : SRV\\ZORVANE\r\n3. Verifique si el inicio de sesion para el usuario sa existe\r\n\r\n\r\n"
                                 " - Desea Intentarlo Nuevamente??? "));
}

TEST(AperturaServidor, SiEnLaCajaVuelveAlDialogoYReintenta) {
    DialogoInstalado d;
    d.dialogo.acepta = true;
    d.dialogo.respuesta.TxtDbName = QStringLiteral("OTRA");
    d.dialogo.respuesta.TxtServidor = QStringLiteral("SRV2");
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    op.boxAnswers = {ui::vbYes};
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.fallosApertura = 1;
    db.gServidor = QStringLiteral("SRV");
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    ASSERT_EQ(db.aperturas.size(), 2);
    EXPECT_TRUE(db.aperturas[1].startsWith(QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV2;Database =OTRA;")));
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
}

// ---- the administrator flag ---------------------------------------------------------------

struct CasoAdmin {
    const char* usuario;
    bool esperado;
};

class Administrador : public ::testing::TestWithParam<CasoAdmin> {};

TEST_P(Administrador, LeeElCampoDelUsuarioDeLaSesion) {
    dbtest::Conectada c;
    c.base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, Administrador) VALUES ('ANA', 1), ('BETO', 0), ('CARLA', 2), "
                               "('DANI', NULL), ('O''NEIL', 1)"));
    gUsuarioActual = QString::fromUtf8(GetParam().usuario);
    c.db.gEsAdmin = true;  // whatever it was before, the open computes it anew
    c.db.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_EQ(c.db.gEsAdmin, GetParam().esperado);
    gUsuarioActual.clear();
}

INSTANTIATE_TEST_SUITE_P(Usuarios, Administrador,
                         ::testing::Values(CasoAdmin{"ANA", true}, CasoAdmin{" ana ", true}, CasoAdmin{"BETO", false},
                                           CasoAdmin{"CARLA", false}, CasoAdmin{"DANI", false}, CasoAdmin{"NADIE", false},
                                           CasoAdmin{"O'NEIL", true}));

TEST(AdministradorSesion, SeRecalculaParaOtroUsuarioYNoSeHereda) {
    dbtest::Conectada c;
    c.base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, Administrador) VALUES ('ANA', 1), ('BETO', 0)"));
    const QString consulta = QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) ");
    gUsuarioActual = QStringLiteral("ANA");
    EXPECT_TRUE(c.db.RecalcularAdmin());
    EXPECT_EQ(c.db.SS_TSinonimos(consulta), consulta);

    // Another user logs in: until recomputed the flag counts for nobody.
    gUsuarioActual = QStringLiteral("BETO");
    EXPECT_EQ(c.db.SS_TSinonimos(consulta), QStringLiteral("SELECT * FROM SS_MA_CUENTAS with(nolock) "));
    EXPECT_FALSE(c.db.RecalcularAdmin());
    EXPECT_FALSE(c.db.gEsAdmin);

    // No database name: the open leaves the flag as it was.
    c.db.gEsAdmin = true;
    c.db.gDBName.clear();
    c.db.OpenServerADODB(false, 3, c.base.connectionString(), true, true);
    EXPECT_TRUE(c.db.gEsAdmin);
    gUsuarioActual.clear();
}

TEST(AdministradorSesion, FalsoSinConexion) {
    DB_Dll db;
    gUsuarioActual = QStringLiteral("ANA");
    EXPECT_FALSE(db.gEsAdmin);
    EXPECT_FALSE(db.RecalcularAdmin());
    gUsuarioActual.clear();
}

// ---- reopening ------------------------------------------------------------------------------

TEST(Reconexion, ReabreConElTiempoYElAislamientoDeAntes) {
    dbtest::Conectada c;
    c.db.gCnn.setCommandTimeout(45);
    c.db.gCnn.setIsolationLevel(ado::adXactReadUncommitted);
    c.db.ReintentaConectar();
    EXPECT_TRUE(c.db.gOpenFlag);
    EXPECT_EQ(c.db.gCnn.State(), long(ado::adStateOpen));
    EXPECT_EQ(c.db.gCnn.CommandTimeout(), 45);
    EXPECT_EQ(c.db.gCnn.IsolationLevel(), long(ado::adXactReadUncommitted));
    EXPECT_EQ(c.db.gCnn.DefaultDatabase().toUpper(), QStringLiteral("PLANTA"));
    ASSERT_EQ(c.db.aperturas.size(), 1);
    EXPECT_FALSE(c.db.aperturas[0].contains(QStringLiteral("secreto")));
}

TEST(Reconexion, ElIndicadorDiceElEstadoReal) {
    dbtest::Conectada c;
    // An unspecified provider failure ends quietly.
    c.db.fallosApertura = 1;
    c.db.ReintentaConectar();
    EXPECT_FALSE(c.db.gOpenFlag);
    EXPECT_TRUE(c.op.boxes.empty());

    // Any other failure goes to the box; Ignore goes on, but the flag stays true to the state.
    c.db.fallosApertura = 1;
    c.db.numeroApertura = ado::DB_E_ERRORSINCOMMAND;
    c.op.boxAnswers = {ui::vbIgnore};
    c.db.ReintentaConectar();
    EXPECT_FALSE(c.db.gOpenFlag);
    ASSERT_EQ(c.op.boxes.size(), 1u);
    EXPECT_TRUE(c.op.boxes[0].title.endsWith(QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 ")));

    // Retry opens it.
    c.db.fallosApertura = 1;
    c.op.boxAnswers = {ui::vbRetry};
    c.db.ReintentaConectar();
    EXPECT_TRUE(c.db.gOpenFlag);
}

// ---- local files ------------------------------------------------------------------------------

TEST(ArchivoLocal, ClaveRechazadaTresVecesTermina) {
    for (bool ignoraClave : {true, false}) {
        ui::ScriptedOperator op;
        ui::ScopedOperator scoped(op);
        op.inputAnswers = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        op.boxAnswers = {ui::vbOK};
        ProbeDB db;
        db.abrirDeVerdad = false;
        db.fallosApertura = 100;
        db.estadoApertura = QStringLiteral("3031");
        db.gIgnoraPassWord = ignoraClave;
        db.gProveedor = db.pJETOLEDB40();
        db.gDBName = QStringLiteral("/datos/base.mdb");
        db.gUserPassWord = QStringLiteral("pw");
        db.gOpenFlag = true;
        db.OpenLocalADODB();
        EXPECT_EQ(db.aperturas.size(), 4) << ignoraClave;
        EXPECT_FALSE(db.gOpenFlag);
        EXPECT_EQ(op.boxes.size(), 1u);
        if (ignoraClave) {
            EXPECT_TRUE(op.inputs.empty());
            EXPECT_TRUE(db.aperturas[3].endsWith(QStringLiteral(";Jet OLEDB:Database Password=pw;")));
        } else {
            ASSERT_EQ(op.inputs.size(), 3u);
            EXPECT_TRUE(op.inputs[0].masked);
            EXPECT_EQ(op.inputs[0].prompt, QStringLiteral("ingrese el password:"));
            EXPECT_EQ(op.inputs[0].title, QStringLiteral("Password Access"));
            EXPECT_TRUE(db.aperturas[3].endsWith(QStringLiteral("; Jet OLEDB:Database Password=c;")));
        }
    }
}

TEST(ArchivoLocal, ClaveAceptadaAbreYDialogoCanceladoNoCambiaNada) {
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    op.inputAnswers = {QStringLiteral("buena")};
    ProbeDB db;
    db.abrirDeVerdad = false;
    db.fallosApertura = 1;
    db.estadoApertura = QStringLiteral("3031");
    db.gProveedor = db.pJETOLEDB40();
    db.gDBName = QStringLiteral("/datos/base.mdb");
    db.OpenLocalADODB();
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gConnString.endsWith(QStringLiteral("; Jet OLEDB:Database Password=buena;")));

    ProbeDB otra;
    otra.abrirDeVerdad = false;
    op.fileAnswers = {ui::FileChoice{}};
    otra.OpenLocalADODB();
    EXPECT_TRUE(otra.aperturas.isEmpty());
    EXPECT_FALSE(otra.gOpenFlag);
    EXPECT_TRUE(otra.gDBName.isEmpty());
    ASSERT_EQ(op.files.size(), 1u);
    EXPECT_EQ(op.files[0].title, QStringLiteral("Buscar Base de Datos"));
}

}  // namespace
