// The error text of the JSON reader: one line per problem, each ended by
// CR LF, read with ErroresJSON. Past a limit it takes one closing line and
// no more, so that a text full of faults cannot fill the memory with them.
#pragma once

#include <QString>

namespace json::JSON {

// Empties the error text, as each ParseaJSON does first.
void clearErrors();
// Makes text the whole error text.
void setErrors(const QString& text);
// Appends a line.
void addError(const QString& line);

}  // namespace json::JSON
