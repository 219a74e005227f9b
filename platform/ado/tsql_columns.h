#pragma once

#include "platform/ado/tsql_split.h"

#include <optional>
#include <string>
#include <vector>

namespace ado::tsql {

// SQL Server refuses a column definition without a data type (other than a
// computed column, "name AS expression") in CREATE TABLE and in
// ALTER TABLE ... ADD; the embedded engine would add an untyped column.
// For such a statement in toks[r): the text near which SQL Server reports
// the syntax error (the word after the column name, or the name itself
// when nothing follows it); nothing for every other statement.
std::optional<std::string> untypedColumn(std::string_view s, const std::vector<Tok>& toks, Range r);

// A text column made through the layer compares as the schema's own text
// columns do, as a new column takes the server's default collation: for a
// CREATE TABLE or ALTER TABLE ... ADD in toks[r), the token right after the
// data type of each column of a character type that names no collation of
// its own, in order; nothing for every other statement.
std::vector<size_t> uncollatedTextColumns(std::string_view s, const std::vector<Tok>& toks, Range r);

}  // namespace ado::tsql
