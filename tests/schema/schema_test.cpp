// The schema scripts: every object and column the program's SQL names, the
// declared types the data layer maps, and the script runner's failures.
#include "schema/schema.h"
#include "platform/ado/sqlite_functions.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <stdexcept>

namespace {

using support::TempDatabase;

const TempDatabase& emptyDatabase() {
    static const TempDatabase db(false);
    return db;
}

struct Column {
    const char* table;
    const char* column;
};

std::ostream& operator<<(std::ostream& os, const Column& c) {
    return os << c.table << "." << c.column;
}

class SchemaColumn : public ::testing::TestWithParam<Column> {};

TEST_P(SchemaColumn, ExistsInMainDatabase) {
    const Column c = GetParam();
    EXPECT_EQ(emptyDatabase().scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = '%2' COLLATE NOCASE")
                                         .arg(QLatin1String(c.table), QLatin1String(c.column))),
              QStringLiteral("1"));
}

// The objects and columns that the program's statements name.
const Column kColumns[] = {
    {"TA_CONFIGURACION", "CLAVE"}, {"TA_CONFIGURACION", "VALOR"},
    {"TA_CONFIGURACION", "valoraux"}, {"TA_CONFIGURACION", "GRUPO"},
    {"TA_CONFIGURACION", "PoliticaNegocio"},
    {"TA_USUARIOS", "NOMBRE"}, {"TA_USUARIOS", "SISTEMA"}, {"TA_USUARIOS", "Password"},
    {"TA_USUARIOS", "Administrador"}, {"TA_USUARIOS", "UNegocio"},
    {"TA_USUARIOS", "verproforma"}, {"TA_USUARIOS", "clasepusa"},
    {"Control_Acceso", "Id"}, {"Control_Acceso", "Maquina"}, {"Control_Acceso", "Usuario"},
    {"Control_Acceso", "Formulario"}, {"Control_Acceso", "Tarea"},
    {"Control_Acceso", "Ingreso"}, {"Control_Acceso", "NombreUsuario"},
    {"TA_TAREAS", "USUARIO"}, {"TA_TAREAS", "TAREA"},
    {"TA_MENU", "Clave"}, {"TA_MENU", "Proceso"}, {"TA_MENU", "Nombre"},
    {"AUX_ERR", "Proceso"}, {"AUX_ERR", "Fecha"}, {"AUX_ERR", "Error"},
    {"AUX_ERR", "Descripcion"}, {"AUX_ERR", "Sql"}, {"AUX_ERR", "PC"}, {"AUX_ERR", "Usuario"},
    {"V_MV_CPTEACCIONES", "TC"}, {"V_MV_CPTEACCIONES", "IdComprobante"},
    {"V_MV_CPTEACCIONES", "IdComplemento"}, {"V_MV_CPTEACCIONES", "Tipo_accion"},
    {"V_MV_CPTEACCIONES", "FECHAHORA"}, {"V_MV_CPTEACCIONES", "Usuario"},
    {"V_MV_CPTEACCIONES", "PC"}, {"V_MV_CPTEACCIONES", "SYSTEMUSER"},
    {"V_MV_CPTEACCIONES", "Proceso"}, {"V_MV_CPTEACCIONES", "ProcesoLote"},
    {"V_MV_CPTEACCIONES", "Cuenta"},
    {"v_ta_unidadNegocio", "codigo"}, {"v_ta_unidadNegocio", "razon_social"},
    {"v_ta_unidadNegocio", "Cuit"}, {"v_ta_unidadNegocio", "PDV"},
    {"MA_CUENTAS", "Codigo"}, {"MA_CUENTAS", "CodigoOpcional"}, {"MA_CUENTAS", "Descripcion"},
    {"MA_CUENTAS", "MedioDePago"}, {"MA_CUENTAS", "TipoVista"},
    {"mv_transmisionescodigos", "Zona"}, {"mv_transmisionescodigos", "Codigo"},
    {"mv_transmisionescodigos", "fechahora"}, {"mv_transmisionescodigos", "procesado"},
    {"V_MV_TROPA", "IdTropa"}, {"V_MV_TROPA", "idPlanillaMatanza"},
    {"V_MV_TROPA", "FechaDte"}, {"V_MV_TROPA", "FechaHoraFinRomaneo"},
    {"V_MV_TROPA_ROMANEO", "id"}, {"V_MV_TROPA_ROMANEO", "idTropa"},
    {"V_MV_TROPA_ROMANEO", "idPlanilla"}, {"V_MV_TROPA_ROMANEO", "Orden"},
    {"V_MV_TROPA_ROMANEO", "OrdenPlanilla"}, {"V_MV_TROPA_ROMANEO", "Secuencia"},
    {"V_MV_TROPA_ROMANEO", "KGD"}, {"V_MV_TROPA_ROMANEO", "KGI"},
    {"V_MV_TROPA_ROMANEO", "categoria"}, {"V_MV_TROPA_ROMANEO", "dientes"},
    {"V_MV_TROPA_ROMANEO", "Congelado"}, {"V_MV_TROPA_ROMANEO", "IdComprobante"},
    {"V_MV_TROPA_STOCK", "idTropa"}, {"V_MV_TROPA_STOCK", "idPlanilla"},
    {"V_MV_TROPA_STOCK", "secuencia"}, {"V_MV_TROPA_STOCK", "lado"},
    {"V_MV_TROPA_STOCK", "nroRemito"},
    {"V_MV_TROPA_CUARTEODESP", "id"}, {"V_MV_TROPA_CUARTEODESP", "idTropa"},
    {"V_MV_TROPA_CUARTEODESP", "idPlanilla"}, {"V_MV_TROPA_CUARTEODESP", "Orden"},
    {"V_MV_TROPA_CUARTEODESP", "OrdenPlanilla"}, {"V_MV_TROPA_CUARTEODESP", "Secuencia"},
    {"V_MV_TROPA_CUARTEODESP", "kg"}, {"V_MV_TROPA_CUARTEODESP", "IdComprobante"},
    {"V_MV_TROPA_CUARTEODESP", "IdArticulo"},
    {"V_MV_TROPA_EMPAQUE", "ID"}, {"V_MV_TROPA_EMPAQUE", "idTropa"},
    {"V_MV_TROPA_EMPAQUE", "idPlanilla"}, {"V_MV_TROPA_EMPAQUE", "Orden"},
    {"V_MV_TROPA_EMPAQUE", "Secuencia"}, {"V_MV_TROPA_EMPAQUE", "IdArticulo"},
    {"V_MV_TROPA_EMPAQUE", "kg"}, {"V_MV_TROPA_EMPAQUE", "Congelado"},
    {"V_MV_TROPA_EMPAQUE", "bultos"}, {"V_MV_TROPA_EMPAQUE", "FechaAlta"},
    {"V_MV_TROPA_EMPAQUE", "FechaElaboracion"}, {"V_MV_TROPA_EMPAQUE", "IdPreparacion"},
    {"V_MV_TROPA_EMPAQUE", "IdComprobante"},
    {"V_MV_TROPA_MENUDENCIAS", "ID"}, {"V_MV_TROPA_MENUDENCIAS", "idTropa"},
    {"V_MV_TROPA_MENUDENCIAS", "idPlanilla"}, {"V_MV_TROPA_MENUDENCIAS", "Orden"},
    {"V_MV_TROPA_MENUDENCIAS", "Secuencia"}, {"V_MV_TROPA_MENUDENCIAS", "IdArticulo"},
    {"V_MV_TROPA_MENUDENCIAS", "kg"}, {"V_MV_TROPA_MENUDENCIAS", "bultos"},
    {"V_MV_TROPA_MENUDENCIAS", "FechaAlta"}, {"V_MV_TROPA_MENUDENCIAS", "FechaElaboracion"},
    {"V_MV_TROPA_MENUDENCIAS", "IdPreparacion"}, {"V_MV_TROPA_MENUDENCIAS", "IdComprobante"},
    {"V_MA_ARTICULOS", "IDARTICULO"}, {"V_MA_ARTICULOS", "DESCRIPCION"},
    {"V_MA_ARTICULOS", "UNIDAD"}, {"V_MA_ARTICULOS", "SUSPENDIDO"},
    // Document types (report choice, receipts).
    {"V_TA_CPTE", "Codigo"}, {"V_TA_CPTE", "SISTEMA"},
    // The lookups: the views of the default masks and of the built-in
    // column lists, with their columns and the columns of their conditions.
    {"VT_MA_ARTICULOS", "DESCRIPCION"}, {"VT_MA_ARTICULOS", "IDARTICULO"}, {"VT_MA_ARTICULOS", "SUSPENDIDO"},
    {"VT_CLIENTES", "RAZON_SOCIAL"}, {"VT_CLIENTES", "CODIGO"}, {"VT_CLIENTES", "CONTACTO"},
    {"VT_CLIENTES", "Dada_De_Baja"},
    {"VT_PROVEEDORES", "RAZON_SOCIAL"}, {"VT_PROVEEDORES", "CODIGO"}, {"VT_PROVEEDORES", "Dada_De_Baja"},
    {"MA_CONTACTOS", "Nombre_y_Apellido"}, {"MA_CONTACTOS", "Domicilio"}, {"MA_CONTACTOS", "Localidad"},
    {"MA_CONTACTOS", "Telefono"},
    {"V_TA_VENDEDORES", "NOMBRE"}, {"V_TA_VENDEDORES", "IDVENDEDOR"},
    {"V_TA_TECNICOS", "NOMBRE"}, {"V_TA_TECNICOS", "IDTECNICO"},
    {"V_MA_MANTENIMIENTOS", "DESCRIPCION"}, {"V_MA_MANTENIMIENTOS", "CODIGO"},
    {"V_TA_Tareas", "Descripcion"}, {"V_TA_Tareas", "IdTarea"},
    {"V_TA_UnidadNegocio", "Descripcion"}, {"V_TA_UnidadNegocio", "Codigo"},
    {"V_TA_DEPOSITO", "Descripcion"}, {"V_TA_DEPOSITO", "IdDeposito"}, {"V_TA_DEPOSITO", "Unidad"},
    {"SS_V_TA_DEPOSITO", "IdDeposito"}, {"SS_V_TA_DEPOSITO", "Unidad"},
    {"V_TA_Unidad", "Descripcion"}, {"V_TA_Unidad", "IdUnidad"},
    {"V_TA_STATUS", "Descripcion"}, {"V_TA_STATUS", "Tipo"}, {"V_TA_STATUS", "CodigoEstado"},
    // Confidentiality synonyms and the objects they stand for.
    {"SS_MA_CUENTAS", "Codigo"}, {"V_TA_DEPOSITO", "Codigo"}, {"SS_V_TA_DEPOSITO", "Codigo"},
    {"MV_ASIENTOS", "CUENTA"}, {"SS_MV_ASIENTOS", "CUENTA"},
    {"V_TA_FAMILIAS", "Codigo"}, {"SS_V_TA_FAMILIAS", "Codigo"},
    {"V_TA_CAJAS", "Codigo"}, {"SS_V_TA_CAJAS", "Codigo"},
    {"AC_CUENTASDIARIO", "Cuenta"}, {"SS_AC_CUENTASDIARIO", "Cuenta"},
    {"AC_CUENTASDIARIO_CCOSTO", "Cuenta"}, {"SS_AC_CUENTAS_DIARIO_CCOSTO", "Cuenta"},
};

