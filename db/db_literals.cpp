// The literal, type-test and object-name members of DB_Dll.
#include "db/db_dll.h"
#include "db/sql_literals.h"
#include "platform/runtime/err.h"

using namespace db;

// The three forms share LiteralSQL, so equal values and Tipo give the same literal whichever is
// called; the Field form reads the field's current value first.
rt::Variant DB_Dll::SQLValue2(rt::Variant Valor, const QString& Tipo) const { return LiteralSQL(Valor, Tipo); }
rt::Variant DB_Dll::SQLValue(rt::Variant Valor, const QString& Tipo) const { return LiteralSQL(Valor, Tipo); }
rt::Variant DB_Dll::SQLValue(const ado::Field& Valor, const QString& Tipo) const { return LiteralSQL(Valor.Value(), Tipo); }

bool DB_Dll::adodate(const rt::Variant& Qtype) const { return EsTipoFecha(CodigoTipo(Qtype)); }
bool DB_Dll::ADOText(const rt::Variant& Qtype) const { return EsTipoTexto(CodigoTipo(Qtype)); }
bool DB_Dll::ADONumeric(const rt::Variant& Qtype) const { return EsTipoNumerico(CodigoTipo(Qtype)); }
bool DB_Dll::ADOCurrency(const rt::Variant& Qtype) const { return EsTipoMoneda(CodigoTipo(Qtype)); }
bool DB_Dll::ADOBoolean(const rt::Variant& Qtype) const { return EsTipoLogico(CodigoTipo(Qtype)); }
// Gives the delimiter to put on both sides of a value: an apostrophe for dates and text, nothing
// for other types. It does not double apostrophes inside the value.
QString DB_Dll::ADOComilla(const rt::Variant& Qtype) const {
    const long t = CodigoTipo(Qtype);
    return EsTipoFecha(t) || EsTipoTexto(t) ? QStringLiteral("'") : QString();
}

// With one dot, "dbo.T" gives "dbo" for rnPart 0 and "T" for any other part. With more dots rnPart
// is ignored: "srv.dbo.T" becomes "dbo.T", also in the referenced variable. A name without dots
// comes back whole.
QString DB_Dll::stSTF(db::Ref<QString> rsName, short rnPart) const {
    QString& name = *rsName;
    const int first = name.indexOf(QLatin1Char('.'));
    if (first < 0) return name;
    if (name.indexOf(QLatin1Char('.'), first + 1) < 0) return rnPart == 0 ? name.left(first) : name.mid(first + 1);
    name = name.mid(first + 1);
    return name;
}

QString DB_Dll::AddBrackets(const QString& rObjName) const {
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) const {
    const int arrow = rsTblName.indexOf(QStringLiteral("->"));
    if (arrow < 0) return rsTblName;
    if (arrow == 0) throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    // Drops the character before the arrow too: in "ABC ->T" the arrow is at 4, so left(3) gives
    // "ABC". An arrow at 0 would ask for a negative length, hence the error above.
    return rsTblName.left(arrow - 1);
}

QString DB_Dll::StripBrackets(const QString& rsObjName) const {
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    if (rsObjName.size() < 2) throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    // Only the opening bracket was tested; the last character goes whatever it is. "[Mis Datos]"
    // has 11 characters, and the 9 from position 1 are "Mis Datos".
    return rsObjName.mid(1, rsObjName.size() - 2);
}

QString DB_Dll::StripOwner(db::Ref<QString> rsTblName) const {
    QString& name = *rsTblName;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return name;
    // Cuts at the first dot only and writes the result back through the reference: "srv.dbo.T"
    // becomes "dbo.T".
    name = name.mid(dot + 1);
    return name;
}

// Returns the folder, without its final backslash, not the file name; a name without a backslash
// gives an empty text.
QString DB_Dll::StripFileName(const QString& rsFileName) const {
    const int slash = rsFileName.lastIndexOf(QLatin1Char('\\'));
    return slash < 0 ? QString() : rsFileName.left(slash);
}
