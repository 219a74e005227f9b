#include "probe_db.h"

#include "db/session_user.h"

#include <gtest/gtest.h>

namespace {

using dbtest::Conectada;

// ---- reconnection counters -------------------------------------------------------------------

struct CasoReconexion {
    const char* nombre;
    int fallosReapertura;      // reopen attempts that fail
    std::deque<int> respuestas;
    int reaperturasEsperadas;
    int cajasPerdidaEsperadas;
    bool terminaPrograma;
};

class ReconexionAbrirRecordset : public ::testing::TestWithParam<CasoReconexion> {};

TEST_P(ReconexionAbrirRecordset, ContadorEmpiezaEnDos) {
    const CasoReconexion& k = GetParam();
    Conectada c;
    c.db.fallosConsulta = 1;
    c.db.fallosApertura = k.fallosReapertura;
    c.op.boxAnswers = k.respuestas;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS");
    if (k.terminaPrograma) {
        EXPECT_THROW(c.db.AbrirRecordset(sql, rs), ui::ProgramEnded);
    } else {
        c.db.AbrirRecordset(sql, rs);
        EXPECT_EQ(rs.State(), long(ado::adStateOpen));
        EXPECT_EQ(c.db.consultas.size(), 2);
    }
    EXPECT_EQ(c.db.aperturas.size(), k.reaperturasEsperadas);
    int perdidas = 0;
    for (const auto& b : c.op.boxes) perdidas += b.title == QStringLiteral("AVISO AL OPERADOR");
    EXPECT_EQ(perdidas, k.cajasPerdidaEsperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReconexionAbrirRecordset,
    ::testing::Values(
        // Reopened at once: the counter reaches the limit, so the error box asks.
        CasoReconexion{"reabre", 0, {ui::vbRetry}, 1, 0, false},
        // Two failed reopenings before the first lost-connection box; Yes tries once more.
        CasoReconexion{"si", 2, {ui::vbYes}, 3, 1, false},
        CasoReconexion{"si_si", 3, {ui::vbYes, ui::vbYes}, 4, 2, false},
        CasoReconexion{"no", 100, {ui::vbNo}, 2, 1, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ReconexionAbrirRecordset, ReaperturaInmediataPasaPorLaCajaDeErrores) {
    Conectada c;
    c.db.fallosConsulta = 1;
    c.op.boxAnswers = {ui::vbRetry};
    ado::Recordset rs;
    c.db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS"), rs);
    ASSERT_EQ(c.op.boxes.size(), 1u);
    EXPECT_TRUE(c.op.boxes[0].title.contains(QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 ")));
    EXPECT_EQ(c.op.doEventsWithoutInputCalls, 1);
}

class ReconexionEjecuta : public ::testing::TestWithParam<CasoReconexion> {};

TEST_P(ReconexionEjecuta, ContadorEmpiezaEnCero) {
    const CasoReconexion& k = GetParam();
    Conectada c;
    c.db.fallosEjecucion = 1;
    c.db.fallosApertura = k.fallosReapertura;
    c.op.boxAnswers = k.respuestas;
    QString sql = QStringLiteral("UPDATE TA_USUARIOS SET Activo = 1");
    if (k.terminaPrograma) {
        EXPECT_THROW(c.db.EjecutaConsultaSQL(sql), ui::ProgramEnded);
    } else {
        EXPECT_TRUE(c.db.EjecutaConsultaSQL(sql));
        EXPECT_EQ(c.db.ejecuciones.size(), 2);
    }
    EXPECT_EQ(c.db.aperturas.size(), k.reaperturasEsperadas);
    EXPECT_EQ(int(c.op.boxes.size()), k.cajasPerdidaEsperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReconexionEjecuta,
    ::testing::Values(CasoReconexion{"reabre", 0, {}, 1, 0, false},
                      // Four failed reopenings before the first box.
                      CasoReconexion{"si", 4, {ui::vbYes}, 5, 1, false},
                      CasoReconexion{"no", 100, {ui::vbNo}, 4, 1, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ReconexionEjecuta, TresPerdidasSeguidasTerminanSinAviso) {
    Conectada c;
    c.db.fallosEjecucion = 5;
    QString sql = QStringLiteral("UPDATE TA_USUARIOS SET Activo = 1");
    EXPECT_FALSE(c.db.EjecutaConsultaSQL(sql));
    EXPECT_EQ(c.db.ejecuciones.size(), 3);
    EXPECT_TRUE(c.op.boxes.empty());
}

TEST(ReconexionEjecuta, TextoConTransNoSeRepite) {
    Conectada c;
    c.db.fallosEjecucion = 1;
    QString sql = QStringLiteral("UPDATE mv_transmisionescodigos SET Enviado = 1");
    EXPECT_FALSE(c.db.EjecutaConsultaSQL(sql));
    EXPECT_TRUE(c.db.aperturas.isEmpty());
}

// ---- statements ---------------------------------------------------------------------------

TEST(Ejecuta, TruncamientoEsUnFalloQueQuedaEnLaLista) {
    Conectada c;
    QString sql = QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNegocio) VALUES ('ANA', 'DEMASIADO LARGO')");
    EXPECT_FALSE(c.db.EjecutaConsultaSQL(sql));
    ASSERT_GT(c.db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(c.db.gCnn.Errors().Item(0).NativeError, ado::nativeTruncation);
    EXPECT_TRUE(c.op.boxes.empty());
    EXPECT_EQ(c.base.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")), QStringLiteral("0"));

    // The reporting twin tells the operator.
    c.op.boxAnswers = {ui::vbOK};
    EXPECT_FALSE(c.db.EjecutaConsultaRSQL(sql));
    ASSERT_EQ(c.op.boxes.size(), 1u);
    EXPECT_EQ(c.op.boxes[0].title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(c.op.boxes[0].style, ui::vbOKOnly + ui::vbCritical);
}

TEST(Ejecuta, ErroresDeSentenciaCallanEnAmbas) {
    Conectada c;
    QString sql = QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)");
    EXPECT_FALSE(c.db.EjecutaConsultaRSQL(sql));
    EXPECT_TRUE(c.op.boxes.empty());
}

TEST(Ejecuta, VariableDelLlamadorQuedaReescrita) {
    Conectada c;
    QString sql = QStringLiteral("UPDATE @admin_MA_CUENTAS SET Descripcion = 'ver @Admin_ dentro' WHERE Codigo = '1'");
    long filas = -1;
    EXPECT_TRUE(c.db.EjecutaConsultaSQL(sql, filas));
    EXPECT_EQ(sql, QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'ver @Admin_ dentro' WHERE Codigo = '1'"));
    EXPECT_EQ(filas, 0);

    QString script = QStringLiteral("DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM MV_ASIENTOS ");
    gSSConfidencialidad = true;
    c.db.EjecutaConsultaSQL(script);
    gSSConfidencialidad = false;
    EXPECT_EQ(script, QStringLiteral("DROP VIEW V_X CREATE VIEW V_X AS SELECT * FROM SS_MV_ASIENTOS "));

    QString consulta = QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) ");
    ado::Recordset rs;
    c.db.AbrirRecordset(consulta, rs);
    EXPECT_EQ(consulta, QStringLiteral("SELECT * FROM SS_MA_CUENTAS with(nolock) "));
    EXPECT_EQ(rs.State(), long(ado::adStateOpen));
}

TEST(Ejecuta, ConRecordsetDevuelveElResultadoYCierraSinError) {
    Conectada c;
    ado::Recordset rs;
    EXPECT_TRUE(c.db.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_USUARIOS SET Activo = 1"), 0L, &rs));
    EXPECT_EQ(rs.State(), long(ado::adStateClosed));
    c.db.CierraRecordset(rs);  // already closed: nothing happens
    EXPECT_TRUE(c.op.boxes.empty());
    c.db.QConsulta(QStringLiteral("T"), rt::Variant(), QStringLiteral("a"), QStringLiteral("b"));
    c.db.QGridConsulta(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("c"));
}

TEST(Ejecuta, CierraRecordsetDescartaLaEdicionPendiente) {
    Conectada c;
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS");
    c.db.AbrirRecordset(sql, rs, nullptr, ado::adOpenKeyset, ado::adLockOptimistic);
    ASSERT_EQ(rs.State(), long(ado::adStateOpen));
    rs.AddNew();
    rs[QStringLiteral("NOMBRE")].setValue(QStringLiteral("ANA"));
    c.db.CierraRecordset(rs);
    EXPECT_EQ(rs.State(), long(ado::adStateClosed));
    EXPECT_TRUE(c.op.boxes.empty());
    EXPECT_EQ(c.base.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")), QStringLiteral("0"));
}

TEST(Ejecuta, OracleSoloPorLaPlataformaDeLaConexion) {
    Conectada c;
    // A password or path naming the provider does not switch the dialect.
    c.db.gConnString += QStringLiteral(";Pwd=oracle;");
    EXPECT_FALSE(c.db.EsOracle());
    const QString q = QStringLiteral("SELECT TOP 1 * FROM TA_USUARIOS");
    EXPECT_EQ(c.db.ORACLE_Dicc(q), q);
    EXPECT_EQ(AdaptarSQLOracle(q), q);
}

}  // namespace
