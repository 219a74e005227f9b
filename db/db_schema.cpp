// Schema checks: whether a table or a column exists, and adding a column.
#include "db/db_dll.h"

#include "db/failing_step.h"

using namespace db;

namespace {
// Trims both sides and ignores case, so "CLIENTES " in a schema row matches "Clientes" from a
// caller.
bool MismoNombre(const rt::Variant& a, const QString& b) {
    return a.toString().trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
}  // namespace

// Compares only TABLE_NAME, so a table of that name in any listed schema counts. False also comes
// back when the list cannot be opened and the answer is not Retry.
bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    auto onError = [&](const rt::RuntimeError& e) { return TratamientoErrores(e, rt::Variant(), QStringLiteral("VerificaCampos")); };
    ado::Recordset rs;
    if (EjecutarPaso([&] { rs = gCnn.OpenSchema(ado::adSchemaTables); }, onError) != Paso::Hecho) return false;
    bool existe = false;
    // A Retry goes on from the row where the cursor stands, since rs is not opened again; any
    // other answer leaves existe false.
    EjecutarPaso(
        [&] {
            for (; !rs.EOF(); rs.MoveNext()) {
                if (MismoNombre(rs[QStringLiteral("TABLE_NAME")].Value(), Tabla)) {
                    existe = true;
                    return;
                }
            }
        },
        onError);
    return existe;
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    if (EsOracle()) return true;  // every column counts as existing on Oracle
    auto onError = [&](const rt::RuntimeError& e) { return TratamientoErrores(e, rt::Variant(), QStringLiteral("VerificaCampos")); };
    ado::Recordset rs;
    // The restrictions go by position: catalog, schema, table, column. The empty ones do not
    // filter, so Campo is matched in the loop below.
    const std::vector<rt::Variant> restricciones = {rt::Variant(gDBName), rt::Variant(), rt::Variant(Tabla), rt::Variant()};
    if (EjecutarPaso([&] { rs = gCnn.OpenSchema(ado::adSchemaColumns, restricciones); }, onError) != Paso::Hecho) return false;
    bool existe = false;
    EjecutarPaso(
        [&] {
            for (; !rs.EOF(); rs.MoveNext()) {
                if (MismoNombre(rs[QStringLiteral("COLUMN_NAME")].Value(), Campo)) {
                    existe = true;
                    return;
                }
            }
        },
        onError);
    return existe;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const rt::Variant& ValorDefault) {
    const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
    // Table Ventas, column Total and default 0 give " CONSTRAINT DF_Ventas_Total DEFAULT (0)". The
    // default goes in as written, so a text value must bring its own quotes.
    const QString porDefecto = ValorDefault.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed() +
                                         QStringLiteral(" DEFAULT (") + ValorDefault.toString() + QStringLiteral(")");
    QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") + Tipo + nulos + porDefecto;
    long filas = 0;
    // EjecutaConsultaSQL answers a failed statement with false, which is dropped here; VerCampoDB
    // learns the outcome by looking the column up again.
    EjecutarPaso([&] { EjecutaConsultaSQL(sql, filas); },
                 [&](const rt::RuntimeError& e) { return TratamientoErrores(e, rt::Variant(), QStringLiteral("errAddField")); });
}

// On Oracle ExisteCampoDB is true for any column, so AddField is not reached there.
bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
                        const rt::Variant& ValorDefault) {
    if (!ExisteTablaDB(Tabla)) return false;
    if (ExisteCampoDB(Tabla, Campo)) return true;
    if (!Agregar) return false;
    AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return ExisteCampoDB(Tabla, Campo);
}
