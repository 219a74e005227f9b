// What the embedded engine adds to every SQLite handle it opens: the text
// collation that compares like SQL Server's default (letter case and trailing
// blanks ignored) and the functions the system's SQL calls. Exposed so that
// code building database files directly (schema, test fixtures) gets the same.
#pragma once

struct sqlite3;

namespace ado::sqlite {

// Name of the collation the schema's text columns declare: COLLATE SSCI.
inline constexpr const char* kCollation = "SSCI";

// Registers the collation and the functions on db. Returns an SQLite result code.
int registerExtensions(sqlite3* db);

}  // namespace ado::sqlite
