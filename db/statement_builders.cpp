/*
 * Builds INSERT and UPDATE text from a list of column and literal pairs. AgregarCampoSQL fills the
 * list, converting each value as it enters, and the two Armar functions only join the finished
 * parts. They check the list before changing anything, so an error leaves the caller's pairs and
 * output as they were.
 */
#include "db/statement_builders.h"

#include "db/sql_literals.h"
#include "platform/runtime/err.h"

namespace db {

namespace {

// A blank column name is caught here, when the statement is built, not when the pair is added.
void ExigirPares(const CamposSQL& campos) {
    if (campos.empty()) throw rt::RuntimeError(rt::errSubscript, QStringLiteral("Subíndice fuera del intervalo"));
    for (const CampoSQL& c : campos) {
        if (c.Campo.trimmed().isEmpty())
            throw rt::RuntimeError(rt::errSubscript, QStringLiteral("Subíndice fuera del intervalo"));
    }
}

// Called once for columns and once for values over the same list, so both come out in the same
// order.
QString Unir(const CamposSQL& campos, QString CampoSQL::*parte) {
    QStringList out;
    for (const CampoSQL& c : campos) out << c.*parte;
    return out.join(QLatin1Char(','));
}

}  // namespace

void AgregarCampoSQL(CamposSQL& Campos, const QString& Campo, const QString& Valor, const QString& Tipo, bool Nuevo) {
    // The first pair of a list therefore has to come with Nuevo set.
    if (Nuevo) Campos.clear();
    else if (Campos.empty()) throw rt::RuntimeError(rt::errSubscript, QStringLiteral("Subíndice fuera del intervalo"));
    CampoSQL par;
    par.Campo = Campo;
    // Tested before quoting, so the word null is never stored as text, even with the quote mark.
    par.Valor = Valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Null") : LiteralSQL(Valor, Tipo);
    Campos.push_back(par);
}

void ArmarSentenciaSQL(CamposSQL& Campos, QStringList& Sentencias, const QString& Tabla, bool EsUpdate,
                       Ref<QString> Condicion, bool ConservarCampos) {
    ExigirPares(Campos);
    QString sentencia;
    if (!EsUpdate) {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" ") + QStringLiteral("(") + Unir(Campos, &CampoSQL::Campo) +
                    QStringLiteral(")") + QStringLiteral(" VALUES (") + Unir(Campos, &CampoSQL::Valor) + QStringLiteral(")");
    } else {
        // Read only for an update; an insert never touches the caller's condition.
        QString& condicion = *Condicion;
        QString resto = condicion.trimmed();
        // The word is stripped just for this check: a bare "WHERE" counts as no condition, instead
        // of passing as one.
        if (resto.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive)) resto = resto.mid(5).trimmed();
        if (resto.isEmpty())
            throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("Actualización de ") + Tabla + QStringLiteral(" sin condición"));
        // "ID = 4" becomes " WHERE ID = 4" in the caller's variable; reusing that variable finds
        // the word and adds nothing.
        if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive)) condicion = QStringLiteral(" WHERE ") + condicion;
        QStringList asignaciones;
        for (const CampoSQL& c : Campos) asignaciones << c.Campo + QStringLiteral(" = ") + c.Valor;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                    QStringLiteral(" ") + condicion;
    }
    Sentencias << sentencia;
    if (!ConservarCampos) Campos.clear();
}

// Texto should already hold the start of the insert, up to the table name; the column list is
// appended with no blank before it.
void ArmarValoresInsert(QString& Texto, CamposSQL& Campos, bool Borrar) {
    ExigirPares(Campos);
    Texto += QStringLiteral("(") + Unir(Campos, &CampoSQL::Campo) + QStringLiteral(")");
    Texto += QStringLiteral(" VALUES (") + Unir(Campos, &CampoSQL::Valor) + QStringLiteral(")");
    if (Borrar) Campos.clear();
}

}  // namespace db
