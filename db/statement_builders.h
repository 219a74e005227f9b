// INSERT and UPDATE statements built from column/value pairs. A writer keeps
// its own pair list (a value of its own, never shared), adds pairs with
// AgregarCampoSQL and turns them into a statement with ArmarSentenciaSQL or
// ArmarValoresInsert.
#pragma once

#include "db/by_ref.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

struct CampoSQL {
    QString Campo;  // column name, as it stands in the statement
    QString Valor;  // finished literal: quoted text, number or Null
};

using CamposSQL = std::vector<CampoSQL>;

// Appends one pair; Nuevo starts the list anew. The value becomes a literal
// through the one literal routine with the quote type Tipo (apostrophes kept
// and doubled); a value reading "NULL" in any case becomes Null. Adding to an
// empty list without Nuevo raises error 9.
void AgregarCampoSQL(CamposSQL& Campos, const QString& Campo, const QString& Valor, const QString& Tipo, bool Nuevo);

// Appends "INSERT INTO t (c,...) VALUES (v,...)" or "UPDATE t SET c = v,...
// WHERE ..." to Sentencias. An update's condition gains " WHERE " in front
// when it lacks the word (the caller's variable too). Unless ConservarCampos,
// Campos is emptied afterwards. Raises error 9 for an empty pair list or a
// pair without a column, and error 5 for an update without a condition.
void ArmarSentenciaSQL(CamposSQL& Campos, QStringList& Sentencias, const QString& Tabla, bool EsUpdate,
                       Ref<QString> Condicion, bool ConservarCampos);

// Appends "(c,...) VALUES (v,...)" to Texto; Borrar empties Campos. Raises
// error 9 for an empty pair list.
void ArmarValoresInsert(QString& Texto, CamposSQL& Campos, bool Borrar);

}  // namespace db
