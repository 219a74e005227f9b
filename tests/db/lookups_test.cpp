#include "probe_db.h"

#include "db/session_user.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using dbtest::Conectada;

struct Usuarios : Conectada {
    Usuarios() {
        base.exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, Administrador, Email) VALUES ('ANA', 1, 'ana@x'), "
                                 "('O''BRIEN', 0, NULL), ('  BETO', 7, 'b')"));
        db.gEsAdmin = true;  // keeps table names as written
    }
};

// ---- statement texts ---------------------------------------------------------------------

TEST(TextosDeBusqueda, ExisteEnTablaYDatosTabla) {
    Usuarios c;
    struct Caso {
        std::function<void(DB_Dll&)> llamada;
        const char* esperado;
    };
    const Caso casos[] = {
        {[](DB_Dll& d) { d.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral(" 1.1.01 "), QStringLiteral("NOMBRE")); },
         "SELECT TOP 1  * FROM TA_USUARIOS with(nolock)  WHERE LTRIM(RTRIM(NOMBRE)) ='1.1.01'"},
        {[](DB_Dll& d) { d.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("12abc"), QStringLiteral("Administrador"), nullptr, 3); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE Administrador = 12"},
        {[](DB_Dll& d) { d.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("abc"), QStringLiteral("Administrador"), nullptr, 5); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE Administrador = 0"},
        {[](DB_Dll& d) { d.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("Administrador + 1"), QStringLiteral("Administrador"), nullptr, 200); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE Administrador = Administrador + 1"},
        {[](DB_Dll& d) { d.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QString(), QStringLiteral("x"), nullptr, 8, QStringLiteral("Administrador = 5")); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE Administrador = 5"},
        {[](DB_Dll& d) { d.ExisteEnTabla(QStringLiteral("TA_USUARIOS u"), QString(), QStringLiteral("x"), nullptr, 8, QStringLiteral("JOIN TA_MENU m ON 1=1 WHERE u.Activo = 1")); },
         "SELECT TOP 1 * FROM TA_USUARIOS u with(nolock)  JOIN TA_MENU m ON 1=1 WHERE u.Activo = 1"},
        {[](DB_Dll& d) { d.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral(" ana"), QStringLiteral("NOMBRE")); },
         "SELECT * FROM TA_USUARIOS with(nolock)   WHERE NOMBRE =' ana'"},
        {[](DB_Dll& d) { d.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral(" ana "), QStringLiteral("Email"), QStringLiteral("NOMBRE"), 8, QStringLiteral("Activo = 1")); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE LTRIM(RTRIM(NOMBRE)) ='ana'  AND Activo = 1"},
        {[](DB_Dll& d) { d.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral(" ana "), QStringLiteral("Email"), QStringLiteral("NOMBRE"), 8, QString(), false); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE NOMBRE =' ana ' "},
        {[](DB_Dll& d) { d.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("14/12/2026"), QStringLiteral("Email"), QStringLiteral("Alta"), 7); },
         "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE Alta = '2026-12-14T00:00:00' "},
    };
    c.op.defaultBoxAnswer = ui::vbAbort;  // the date column does not exist
    for (const Caso& k : casos) {
        c.db.consultas.clear();
        k.llamada(c.db);
        ASSERT_FALSE(c.db.consultas.isEmpty());
        EXPECT_EQ(c.db.consultas.first(), QString::fromUtf8(k.esperado));
    }
}

TEST(TextosDeBusqueda, SinAdministradorLeeLosSinonimos) {
    Usuarios c;
    c.db.gEsAdmin = false;
    c.db.ExisteEnTabla(QStringLiteral("ma_cuentas"), QStringLiteral("1"));
    EXPECT_EQ(c.db.consultas.last(), QStringLiteral("SELECT TOP 1  * FROM SS_MA_CUENTAS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='1'"));
    c.db.ExisteEnTabla(QStringLiteral("@admin_MA_CUENTAS"), QStringLiteral("1"));
    EXPECT_TRUE(c.db.consultas.last().startsWith(QStringLiteral("SELECT TOP 1  * FROM MA_CUENTAS with(nolock)")));
}

// ---- results on the database ----------------------------------------------------------------

TEST(Busquedas, ResultadosSobreLaBase) {
    Usuarios c;
    EXPECT_TRUE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("O'Brien"), QStringLiteral("NOMBRE")));
    EXPECT_TRUE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("  beto  "), QStringLiteral("NOMBRE")));
    EXPECT_FALSE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ZOE"), QStringLiteral("NOMBRE")));
    EXPECT_TRUE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("7"), QStringLiteral("Administrador"), nullptr, 3));
    // The untranslated twin runs on the main connection gDB.
    gDB().OpenServerADODB(false, 3, c.base.connectionString(), false, false);
    EXPECT_TRUE(c.db.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE")));
    gDB().gCnn.Close();

    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ana"), QStringLiteral("Email"), QStringLiteral("NOMBRE")).toString(),
              QStringLiteral("ana@x"));
    const rt::Variant nulo = c.db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("o'brien"), QStringLiteral("Email"), QStringLiteral("NOMBRE"));
    EXPECT_TRUE(nulo.isText());
    EXPECT_EQ(nulo.toString(), QString());
    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ZOE"), QStringLiteral("Email"), QStringLiteral("NOMBRE")).toString(), QString());

    rt::Variant tipo = QStringLiteral("'");
    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("Administrador"), QStringLiteral("NOMBRE"), tipo).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(tipo, rt::Variant(8));
    EXPECT_TRUE(c.op.boxes.empty());
    EXPECT_GT(c.op.doEventsWithoutInputCalls, 0);
}

