// Translation of the SQL Server dialect the program writes into Oracle's, as
// an ordered list of textual rules. Quoted literals are data: the rules leave
// them alone (the date rule only reads them).
#pragma once

#include <QString>

namespace db::oracle {

// Number of blank-separated words of a text.
int CantidadPalabras(const QString& texto);

// The whole translation of one query or statement.
QString Traducir(const QString& valor);

// The row-limit rule alone: every "SELECT [DISTINCT] TOP n ..." (outside
// literals) becomes "SELECT * FROM (SELECT [DISTINCT] ...) WHERE ROWNUM <= n",
// so ordering and grouping apply before the limit. A sub-query in
// parentheses is wrapped inside its parentheses.
QString LimiteFilas(const QString& sql);

// The date-literal rule alone: a quoted literal that reads as a date (or a
// time) becomes TO_DATE('dd/mm/yyyy[ hh:mm:ss]','DD/MM/YYYY[ HH24:MI:SS]').
QString FechasLiterales(const QString& sql);

// CHARINDEX(a, b[, start]) becomes INSTR(b, a[, start]).
QString Posiciones(const QString& sql);

}  // namespace db::oracle
