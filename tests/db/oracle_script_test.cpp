#include "db/oracle_script.h"

#include "platform/runtime/err.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Records what the runner asks of the connection; statements holding FALLA fail.
class Destino : public db::oracle::DestinoScript {
public:
    QStringList llamadas;
    bool hayFilas = false;
    void BeginTrans() override { llamadas << QStringLiteral("BEGIN"); }
    void CommitTrans() override { llamadas << QStringLiteral("COMMIT"); }
    void RollbackTrans() override { llamadas << QStringLiteral("ROLLBACK"); }
    long Execute(const QString& sql) override {
        llamadas << QStringLiteral("EXEC ") + sql;
        if (sql.contains(QStringLiteral("FALLA"))) throw rt::RuntimeError(-2147217900, QStringLiteral("falla"));
        return 2;
    }
    bool HayFilas(const QString& sql) override {
        llamadas << QStringLiteral("QUERY ") + sql;
        return hayFilas;
    }
};

struct Corrida {
    QString texto;
    long filas = 0;
    Destino destino;
    void correr() {
        db::oracle::EjecutarScript(
            texto, filas, destino, [](const QString& s) { return s; },
            [](QString& s) -> QString {
                if (s.contains(QStringLiteral("SET NOCOUNT"))) s.clear();
                return s;
            });
    }
};

TEST(ScriptOracle, TransaccionYSentenciasEnOrden) {
    Corrida c;
    c.texto = QStringLiteral("SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO A VALUES (1)\r\nGO\r\nUPDATE B SET X = 1\r\nCOMMIT TRANSACTION");
    c.correr();
    EXPECT_EQ(c.destino.llamadas, (QStringList{"BEGIN", "EXEC INSERT INTO A VALUES (1)", "EXEC UPDATE B SET X = 1", "COMMIT"}));
    EXPECT_EQ(c.filas, 4);
    EXPECT_TRUE(c.texto.isEmpty());
}

TEST(ScriptOracle, NoCortaDentroDeTextoNiParentesis) {
    Corrida c;
    c.texto = QStringLiteral("INSERT INTO A (D) VALUES ('x DELETE FROM B UPDATE C') INSERT INTO A SELECT * FROM (SELECT 1 FROM DUAL)");
    c.correr();
    EXPECT_EQ(c.destino.llamadas, (QStringList{"EXEC INSERT INTO A (D) VALUES ('x DELETE FROM B UPDATE C')",
                                               "EXEC INSERT INTO A SELECT * FROM (SELECT 1 FROM DUAL)"}));
}

TEST(ScriptOracle, GuardaIfNotExistsDecideLaSentencia) {
    for (bool existe : {false, true}) {
        Corrida c;
        c.destino.hayFilas = existe;
        c.texto = QStringLiteral("IF NOT EXISTS (SELECT * FROM T WHERE X = 1) CREATE TABLE X (A INT) INSERT INTO X VALUES (1)");
        c.correr();
        QStringList esperado{"QUERY SELECT * FROM T WHERE X = 1"};
        if (!existe) esperado << "EXEC CREATE TABLE X (A INT)";
        esperado << "EXEC INSERT INTO X VALUES (1)";
        EXPECT_EQ(c.destino.llamadas, esperado) << existe;
    }
}

TEST(ScriptOracle, FalloDentroDeSuTransaccionLaDeshaceYGuardaElResto) {
    Corrida c;
    c.texto = QStringLiteral("INSERT INTO Z VALUES (0) BEGIN TRANSACTION INSERT INTO A VALUES (1) INSERT INTO FALLA VALUES (2) COMMIT");
    EXPECT_THROW(c.correr(), rt::RuntimeError);
    EXPECT_EQ(c.destino.llamadas.last(), QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(c.destino.llamadas.contains(QStringLiteral("COMMIT")));
    // A retry starts again at the transaction, not after the rolled-back insert.
    EXPECT_EQ(c.texto, QStringLiteral("SET TRANSACTION INSERT INTO A VALUES (1) INSERT INTO FALLA VALUES (2) COMMIT"));
}

TEST(ScriptOracle, FalloSinTransaccionGuardaDesdeLaSentenciaFallida) {
    Corrida c;
    c.texto = QStringLiteral("INSERT INTO A VALUES (1) INSERT INTO FALLA VALUES (2) INSERT INTO C VALUES (3)");
    EXPECT_THROW(c.correr(), rt::RuntimeError);
    EXPECT_EQ(c.texto, QStringLiteral("INSERT INTO FALLA VALUES (2) INSERT INTO C VALUES (3)"));
    EXPECT_FALSE(c.destino.llamadas.contains(QStringLiteral("ROLLBACK")));
}

TEST(ScriptOracle, SinInicioDeSentenciaNoEjecutaNada) {
    Corrida c;
    c.texto = QStringLiteral("SELECT 1 FROM DUAL");
    c.correr();
    EXPECT_TRUE(c.destino.llamadas.isEmpty());
    EXPECT_EQ(c.texto, QStringLiteral("SELECT 1 FROM DUAL"));
}

}  // namespace
