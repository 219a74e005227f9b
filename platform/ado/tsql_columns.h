#pragma once

#include "platform/ado/tsql_split.h"

#include <optional>
#include <string>

namespace ado::tsql {

// SQL Server refuses a column definition without a data type (other than a
// computed column, "name AS expression") in CREATE TABLE and in
// ALTER TABLE ... ADD; the embedded engine would add an untyped column.
// For such a statement in toks[r): the text near which SQL Server reports
// the syntax error (the word after the column name, or the name itself
// when nothing follows it); nothing for every other statement.
std::optional<std::string> untypedColumn(std::string_view s, const std::vector<Tok>& toks, Range r);

}  // namespace ado::tsql