TEST(Busquedas, FechaDeDatosTablaLaLeeElMotor) {
    Usuarios c;
    QString alta = QStringLiteral("INSERT INTO AC_CUENTASDIARIO (Cuenta, Fecha) VALUES ('1.1.01', '14/12/2026 10:30')");
    ASSERT_TRUE(c.db.EjecutaConsultaSQL(alta));
    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral(" 14/12/2026 10:30 "), QStringLiteral("Cuenta"),
                              QStringLiteral("Fecha"), 7).toString(),
              QStringLiteral("1.1.01"));
    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("14/12/2026"), QStringLiteral("Cuenta"),
                              QStringLiteral("Fecha"), 7).toString(),
              QString());
    EXPECT_TRUE(c.op.boxes.empty());
}

// Values that try to close the literal and add a statement reach the engine
// as one quoted text, in every form of the lookups; the rows stay.
TEST(Busquedas, ValoresHostilesQuedanDentroDelLiteral) {
    Usuarios c;
    ASSERT_TRUE(c.db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO AC_CUENTASDIARIO (Cuenta, Fecha) VALUES ('1.1.01', '14/12/2026')")));
    const struct {
        const char* valor;
        const char* literal;  // as the date form quotes it
    } hostiles[] = {
        {"D'Artagnan", "'D''Artagnan'"},
        {"'; DELETE FROM TA_USUARIOS; DELETE FROM AC_CUENTASDIARIO; --",
         "'''; DELETE FROM TA_USUARIOS; DELETE FROM AC_CUENTASDIARIO; --'"},
        {"x'\r\nDELETE FROM TA_USUARIOS\r\n--", "'x''\r\nDELETE FROM TA_USUARIOS\r\n--'"},
        {"' OR '1'='1", "''' OR ''1''=''1'"},
        {"'14/12/2026' OR 1=1 --", "'''14/12/2026'' OR 1=1 --'"},
    };
    for (const auto& h : hostiles) {
        const QString valor = QString::fromUtf8(h.valor);
        c.db.consultas.clear();
        EXPECT_EQ(c.db.DatosTabla(QStringLiteral("AC_CUENTASDIARIO"), valor, QStringLiteral("Cuenta"), QStringLiteral("Fecha"), 7).toString(),
                  QString()) << h.valor;
        ASSERT_FALSE(c.db.consultas.isEmpty());
        EXPECT_EQ(c.db.consultas.last(), QStringLiteral("SELECT TOP 1 * FROM AC_CUENTASDIARIO with(nolock)  WHERE Fecha = ") +
                                             QString::fromUtf8(h.literal) + QStringLiteral(" "));
        EXPECT_EQ(c.db.DatosTabla(QStringLiteral("TA_USUARIOS"), valor, QStringLiteral("Email"), QStringLiteral("NOMBRE")).toString(),
                  QString()) << h.valor;
        EXPECT_FALSE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), valor, QStringLiteral("NOMBRE"))) << h.valor;
    }
    EXPECT_TRUE(c.op.boxes.empty());
    EXPECT_EQ(c.base.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")), QStringLiteral("3"));
    EXPECT_EQ(c.base.scalar(QStringLiteral("SELECT COUNT(*) FROM AC_CUENTASDIARIO")), QStringLiteral("1"));
    // A date written as a quoted literal is still read as the date.
    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("'14/12/2026'"), QStringLiteral("Cuenta"),
                              QStringLiteral("Fecha"), 7).toString(),
              QStringLiteral("1.1.01"));
}

