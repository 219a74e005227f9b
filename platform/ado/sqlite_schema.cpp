// The embedded engine's view of the schema: the length checks of text
// columns, the column types the translation asks for, the schema recordsets,
// and noticing that another connection changed the schema.
#include "platform/ado/sqlite_engine.h"

#include "platform/ado/sqlite_values.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace ado::detail {

using sqlite::lowerAscii;
using sqlite::qtext;

// SQLite keeps any length of text in a varchar(n) column; SQL Server refuses
// text longer than n (error 8152). Temporary triggers check the declared
// lengths on every insert and update. A table gets its checks just before
// the first statement that writes it is compiled, so a connection that
// writes two tables does not build checks for all of them; a schema change
// drops them all, to be made again as tables are written.
void SqliteEngine::refreshLengthChecks(bool freshHandle) {
    std::vector<std::string> drop;
    if (!freshHandle) {
        sqlite3_stmt* s = prepare("SELECT name FROM temp.sqlite_master WHERE type = 'trigger' AND substr(name, 1, 11) = 'planta_len_'");
        while (sqlite3_step(s) == SQLITE_ROW) drop.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    // A check on a table another connection dropped is gone from the engine
    // but may still be listed: IF EXISTS, and names never used twice on a
    // connection, so that such a leftover can never clash with a new check.
    for (const std::string& t : drop) exec(("DROP TRIGGER IF EXISTS temp.\"" + t + "\"").c_str());
    if (!drop.empty() && !sqlite3_get_autocommit(db_)) checksInTransaction_ = true;
    checked_.clear();
    ++lengthCheckRound_;
}

void SqliteEngine::addLengthChecks(const std::string& schema, const std::string& table) {
    const std::string key = lowerAscii(schema) + '\x1f' + lowerAscii(table);
    const std::string on = quoteIdent(QString::fromStdString(schema)).toStdString();
    sqlite3_stmt* s = prepare("SELECT p.name, p.type FROM " + on + ".sqlite_master m, pragma_table_info(m.name, ?2) p "
                              "WHERE m.type = 'table' AND m.name = ?1 ORDER BY p.cid");
    sqlite3_bind_text(s, 1, table.c_str(), int(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, schema.c_str(), int(schema.size()), SQLITE_TRANSIENT);
    std::string cond;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string col = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        sqlite::DeclaredType dt = sqlite::typeFromDecl(decl);
        bool bounded = (dt.type == adVarChar || dt.type == adChar || dt.type == adVarWChar || dt.type == adWChar) &&
                       decl && std::string_view(decl).find('(') != std::string_view::npos && dt.size < 2147483647;
        if (!bounded) continue;
        std::string quoted = quoteIdent(QString::fromStdString(col)).toStdString();
        if (!cond.empty()) cond += " OR ";
        cond += "length(rtrim(NEW." + quoted + ", ' ')) > " + std::to_string(dt.size);
    }
    sqlite3_finalize(s);
    if (!cond.empty()) {
        const std::string target = on + '.' + quoteIdent(QString::fromStdString(table)).toStdString();
        const std::string name = "planta_len_" + std::to_string(lengthCheckRound_) + "_" + std::to_string(++lengthCheckCount_);
        const std::string body = " WHEN " + cond + " BEGIN SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END";
        exec(("CREATE TEMP TRIGGER \"" + name + "_i\" BEFORE INSERT ON " + target + body).c_str());
        exec(("CREATE TEMP TRIGGER \"" + name + "_u\" BEFORE UPDATE ON " + target + body).c_str());
        if (!sqlite3_get_autocommit(db_)) checksInTransaction_ = true;
    }
    checked_.insert(key);
}

void SqliteEngine::settleLengthChecks() {
    if (!checksUnsure_) return;
    checksUnsure_ = false;
    clearCaches();
    refreshLengthChecks();
}

int SqliteEngine::noteWrites(void* engine, int action, const char* table, const char*, const char* schema, const char*) {
    if (!table || !schema || sqlite3_stricmp(schema, "temp") == 0) return SQLITE_OK;
    auto* e = static_cast<SqliteEngine*>(engine);
    // The databases it reads, for its faults too.
    if (action == SQLITE_READ) {
        if (std::none_of(e->compilingReads_.begin(), e->compilingReads_.end(),
                         [&](const std::string& s) { return sqlite3_stricmp(s.c_str(), schema) == 0; }))
            e->compilingReads_.emplace_back(schema);
        return SQLITE_OK;
    }
    if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE) return SQLITE_OK;
    // The databases the statement writes, named by its faults.
    if (std::none_of(e->compiling_.begin(), e->compiling_.end(),
                     [&](const std::string& s) { return sqlite3_stricmp(s.c_str(), schema) == 0; }))
        e->compiling_.emplace_back(schema);
    // The engine's own tables are not checked; rows deleted need no checks.
    if (action == SQLITE_DELETE || std::strncmp(table, "sqlite_", 7) == 0) return SQLITE_OK;
    const std::string key = lowerAscii(std::string(schema)) + '\x1f' + lowerAscii(std::string(table));
    if (e->checked_.count(key)) return SQLITE_OK;
    for (const auto& [s, t] : e->unchecked_)
        if (sqlite3_stricmp(s.c_str(), schema) == 0 && sqlite3_stricmp(t.c_str(), table) == 0) return SQLITE_OK;
    e->unchecked_.emplace_back(schema, table);
    return SQLITE_OK;
}

