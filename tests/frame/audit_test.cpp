#include "frame/audit.h"

#include "db/session_user.h"
#include "frame/session.h"
#include "frame_fixture.h"
#include "platform/runtime/files.h"
#include "platform/suite/datos_equipo.h"

#include <QRegularExpression>

namespace {

class AuditTest : public frametest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        gUsuarioActual = QStringLiteral("D'Angelo");
        gSesion().gParametroAdicional = QStringLiteral("P1");
        rt::SetProgramName(QStringLiteral("planta"));
    }
    void TearDown() override {
        audit_detail::gDespuesDelEnvio = nullptr;
        rt::SetProgramName(QString());
        DatabaseTest::TearDown();
    }
    QString q(const QString& sql) { return tmp.scalar(sql); }
    // True when a row written now, outside any transaction, is visible to
    // another connection: the shared connection was not left in a transaction.
    bool conexionLibre() {
        QString sql = QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo, Descripcion) VALUES ('ZZZZ', 'libre')");
        gDB().EjecutaConsultaSQL(sql);
        return q(QStringLiteral("SELECT count(*) FROM v_ta_unidadNegocio WHERE codigo = 'ZZZZ'")) == QLatin1String("1");
    }
};

struct ActionCase {
    bool alta, modificacion, error;
    const char* tipo;
};
class AuditActionTest : public AuditTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(AuditActionTest, ActionLetterOfTheFlags) {
    QString complemento = QStringLiteral("3");
    GrabaAccionCpte(QStringLiteral("FC"), QStringLiteral("0001000000010"), complemento, GetParam().alta,
                    GetParam().modificacion, true, QStringLiteral("d"), QString(), GetParam().error);
    EXPECT_EQ(q(QStringLiteral("SELECT Tipo_accion FROM V_MV_CPTEACCIONES")), QString::fromLatin1(GetParam().tipo));
}
INSTANTIATE_TEST_SUITE_P(Flags, AuditActionTest,
                         ::testing::Values(ActionCase{true, true, true, "ER"}, ActionCase{true, false, false, "A"},
                                           ActionCase{true, true, false, "A"}, ActionCase{false, true, false, "M"},
                                           ActionCase{false, false, false, "B"}));

