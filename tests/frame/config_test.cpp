#include "frame/config.h"

#include "frame/session.h"
#include "frame_fixture.h"

namespace {

using support::TempDatabase;

class ConfigTest : public frametest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        gSesion().gTablaConfiguracion = QStringLiteral("ta_configuracion");
    }
    void fila(const QString& clave, const QString& valor, const QString& aux, const QString& grupo,
              TempDatabase::Db base = TempDatabase::Db::Main) {
        tmp.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, valoraux, GRUPO) VALUES (%1, %2, %3, '%4')")
                     .arg(lit(clave), lit(valor), lit(aux), grupo),
                 base);
    }
    static QString lit(const QString& s) { return s.isNull() ? QStringLiteral("NULL") : "'" + QString(s).replace("'", "''") + "'"; }
    QString filas(TempDatabase::Db base = TempDatabase::Db::Main) {
        return tmp.scalar(QStringLiteral("SELECT group_concat(CLAVE || '=' || ifnull(VALOR,'<null>') || '|' || "
                                         "ifnull(valoraux,'<null>') || '@' || ifnull(GRUPO,''), ';') FROM TA_CONFIGURACION"),
                          base);
    }
};

TEST_F(ConfigTest, MissingKeyReadsAsOneBlankEverywhere) {
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NoExiste"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    EXPECT_EQ(CfgAux(QStringLiteral("NoExiste")), QStringLiteral(" "));
    aux = QStringLiteral("previo");
    EXPECT_EQ(CfgQS(QStringLiteral("NoExiste"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    // THEME in any case reads "1" when missing or blank.
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    fila(QStringLiteral("THEME"), QStringLiteral("  "), QString(), QStringLiteral("DATOS"));
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(CfgQS(QStringLiteral("Theme")), QStringLiteral("1"));
}

TEST_F(ConfigTest, ReadsValueAndAuxiliaryValueByKeyAndGroup) {
    fila(QStringLiteral("COLOR"), QStringLiteral("rojo"), QStringLiteral("aux1"), QStringLiteral("OTRO"));
    fila(QStringLiteral("VACIO"), QString(), QString(), QStringLiteral("DATOS"));
    fila(QStringLiteral("O'NEIL"), QStringLiteral("a'b"), QStringLiteral("x'y"), QStringLiteral("DATOS"));
    QString aux;
    // "DATOS" in any case finds the key in whatever group it lies.
    EXPECT_EQ(Cfg(QStringLiteral("  color "), aux, QStringLiteral("datos")), QStringLiteral("rojo"));
    EXPECT_EQ(aux, QStringLiteral("aux1"));
    EXPECT_EQ(Cfg(QStringLiteral("COLOR"), aux, QStringLiteral("OTRO")), QStringLiteral("rojo"));
    EXPECT_EQ(Cfg(QStringLiteral("COLOR"), aux, QStringLiteral("TERCERO")), QStringLiteral(" "));
    // A NULL value is the empty text, not the blank of a missing key.
    EXPECT_EQ(Cfg(QStringLiteral("VACIO"), aux), QString());
    EXPECT_EQ(Cfg(QStringLiteral("O'Neil"), aux), QStringLiteral("a'b"));
    EXPECT_EQ(CfgAux(QStringLiteral("O'NEIL"), QStringLiteral("a'b")), QStringLiteral("x'y"));
    EXPECT_EQ(CfgAux(QStringLiteral("O'NEIL"), QStringLiteral("otro")), QStringLiteral(" "));
}

TEST_F(ConfigTest, ClosedConnectionReadsEmptyWithoutTouchingAux) {
    frametest::Cerrar(gDB());
    QString aux = QStringLiteral("intacto");
    EXPECT_EQ(Cfg(QStringLiteral("X"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("intacto"));
    EXPECT_TRUE(op.boxes.empty());
}

TEST_F(ConfigTest, FailedReadIsEmptyAndRetryIsNotHonoured) {
    gSesion().gTablaConfiguracion = QStringLiteral("NO_HAY_TABLA");
    // The query's own box first, then the reader's: Retry there ends the read.
    op.boxAnswers = {ui::vbAbort, ui::vbRetry};
    op.defaultBoxAnswer = ui::vbAbort;
    EXPECT_EQ(Cfg(QStringLiteral("X")), QString());
    ASSERT_EQ(op.boxes.size(), 2u);
    EXPECT_TRUE(op.boxes[1].title.endsWith(QStringLiteral(" - Cfg Aviso al operador!!! - 2 ")));
    // Ignore goes on: the row test fails again and is passed over as "no row".
    op.boxes.clear();
    op.boxAnswers = {ui::vbAbort, ui::vbIgnore};
    EXPECT_EQ(CfgAux(QStringLiteral("X")), QStringLiteral(" "));
    EXPECT_TRUE(op.boxes.at(1).title.endsWith(QStringLiteral(" - CfgAux Aviso al operador!!! - 2 ")));
}

TEST_F(ConfigTest, WriterStoresKeyTrimmedUpperCaseAndUpdatesOneRow) {
    GrabaDfg(QStringLiteral(" RutaArchivosScaners "), QStringLiteral("  /datos/scan  "));
    GrabaDfg(QStringLiteral("rutaarchivosscaners"), QStringLiteral("/otra"), QStringLiteral(" aux "));
    EXPECT_EQ(filas(), QStringLiteral("RUTAARCHIVOSSCANERS=/otra|aux@DATOS"));
    EXPECT_EQ(Cfg(QStringLiteral("RutaArchivosScaners")), QStringLiteral("/otra"));
    // An empty auxiliary value keeps the stored one; no trimming when asked.
    GrabaDfg(QStringLiteral("RutaArchivosScaners"), QStringLiteral(" x "), QString(), false, QStringLiteral("DATOS"), false);
    EXPECT_EQ(filas(), QStringLiteral("RUTAARCHIVOSSCANERS= x |aux@DATOS"));
}

TEST_F(ConfigTest, WriterWithGroupDatosMovesARowOfAnotherGroup) {
    fila(QStringLiteral("CLAVE1"), QStringLiteral("v"), QStringLiteral("a"), QStringLiteral("OTRO"));
    GrabaDfg(QStringLiteral("Clave1"), QStringLiteral("w"));
    EXPECT_EQ(filas(), QStringLiteral("CLAVE1=w|a@DATOS"));
    // Another group filters: a new row beside it.
    GrabaDfg(QStringLiteral("Clave1"), QStringLiteral("z"), QString(), false, QStringLiteral("OTRO"));
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION")), QStringLiteral("2"));
}

TEST_F(ConfigTest, DeleteRemovesTheRowAndNeverInserts) {
    fila(QStringLiteral("BORRAME"), QStringLiteral("v"), QString(), QStringLiteral("DATOS"));
    GrabaDfg(QStringLiteral("borrame"), QString(), QString(), false, QStringLiteral("DATOS"), true, true);
    EXPECT_EQ(filas(), QString());
    GrabaDfg(QStringLiteral("NUNCA"), QStringLiteral("v"), QString(), false, QStringLiteral("DATOS"), true, true);
    EXPECT_EQ(filas(), QString());
}

TEST_F(ConfigTest, FailedWriteLeavesNoPartialRow) {
    // A configuration table without the auxiliary column: the write fails
    // after key and value were assigned.
    tmp.exec(QStringLiteral("CREATE TABLE CFG_CORTA (CLAVE varchar(100), VALOR varchar(100), GRUPO varchar(50), "
                            "PoliticaNegocio bit)"));
    gSesion().gTablaConfiguracion = QStringLiteral("CFG_CORTA");
    GrabaDfg(QStringLiteral("K"), QStringLiteral("V"), QStringLiteral("AUX"));
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT count(*) FROM CFG_CORTA")), QStringLiteral("0"));
    EXPECT_TRUE(op.boxes.empty());
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
    // Without the auxiliary value the same table takes the row.
    GrabaDfg(QStringLiteral("K"), QStringLiteral("V"));
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT CLAVE || '=' || VALOR FROM CFG_CORTA")), QStringLiteral("K=V"));
}

TEST_F(ConfigTest, StatisticsTwinsWorkOnTheStatisticsDatabaseByKeyAlone) {
    GrabaCfgQS(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
    EXPECT_EQ(filas(TempDatabase::Db::Stats), QStringLiteral("TIMEOUT=0|<null>@BaseDeDatos"));
    EXPECT_EQ(filas(), QString());
    QString aux;
    EXPECT_EQ(CfgQS(QStringLiteral("timeout"), aux), QStringLiteral("0"));
    // The key is looked up whatever the group; the group is only written.
    GrabaCfgQS(QStringLiteral("TIMEOUT"), 120, QStringLiteral(" a "), false, QStringLiteral("DATOS"), false);
    EXPECT_EQ(filas(TempDatabase::Db::Stats), QStringLiteral("TIMEOUT=120|a@DATOS"));
}

}  // namespace
