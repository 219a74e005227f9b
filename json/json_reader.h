// The JSON reader: reads lenient JSON text into dictionaries, collections
// and plain values. Strings may be in single or double quotes, keys may be
// bare, commas between members are optional, // and /* */ comments are
// skipped and "(" ")" count as blanks. Problems do not stop the read: each
// adds a line to the module's error text, read afterwards with ErroresJSON,
// and the reader returns what it has built.
//
// Positions are 1-based character indexes passed by reference; every reader
// leaves the position on the first character it has not consumed.
#pragma once

#include "json/json_value.h"

#include <QString>

namespace json::JSON {

// Containers nested deeper than this stop the whole read with an error line.
constexpr int kMaxDepth = 512;

// The dictionary or collection read from text; an Empty value ("nothing")
// when the text does not start with "{" or "[" after blanks and comments.
Value ParseaJSON(const QString& text);
// The error text of the last ParseaJSON; "" when it found no problem.
QString ErroresJSON();

// The readers ParseaJSON is made of. Each appends its problems to the
// error text of the module.
DictionaryPtr ParseaObjeto(const QString& text, int& position);
CollectionPtr ParseaArreglo(const QString& text, int& position);
Value ParseaValor(const QString& text, int& position);
QString ParseaCadena(const QString& text, int& position);
// A Number, or Empty when the text ends while the number is collected.
// A collection that does not convert raises rt::RuntimeError 13 (or 6 when
// out of range).
Value ParseaNumero(const QString& text, int& position);
bool ParseaBooleano(const QString& text, int& position);
// Null, or Empty for a misspelt null.
Value ParseaNulo(const QString& text, int& position);
QString ParseaClave(const QString& text, int& position);
void SaltaBlancos(const QString& text, int& position);

}  // namespace json::JSON