TEST_F(AuditTest, AuditRowColumns) {
    QString complemento;
    const QString cuenta = QStringLiteral(" CTA'1234567890123456 ");
    GrabaAccionCpte(QStringLiteral(" FC "), QStringLiteral("0001000000010"), complemento, true, false, false,
                    QString(300, QLatin1Char('x')), cuenta, false);
    EXPECT_EQ(complemento, QStringLiteral("0"));
    EXPECT_EQ(q(QStringLiteral("SELECT '[' || TC || ']' || IdComprobante || '|' || IdComplemento || '|' || Usuario || '|' || "
                               "PC || '|' || length(SYSTEMUSER) || '|' || Cuenta || '|' || ProcesoLote FROM V_MV_CPTEACCIONES")),
              QStringLiteral("[FC  ]0001000000010|0|D'Angelo|") + suite::gDatosEquipo().NombrePC() +
                  QStringLiteral("|255|CTA'12345678901|"));
    EXPECT_EQ(q(QStringLiteral("SELECT Proceso FROM V_MV_CPTEACCIONES")),
              QStringLiteral("planta P1").leftJustified(255, QLatin1Char(' ')));
    // The date-time is ISO text, whatever the regional settings.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[T ]\\d\\d:\\d\\d:\\d\\d$"))
                    .match(q(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES")))
                    .hasMatch())
        << q(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES")).toStdString();
}

TEST_F(AuditTest, ComplementThatIsNotAWholeNumberWritesNothing) {
    for (QString c : {QStringLiteral("1 OR 1=1"), QStringLiteral("1.5"), QStringLiteral("0); DELETE FROM AUX_ERR; --")})
        GrabaAccionCpte(QStringLiteral("FC"), QStringLiteral("1"), c, true, false, false, QString(), QString(), false);
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM V_MV_CPTEACCIONES")), QStringLiteral("0"));
    QString c = QStringLiteral(" 42 ");
    GrabaAccionCpte(QStringLiteral("FC"), QStringLiteral("1"), c, true, false, false, QString(), QString(), false);
    EXPECT_EQ(q(QStringLiteral("SELECT IdComplemento FROM V_MV_CPTEACCIONES")), QStringLiteral("42"));
}

TEST_F(AuditTest, ErrorRowColumnsAndDefaultProcess) {
    op.fixedNow = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    QString proceso;
    GrabaErrorSQL(QStringLiteral("UPDATE x SET y = 'z'"), proceso, 208, QStringLiteral("sin tabla"));
    EXPECT_EQ(proceso, QStringLiteral("planta"));
    EXPECT_EQ(q(QStringLiteral("SELECT Proceso || '|' || Fecha || '|' || Error || '|' || length(Descripcion) || '|' || "
                               "trim(Descripcion) || '|' || Sql || '|' || Usuario FROM AUX_ERR")),
              QStringLiteral("planta|2026-03-04T05:06:07|208|250|sin tabla|UPDATE x SET y = 'z'|D'Angelo"));
}

TEST_F(AuditTest, ScriptOfBlankStatementsRunsNothing) {
    bool fallo = true;
    QString script = QStringLiteral("sin tocar");
    GActualizarDatoScript({QStringLiteral("  "), QString()}, fallo, 0L, false, false, script);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(script, QStringLiteral("sin tocar"));
}

TEST_F(AuditTest, ScriptCommitsAllStatements) {
    bool fallo = true;
    long nativo = -1;
    QString script;
    const QString a = QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   1')");
    const QString b = QStringLiteral("  INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   2')");
    GActualizarDatoScript({a, QStringLiteral(" "), b}, fallo, nativo, false, false, script);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(nativo, 0);
    EXPECT_EQ(script, QStringLiteral("BEGIN TRANSACTION \r\r\r") + a + QLatin1Char('\r') + b + QLatin1Char('\r'));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM v_ta_unidadNegocio")), QStringLiteral("2"));
    EXPECT_TRUE(op.boxes.empty());
    EXPECT_TRUE(conexionLibre());
}

TEST_F(AuditTest, FailingStatementRollsBackLogsAndTells) {
    bool fallo = false;
    long nativo = 0;
    QString mensaje;
    op.boxAnswers = {ui::vbOK};
    GActualizarDatoScript({QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   1')"),
                           QStringLiteral("INSERT INTO NO_EXISTE (a) VALUES (1)")},
                          fallo, nativo, false, false, QString(), mensaje, true);
    EXPECT_TRUE(fallo);
    EXPECT_NE(nativo, 0);
    EXPECT_TRUE(mensaje.startsWith(QString::number(nativo) + QStringLiteral(" : ")));
    EXPECT_TRUE(mensaje.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM v_ta_unidadNegocio")), QStringLiteral("0"));
    EXPECT_EQ(q(QStringLiteral("SELECT Error || '|' || Proceso FROM AUX_ERR")), QString::number(nativo) + "|planta");
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(op.boxes[0].prompt, mensaje);
    EXPECT_TRUE(conexionLibre());
}

TEST_F(AuditTest, DuplicateKeyIsHandedToTheCallerAndStillLogged) {
    tmp.exec(QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   1')"));
    bool fallo = false;
    long nativo = 0;
    QString mensaje;
    GActualizarDatoScript({QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   1')")}, fallo, nativo,
                          true, false, QString(), mensaje, true);
    EXPECT_TRUE(fallo);
    EXPECT_EQ(nativo, 2627);
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_FALSE(mensaje.startsWith(QStringLiteral("2627 : ")));
    EXPECT_TRUE(op.boxes.empty());
    // The error row keeps the description.
    EXPECT_EQ(q(QStringLiteral("SELECT trim(Descripcion) FROM AUX_ERR")), mensaje.trimmed());
}

TEST_F(AuditTest, FailedCommitIsAFailure) {
    bool fallo = false;
    QString mensaje;
    op.defaultBoxAnswer = ui::vbOK;
    // The script closes its own transaction, so the runner's commit fails.
    GActualizarDatoScript({QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   1')"),
                           QStringLiteral("COMMIT TRANSACTION")},
                          fallo, 0L, false, false, QString(), mensaje, false);
    EXPECT_TRUE(fallo);
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM AUX_ERR")), QStringLiteral("1"));
    EXPECT_TRUE(conexionLibre());
}

TEST_F(AuditTest, LeavingThroughTheErrorDialogRollsBack) {
    audit_detail::gDespuesDelEnvio = [] { throw rt::RuntimeError(5, QStringLiteral("falla propia")); };
    op.boxAnswers = {ui::vbAbort};
    bool fallo = false;
    GActualizarDatoScript({QStringLiteral("INSERT INTO v_ta_unidadNegocio (codigo) VALUES ('   1')")}, fallo);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_TRUE(op.boxes[0].title.contains(QStringLiteral("GActualizarDatoScript")));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM v_ta_unidadNegocio WHERE codigo = '   1'")), QStringLiteral("0"));
    EXPECT_TRUE(conexionLibre());
}

}  // namespace
