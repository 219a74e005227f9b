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
    // database refuses it, also for a table without rows, and the answer
    // says so.
    EXPECT_FALSE(c.db.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Sin")));
    EXPECT_EQ(c.db.ejecuciones.last(), QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD Sin  Not Null "));
    EXPECT_FALSE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Sin")));
    EXPECT_TRUE(c.op.boxes.empty());
}

// A column without a type is refused as SQL Server refuses it, whether
// AddField or a caller's own statement sends it: syntax error 102 in the
// connection's errors, no box, the table unchanged (rows can still be added
// without naming the column).
TEST(Esquema, ColumnaSinTipoRechazadaComoEnSqlServer) {
    Conectada c;
    auto errorDe = [&](QString sql) {
        c.db.gCnn.Errors().Clear();
        EXPECT_FALSE(c.db.EjecutaConsultaSQL(sql)) << sql.toStdString();
        if (c.db.gCnn.Errors().Count() == 0) return ado::ErrorItem{};
        return c.db.gCnn.Errors().Item(0);
    };
    c.db.gCnn.Errors().Clear();
    c.db.AddField(QStringLiteral("TA_USUARIOS"), QStringLiteral("Sin"), QString(), false);
    ASSERT_EQ(c.db.gCnn.Errors().Count(), 1);
    EXPECT_EQ(c.db.gCnn.Errors().Item(0).NativeError, ado::nativeSyntax);
    EXPECT_EQ(c.db.gCnn.Errors().Item(0).Description, QStringLiteral("Incorrect syntax near 'Not'."));
    EXPECT_FALSE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Sin")));

    ado::ErrorItem e = errorDe(QStringLiteral("ALTER TABLE dbo.TA_USUARIOS ADD Otra NULL"));
    EXPECT_EQ(e.NativeError, ado::nativeSyntax);
    EXPECT_EQ(e.Description, QStringLiteral("Incorrect syntax near 'NULL'."));
    EXPECT_FALSE(c.db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Otra")));
    e = errorDe(QStringLiteral("CREATE TABLE AUX_NUEVA (Id int, Nombre)"));
    EXPECT_EQ(e.Description, QStringLiteral("Incorrect syntax near 'Nombre'."));
    EXPECT_FALSE(c.db.ExisteTablaDB(QStringLiteral("AUX_NUEVA")));

    QString alta = QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
    EXPECT_TRUE(c.db.EjecutaConsultaSQL(alta));
    EXPECT_TRUE(c.op.boxes.empty());
}

}  // namespace
