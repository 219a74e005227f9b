#include "probe_db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using dbtest::Conectada;

TEST(Esquema, TablasYVistasExisten) {
    Conectada c;
    EXPECT_TRUE(c.db.ExisteTablaDB(QStringLiteral(" ta_usuarios ")));
    EXPECT_TRUE(c.db.ExisteTablaDB(QStringLiteral("SS_MA_CUENTAS")));
    EXPECT_FALSE(c.db.ExisteTablaDB(QStringLiteral("NO_EXISTE")));
    EXPECT_TRUE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral(" nombre ")));
    EXPECT_FALSE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NO_EXISTE")));
    c.db.gDBName = QStringLiteral("OTRA");
    EXPECT_FALSE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NOMBRE")));
}

TEST(Esquema, ConexionCerradaPreguntaConSuRutina) {
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped(op);
    op.boxAnswers = {ui::vbAbort};
    DB_Dll db;
    QTemporaryDir dir;
    db.gLogErr = dir.filePath(QStringLiteral("QSERR.LOG"));
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_TRUE(op.boxes[0].title.contains(QStringLiteral(" - VerificaCampos Aviso al operador!!! - 5 ")));
}

TEST(Esquema, AddFieldEscribeLaSentenciaExacta) {
    Conectada c;
    c.db.AddField(QStringLiteral("TA_USUARIOS"), QStringLiteral("X"), QStringLiteral("int"), false, 0);
    EXPECT_EQ(c.db.ejecuciones.last(), QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD X int Not Null  CONSTRAINT DF_TA_USUARIOS_X DEFAULT (0)"));
    c.db.AddField(QStringLiteral("TA_USUARIOS"), QStringLiteral("Y"), QStringLiteral("varchar(10)"), true);
    EXPECT_EQ(c.db.ejecuciones.last(), QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD Y varchar(10) Null "));
    EXPECT_TRUE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("X")));
    EXPECT_TRUE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Y")));
}

TEST(Esquema, VerCampoDBDiceSiLaColumnaExisteDespues) {
    Conectada c;
    EXPECT_FALSE(c.db.VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("X"), true, QStringLiteral("int"), true));
    EXPECT_TRUE(c.db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NOMBRE")));
    EXPECT_TRUE(c.db.ejecuciones.isEmpty());
    EXPECT_TRUE(c.db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Nuevo"), true, QStringLiteral("varchar(5)"), true,
                                QStringLiteral("'A'")));
    EXPECT_FALSE(c.db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Otro"), false, QStringLiteral("int"), true));
    // Only a table and a column: an empty type, Not Null, no default; the
    // database refuses it for a table with rows, and the answer says so.
    c.base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')"));
    EXPECT_FALSE(c.db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Sin")));
    EXPECT_EQ(c.db.ejecuciones.last(), QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD Sin  Not Null "));
    EXPECT_TRUE(c.op.boxes.empty());
}

}  // namespace