INSTANTIATE_TEST_SUITE_P(Objects, SchemaColumn, ::testing::ValuesIn(kColumns));

TEST(StatsSchema, HoldsTheConfigurationTable) {
    for (const char* column : {"CLAVE", "VALOR", "valoraux", "GRUPO", "PoliticaNegocio"})
        EXPECT_EQ(emptyDatabase().scalar(
                      QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('TA_CONFIGURACION') "
                                     "WHERE name = '%1'")
                          .arg(QLatin1String(column)),
                      TempDatabase::Db::Stats),
                  QStringLiteral("1"))
            << column;
}

TEST(SchemaSynonyms, ReadTheRowsOfTheirObject) {
    TempDatabase db;
    db.exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('110101', 'Caja');"
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto, Fecha) "
        "VALUES ('110101', 'CC1', '2025-01-02 00:00:00');"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Descripcion FROM SS_MA_CUENTAS WHERE Codigo = '110101'")),
              QStringLiteral("Caja"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CCosto FROM SS_AC_CUENTAS_DIARIO_CCOSTO")),
              QStringLiteral("CC1"));
}

// Every table column: a declared type the data layer maps, and every text
// column compares like the server (collation SSCI).
void checkDeclaredTypes(const QString& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    ASSERT_EQ(ado::sqlite::registerExtensions(db), SQLITE_OK);
    const QRegularExpression known(QStringLiteral(
        "^(varchar\\(\\d+\\)|text|int|integer|bit|money|datetime|decimal\\(18,4\\)|image)$"),
        QRegularExpression::CaseInsensitiveOption);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT m.name, p.name, p.type FROM sqlite_master m, "
                                 "pragma_table_info(m.name) p WHERE m.type = 'table' "
                                 "AND m.name NOT LIKE 'sqlite_%'",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    int columns = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++columns;
        const auto table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto column = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
        EXPECT_TRUE(known.match(type).hasMatch()) << table << "." << column << " " << type.toStdString();
        const char* collation = nullptr;
        EXPECT_EQ(sqlite3_table_column_metadata(db, nullptr, table, column, nullptr, &collation,
                                                nullptr, nullptr, nullptr),
                  SQLITE_OK);
        const bool isText = type.startsWith(QLatin1String("varchar"), Qt::CaseInsensitive) ||
                            type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0;
        if (isText) {
            EXPECT_STREQ(collation, ado::sqlite::kCollation) << table << "." << column;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_GT(columns, 0);
}

TEST(SchemaTypes, MainColumnsUseMappedTypesAndTheServerCollation) {
    checkDeclaredTypes(emptyDatabase().file(TempDatabase::Db::Main));
}

TEST(SchemaTypes, StatsColumnsUseMappedTypesAndTheServerCollation) {
    checkDeclaredTypes(emptyDatabase().file(TempDatabase::Db::Stats));
}

TEST(SchemaCollation, KeysMatchWithoutCaseAndTrailingBlanks) {
    TempDatabase db;
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) "
                           "VALUES ('RUTAARCHIVOSSCANERS', 'x', 'DATOS')"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaArchivosScaners  '")),
              QStringLiteral("x"));
    EXPECT_EQ(db.scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = ' RutaArchivosScaners'")),
              QStringLiteral("0"));
}

TEST(CreateDatabase, ReportsTheSqliteMessageAndLeavesNoFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bad.db"));
    try {
        schema::CreateDatabase(file, QStringLiteral("CREATE TABLE T (a int); CREATE TABLE T (b int);"));
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST(CreateDatabase, RefusesAnExistingFileAndKeepsIt) {
    TempDatabase db;
    db.exec(QStringLiteral("INSERT INTO TA_MENU (Clave) VALUES ('K1')"));
    EXPECT_THROW(schema::CreateDatabase(db.file(), schema::mainSql()), std::runtime_error);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Clave FROM TA_MENU")), QStringLiteral("K1"));
}

TEST(RunScript, RollsBackTheWholeScriptOnFailure) {
    TempDatabase db;
    EXPECT_THROW(schema::RunScript(db.file(), QStringLiteral(
                                                  "INSERT INTO TA_MENU (Clave) VALUES ('K1');"
                                                  "INSERT INTO NO_SUCH_TABLE VALUES (1);")),
                 std::runtime_error);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_MENU")), QStringLiteral("0"));
}

}  // namespace
