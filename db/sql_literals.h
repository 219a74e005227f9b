// Literals and names for statement text: the one literal routine, the ADO
// data-type tests, number texts and the object-name helpers.
#pragma once

#include "platform/runtime/variant.h"

#include <QString>

namespace db {

// A value as a statement literal by its type mark: "'" quoted text (inner
// apostrophes doubled), "@" number ("." decimal point, Null = 0), any other
// mark the value's text bare; Null gives NULL for every mark but "@".
QString LiteralSQL(const rt::Variant& valor, const QString& tipo = QStringLiteral("'"));

// A value for a connection string ("key=value;"): unchanged when it reads back
// as itself, else between double quotes with inner ones doubled, so that a
// ";" or a leading quote or blank in a server, user or password cannot end
// the value early or add keys.
QString ValorConexion(const QString& valor);

// The number at the start of a text (blanks skipped, "." decimal point; 0
// when there is none), written as plain decimal text.
QString TextoNumero(const QString& texto);
// A number written as plain decimal text ("." separator, no exponent, no
// trailing zeros).
QString TextoDecimal(double valor);

bool EsTipoFecha(long tipo);
bool EsTipoTexto(long tipo);
bool EsTipoNumerico(long tipo);
bool EsTipoMoneda(long tipo);
bool EsTipoLogico(long tipo);
// The type code held by a variant (numbers and numeric texts); -1 otherwise.
long CodigoTipo(const rt::Variant& tipo);

}  // namespace db
