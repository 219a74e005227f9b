#include "platform/ado/engine.h"

#include <functional>

namespace ado::detail {

namespace {
constexpr long XACT_E_NOTRANSACTION = static_cast<long>(static_cast<int>(0x8004D00Eu));

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A restriction holds when it is absent (Empty / Null) or equals the value.
bool restrictionHolds(const std::vector<Variant>& r, size_t i, const QString& value) {
    if (i >= r.size() || r[i].isEmpty() || r[i].isNull()) return true;
    return sameName(r[i].toString(), value);
}
}  // namespace

[[noreturn]] void raise(ado::Errors& errors, const ErrorItem& first) {
    if (errors.Count() == 0) errors.Add(first);
    throw AdoError(first);
}

ErrorItem providerError(long number, const QString& sqlState, long native, const QString& description) {
    ErrorItem e;
    e.Number = number;
    e.SQLState = sqlState;
    e.NativeError = native;
    e.Description = description;
    e.Source = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
    return e;
}

void ResultSet::convertRaw(std::size_t i, int col) const {
    cells[i] = raw.convert(raw.values[i], raw.bytes.data(), (*columns)[std::size_t(col)]);
}

Engine::~Engine() = default;

std::unique_ptr<ResultSet> Engine::executePrepared(const Command& command, const std::vector<Variant>& values,
                                                   bool wantUpdatable) {
    return execute(command.textWith(values), nullptr, wantUpdatable);
}

long Engine::beginTrans() {
    if (depth_ == 0) txBegin();
    return ++depth_;
}

void Engine::commitTrans() {
    if (depth_ == 0)
        raise(errors_, providerError(XACT_E_NOTRANSACTION, QStringLiteral("HY000"), 0,
                                     QStringLiteral("No transaction is active.")));
    if (depth_ == 1) txCommit();
    --depth_;
}

void Engine::rollbackTrans() {
    if (depth_ == 0)
        raise(errors_, providerError(XACT_E_NOTRANSACTION, QStringLiteral("HY000"), 0,
                                     QStringLiteral("No transaction is active.")));
    txRollback();
    depth_ = 0;
}

void Engine::batchCommit() {
    if (depth_ == 0)
        raise(errors_, providerError(DB_E_ERRORSINCOMMAND, QStringLiteral("25000"), 3902,
                                     QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
    commitTrans();
}

void Engine::batchRollback() {
    if (depth_ == 0)
        raise(errors_, providerError(DB_E_ERRORSINCOMMAND, QStringLiteral("25000"), 3903,
                                     QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
    rollbackTrans();
}

std::unique_ptr<ResultSet> makeTable(const std::vector<ColumnInfo>& cols, std::vector<Variant> cells) {
    auto rs = std::make_unique<ResultSet>();
    rs->columns = std::make_shared<const std::vector<ColumnInfo>>(cols);
    rs->cells = std::move(cells);
    rs->deleted.assign(size_t(rs->rowCount()), 0);
    return rs;
}

std::unique_ptr<ResultSet> Engine::openSchema(long schema, const std::vector<Variant>& r) {
    auto text = [](const char* n, long size = 128) { return ColumnInfo{QString::fromLatin1(n), adVarWChar, size, {}}; };
    std::vector<Variant> cells;
    if (schema == adSchemaTables) {
        std::vector<ColumnInfo> cols{text("TABLE_CATALOG"), text("TABLE_SCHEMA"), text("TABLE_NAME"), text("TABLE_TYPE", 32)};
        for (const TableEntry& t : tables()) {
            if (!restrictionHolds(r, 0, t.catalog) || !restrictionHolds(r, 1, QStringLiteral("dbo")) ||
                !restrictionHolds(r, 2, t.name) || !restrictionHolds(r, 3, t.type))
                continue;
            cells.insert(cells.end(), {Variant(t.catalog), Variant(QStringLiteral("dbo")), Variant(t.name), Variant(t.type)});
        }
        return makeTable(cols, std::move(cells));
    }
    if (schema == adSchemaColumns) {
        std::vector<ColumnInfo> cols{text("TABLE_CATALOG"), text("TABLE_SCHEMA"), text("TABLE_NAME"), text("COLUMN_NAME"),
                                     ColumnInfo{QStringLiteral("DATA_TYPE"), adSmallInt, 2, {}},
                                     ColumnInfo{QStringLiteral("IS_NULLABLE"), adBoolean, 2, {}}};
        QString catalog = r.size() > 0 && !r[0].isEmpty() && !r[0].isNull() ? r[0].toString() : QString();
        QString table = r.size() > 2 && !r[2].isEmpty() && !r[2].isNull() ? r[2].toString() : QString();
        for (const ColumnEntry& c : columnsOf(catalog, table)) {
            if (!restrictionHolds(r, 0, c.catalog) || !restrictionHolds(r, 1, QStringLiteral("dbo")) ||
                !restrictionHolds(r, 2, c.table) || !restrictionHolds(r, 3, c.column))
                continue;
            cells.insert(cells.end(), {Variant(c.catalog), Variant(QStringLiteral("dbo")), Variant(c.table), Variant(c.column),
                                       Variant(c.dataType), Variant(c.nullable)});
        }
        return makeTable(cols, std::move(cells));
    }
    raise(errors_, providerError(static_cast<long>(static_cast<int>(0x80040E53u)), QStringLiteral("HY000"), 0,
                                 QStringLiteral("The requested schema rowset is not supported by this provider.")));
}

// ---- write-back -------------------------------------------------------------

namespace {
void requireTable(ado::Errors& errors, const ResultSet& rs) {
    if (rs.table.isEmpty())
        raise(errors, providerError(static_cast<long>(static_cast<int>(0x80040E21u)), QStringLiteral("HY000"), 0,
                                    QStringLiteral("The recordset cannot be updated: its rows do not come from one table.")));
}
}  // namespace

void Engine::insertRow(ResultSet& rs, long row, const std::vector<char>& dirty) {
    requireTable(errors_, rs);
    QStringList names, marks;
    std::vector<Variant> values;
    for (int c = 0; c < rs.columnCount(); ++c) {
        if (!dirty[size_t(c)]) continue;
        names << quoteIdent((*rs.columns)[size_t(c)].origin);
        marks << QStringLiteral("?");
        values.push_back(rs.at(row, c));
    }
    QString sql = names.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(rs.table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(rs.table, names.join(','), marks.join(','));
    execBound(sql, values);
    refreshInserted(rs, row);
}

namespace {
// WHERE clause that finds a row by its key columns (or by every column).
QString keyWhere(const ResultSet& rs, const std::vector<Variant>& rowValues, std::vector<Variant>& values,
                 const std::function<QString(const QString&)>& quote) {
    QStringList terms;
    auto add = [&](int c) {
        const Variant& v = rowValues[size_t(c)];
        QString col = quote((*rs.columns)[size_t(c)].origin);
        if (v.isNull() || v.isEmpty()) {
            terms << col + QStringLiteral(" IS NULL");
        } else {
            terms << col + QStringLiteral(" = ?");
            values.push_back(v);
        }
    };
    if (!rs.keyColumns.empty())
        for (int c : rs.keyColumns) add(c);
    else
        for (int c = 0; c < rs.columnCount(); ++c) add(c);
    return terms.join(QStringLiteral(" AND "));
}
}  // namespace

void Engine::updateRow(ResultSet& rs, long row, const std::vector<Variant>& before, const std::vector<char>& dirty) {
    requireTable(errors_, rs);
    QStringList sets;
    std::vector<Variant> values;
    for (int c = 0; c < rs.columnCount(); ++c) {
        if (!dirty[size_t(c)]) continue;
        sets << quoteIdent((*rs.columns)[size_t(c)].origin) + QStringLiteral(" = ?");
        values.push_back(rs.at(row, c));
    }
    if (sets.isEmpty()) return;
    QString where = keyWhere(rs, before, values, [this](const QString& n) { return quoteIdent(n); });
    long n = execBound(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(rs.table, sets.join(','), where), values);
    if (n == 0)
        raise(errors_, providerError(static_cast<long>(static_cast<int>(0x80040E38u)), QStringLiteral("HY000"), 0,
                                     QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.")));
}

void Engine::deleteRow(ResultSet& rs, long row) {
    requireTable(errors_, rs);
    std::vector<Variant> current(size_t(rs.columnCount()));
    for (int c = 0; c < rs.columnCount(); ++c) current[size_t(c)] = rs.at(row, c);
    std::vector<Variant> values;
    QString where = keyWhere(rs, current, values, [this](const QString& n) { return quoteIdent(n); });
    execBound(QStringLiteral("DELETE FROM %1 WHERE %2").arg(rs.table, where), values);
}

void Engine::endBatch(const std::vector<ErrorItem>& errs, long affected, bool anyDml, long* recordsAffected) {
    if (recordsAffected) *recordsAffected = anyDml ? affected : -1;
    if (errs.empty()) return;
    errors_.Clear();
    for (const ErrorItem& e : errs) errors_.Add(e);
    throw AdoError(errs.front());
}

}  // namespace ado::detail