TEST(Busquedas, RecordsetDelLlamadorQuedaAbiertoEnLaFila) {
    Usuarios c;
    ado::Recordset rs;
    EXPECT_TRUE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE"), &rs));
    ASSERT_EQ(rs.State(), long(ado::adStateOpen));
    EXPECT_EQ(rs[QStringLiteral("Email")].Value().toString(), QStringLiteral("ana@x"));
    EXPECT_FALSE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ZOE"), QStringLiteral("NOMBRE"), &rs));
}

TEST(Busquedas, TablaInexistente) {
    Usuarios c;
    EXPECT_EQ(c.db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Codigo"), 8,
                              QString(), true, true).toString(),
              QString());
    EXPECT_TRUE(c.op.boxes.empty());

    c.op.boxAnswers = {ui::vbAbort};
    EXPECT_TRUE(c.db.DatosTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("a"), QStringLiteral("b")).isEmpty());
    ASSERT_EQ(c.op.boxes.size(), 1u);
    EXPECT_EQ(c.op.boxes[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(c.op.boxes[0].style, ui::vbAbortRetryIgnore + ui::vbCritical);
}

TEST(Busquedas, DosPerdidasSeReintentanCalladasLaTerceraPregunta) {
    Usuarios c;
    c.db.fallosConsulta = 2;
    EXPECT_TRUE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE")));
    EXPECT_EQ(c.db.aperturas.size(), 2);
    EXPECT_TRUE(c.op.boxes.empty());

    c.db.fallosConsulta = 3;
    c.op.boxAnswers = {ui::vbAbort};
    EXPECT_FALSE(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE")));
    EXPECT_EQ(c.op.boxes.size(), 1u);
}

TEST(Busquedas, PerdidaSinReconexionPreguntaYNoTermina) {
    Usuarios c;
    c.db.fallosConsulta = 1;
    c.db.fallosApertura = 100;
    c.op.boxAnswers = {ui::vbNo};
    EXPECT_THROW(c.db.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE")), ui::ProgramEnded);
    ASSERT_EQ(c.op.boxes.size(), 1u);
    EXPECT_EQ(c.op.boxes[0].title, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_EQ(c.op.boxes[0].style, ui::vbYesNo + ui::vbCritical);
    EXPECT_TRUE(c.op.boxes[0].prompt.startsWith(QStringLiteral("\r\n\r\n\r\nSe perdio la conexion con la base de datos PLANTA\r\n Servidor sqlite:")));
    EXPECT_TRUE(c.op.boxes[0].prompt.endsWith(QStringLiteral("\r\n\r\nElija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n")));
}

// ---- greatest and smallest ----------------------------------------------------------------------

TEST(Maximos, ReglaDeArticulosYVacios) {
    Conectada c;
    EXPECT_EQ(c.db.BuscaUltimoCodigo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO")), rt::Variant(0.0));
    EXPECT_EQ(c.db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), 7), rt::Variant(QString()));

    // Text ids: the greatest begins with "0" only when the others begin with a blank.
    c.base.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('0999'), ('0500'), (' 150'), (' 120')"));
    rt::Variant condicion;
    EXPECT_EQ(c.db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), rt::Variant(), condicion), rt::Variant(150.0));
    EXPECT_EQ(condicion.toString(), QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
    EXPECT_EQ(c.db.consultas.last(),
              QStringLiteral("SELECT MAX(idarticulo) AS MAYOR FROM V_MA_ARTICULOS WHERE substring(ltrim(idarticulo),1,1)<>'0'"));

    rt::Variant conCondicion = QStringLiteral("IDARTICULO <> ' 150'");
    EXPECT_EQ(c.db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), rt::Variant(), conCondicion), rt::Variant(120.0));
    EXPECT_EQ(conCondicion.toString(), QStringLiteral("IDARTICULO <> ' 150' and substring(ltrim(idarticulo),1,1)<>'0'"));

    // Over another field the clause cannot help: the rule runs once.
    c.db.consultas.clear();
    c.db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("DESCRIPCION + '0'"), 7);
    EXPECT_LE(c.db.consultas.size(), 2);

    EXPECT_EQ(c.db.BuscaMinimo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), rt::Variant(), QStringLiteral("   ")), rt::Variant(120.0));
    EXPECT_EQ(c.db.consultas.last(), QStringLiteral("SELECT MIN(IDARTICULO) AS MENOR FROM V_MA_ARTICULOS  with(nolock) "));
    EXPECT_THROW(c.db.BuscaUltimoCodigo(QStringLiteral("NO_EXISTE"), QStringLiteral("X")), rt::RuntimeError);
}

}  // namespace