// The columns of a table in their order, with the type the translation
// needs to know (text, date-time, other).
const std::vector<SqliteEngine::ColumnKind>& SqliteEngine::columnKinds(const std::string& table) {
    std::string key = lowerAscii(table);
    auto it = columnKinds_.find(key);
    if (it != columnKinds_.end()) return it->second;
    std::vector<ColumnKind> cols;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?)", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, table.data(), int(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const long type = sqlite::typeFromDecl(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))).type;
            cols.push_back({lowerAscii(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                            sqlite::isTextType(type)   ? tsql::ColumnType::Text
                            : sqlite::isDateType(type) ? tsql::ColumnType::Date
                                                       : tsql::ColumnType::Other});
        }
    }
    sqlite3_finalize(s);
    return columnKinds_.emplace(key, std::move(cols)).first->second;
}

// Asked before every write: the PRAGMA statements are kept prepared with
// the queries.
std::vector<int> SqliteEngine::schemaVersions() {
    std::vector<std::string> schemas{"main"};
    schemas.insert(schemas.end(), attached_.begin(), attached_.end());
    std::vector<int> out;
    for (const std::string& schema : schemas) {
        const std::string sql = "PRAGMA \"" + schema + "\".schema_version";
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            Cached c;
            if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &c.stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(c.stmt);
                out.push_back(-1);
                continue;
            }
            it = cache_.emplace(sql, std::move(c)).first;
        }
        sqlite3_stmt* s = it->second.stmt;
        out.push_back(sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1);
        sqlite3_reset(s);
    }
    return out;
}

// The engine prepares a statement again by itself when the schema changed
// under it (another connection altered a table); its counter tells it.
bool SqliteEngine::schemaMovedBy(sqlite3_stmt* s) {
    if (sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 1) == 0) return false;
    return schemaVersions() != schemaSeen_;
}

void SqliteEngine::refreshSchema(bool freshHandle) {
    clearCaches();
    schemaMoved_ = false;
    schemaSeen_ = schemaVersions();
    refreshLengthChecks(freshHandle);
}

std::vector<TableEntry> SqliteEngine::tables() {
    std::vector<TableEntry> out;
    std::vector<std::pair<QString, std::string>> schemas{{dbName_, "main"}};
    for (const std::string& a : attached_) schemas.emplace_back(QString::fromStdString(a), a);
    for (const auto& [catalog, schema] : schemas) {
        sqlite3_stmt* s = prepare("SELECT name, type FROM \"" + schema + "\".sqlite_master WHERE type IN ('table', 'view') ORDER BY name");
        while (sqlite3_step(s) == SQLITE_ROW) {
            QString name = qtext(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            QString type = qtext(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            out.push_back({catalog, name,
                           name.startsWith(QLatin1String("sqlite_")) ? QStringLiteral("SYSTEM TABLE")
                           : type == QLatin1String("view")           ? QStringLiteral("VIEW")
                                                                     : QStringLiteral("TABLE")});
        }
        sqlite3_finalize(s);
    }
    return out;
}

std::vector<ColumnEntry> SqliteEngine::columnsOf(const QString& catalog, const QString& table) {
    std::string schema = "main";
    QString cat = dbName_;
    if (!catalog.isEmpty() && catalog.compare(dbName_, Qt::CaseInsensitive) != 0) {
        if (findDatabaseFile(catalog).isEmpty()) return {};
        try {
            attach(catalog.toStdString());
        } catch (const Failure& f) {
            raise(errors_, f.items.front());
        }
        schema = catalog.toStdString();
        cat = catalog;
    }
    std::vector<ColumnEntry> out;
    std::string q = "SELECT m.name, p.name, p.type, p.\"notnull\" FROM \"" + schema + "\".sqlite_master m, pragma_table_info(m.name, '" +
                    schema + "') p WHERE m.type IN ('table', 'view') AND (?1 IS NULL OR m.name = ?1 COLLATE NOCASE) ORDER BY m.name, p.cid";
    sqlite3_stmt* s = prepare(q);
    QByteArray t = table.toUtf8();
    if (!table.isEmpty()) sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const char* decl = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        out.push_back({cat, qtext(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                       qtext(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))), sqlite::typeFromDecl(decl).type,
                       sqlite3_column_int(s, 3) == 0});
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace ado::detail
