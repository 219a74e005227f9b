// The engine interface behind Connection: one subclass per database engine,
// chosen once when the connection opens. The base class holds what every
// engine shares (transaction nesting, writing recordset rows back through
// generated statements, building schema recordsets); subclasses override only
// what differs.
#pragma once

#include "platform/ado/ado.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ado::detail {

struct ColumnInfo {
    QString name;         // as the statement names it (alias)
    long type = adVarChar;
    long definedSize = 0;
    QString origin;       // column of the base table it comes from, when known
    int scale = -1;       // decimal places of a decimal / numeric column
    bool typed = true;    // false: an expression, typed by the values it holds
};

// A value as an engine read it, before it becomes a Variant.
struct RawValue {
    enum class Storage : std::uint8_t { Null, Integer, Real, Text, Blob } storage = Storage::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::uint32_t offset = 0, size = 0;  // Text / Blob: their bytes in RawRows::bytes
};

// Rows handed over as read: each value becomes a Variant the first time it
// is read, so that columns nobody reads are never converted. Until then its
// cell is Empty (a value read is never Empty: a database NULL is Null).
struct RawRows {
    long rows = 0;                // the first `rows` rows of the result
    std::vector<RawValue> values;  // rows * columns, row-major
    std::string bytes;             // the bytes of every text and blob value
    Variant (*convert)(const RawValue& value, const char* bytes, const ColumnInfo& column) = nullptr;
};

// A result read into memory: column descriptions and the rows, row-major.
// The cells are made when a value is first kept (read as Field::Value, or
// changed); until then the rows are only their raw values.
struct ResultSet {
    std::shared_ptr<const std::vector<ColumnInfo>> columns;
    mutable std::vector<Variant> cells;  // rows * columnCount(), or none yet
    std::vector<char> deleted;       // one flag per row
    // Write-back: the single table the rows come from, and the columns that
    // identify a row (empty: every column does).
    QString table;
    std::vector<int> keyColumns;
    mutable RawRows raw;             // values of its first raw.rows rows not yet read

    int columnCount() const { return columns ? int(columns->size()) : 0; }
    long rowCount() const {
        if (!columnCount()) return 0;
        return cells.empty() ? raw.rows : long(cells.size() / size_t(columnCount()));
    }
    const Variant& at(long row, int col) const { return cells[ready(row, col)]; }
    Variant& at(long row, int col) { return cells[ready(row, col)]; }
    // The value of a cell as at() gives it, without keeping it.
    Variant read(long row, int col) const {
        const std::size_t i = std::size_t(row) * std::size_t(columnCount()) + std::size_t(col);
        if (!cells.empty() && !cells[i].isEmpty()) return cells[i];
        if (row < raw.rows) return raw.convert(raw.values[i], raw.bytes.data(), (*columns)[std::size_t(col)]);
        return cells.empty() ? Variant() : cells[i];
    }
    // The cells made, for a change of the rows.
    void materialize() const {
        if (cells.empty() && raw.rows > 0) cells.resize(std::size_t(raw.rows) * std::size_t(columnCount()));
    }

private:
    // The index of a cell, its value converted from raw when not yet done.
    std::size_t ready(long row, int col) const {
        materialize();
        const std::size_t i = std::size_t(row) * std::size_t(columnCount()) + std::size_t(col);
        if (row < raw.rows && cells[i].isEmpty()) convertRaw(i, col);
        return i;
    }
    void convertRaw(std::size_t i, int col) const;
};

// Provider errors collected by one call; an engine appends them to the
// connection's Errors and raises the first.
[[noreturn]] void raise(ado::Errors& errors, const ErrorItem& first);
ErrorItem providerError(long number, const QString& sqlState, long native, const QString& description);

struct TableEntry { QString catalog, name, type; };
struct ColumnEntry { QString catalog, table, column; long dataType; bool nullable; };

class Engine {
public:
    explicit Engine(ado::Errors& errors) : errors_(errors) {}
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    virtual Platform platform() const = 0;
    virtual void close() = 0;

    virtual QString defaultDatabase() const = 0;
    virtual void setDefaultDatabase(const QString& name) = 0;
    virtual void setCommandTimeout(long seconds) = 0;
    virtual void setIsolationLevel(long) {}

    // Runs a statement or batch; returns the rows of the last row-returning
    // statement (null when none returned rows). Statement errors go to
    // errors(); the first is raised once the batch has run.
    virtual std::unique_ptr<ResultSet> execute(const QString& text, long* recordsAffected, bool wantUpdatable) = 0;
    // Runs a prepared statement with the given values; by default the text
    // with the values written in.
    virtual std::unique_ptr<ResultSet> executePrepared(const Command& command, const std::vector<Variant>& values,
                                                       bool wantUpdatable);
    // A run of reads begins (true) or ends (false); see Connection::BeginReadRun.
    virtual void holdReads(bool) {}

    long beginTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionDepth() const { return depth_; }

    std::unique_ptr<ResultSet> openSchema(long schema, const std::vector<Variant>& restrictions);

    // Recordset write-back.
    void insertRow(ResultSet& rs, long row, const std::vector<char>& dirty);
    void updateRow(ResultSet& rs, long row, const std::vector<Variant>& before, const std::vector<char>& dirty);
    void deleteRow(ResultSet& rs, long row);

    ado::Errors& errors() { return errors_; }

protected:
    // Transaction primitives of the engine (called at nesting level changes).
    virtual void txBegin() = 0;
    virtual void txCommit() = 0;
    virtual void txRollback() = 0;
    // Statement with bound values; returns rows affected.
    virtual long execBound(const QString& sql, const std::vector<Variant>& values) = 0;
    // Re-reads the row just inserted (identity and default values); may do nothing.
    virtual void refreshInserted(ResultSet&, long) {}
    virtual QString quoteIdent(const QString& name) const = 0;
    virtual std::vector<TableEntry> tables() = 0;
    virtual std::vector<ColumnEntry> columnsOf(const QString& catalog, const QString& table) = 0;

    // Transaction statements met inside a batch share the nesting count.
    void batchBegin() { beginTrans(); }
    void batchCommit();
    void batchRollback();
    // The end of a batch: the rows affected (-1 when no statement changed
    // rows), then every error of the batch listed and the first one raised.
    void endBatch(const std::vector<ErrorItem>& errs, long affected, bool anyDml, long* recordsAffected);

    ado::Errors& errors_;
    int depth_ = 0;
};

std::unique_ptr<ResultSet> makeTable(const std::vector<ColumnInfo>& cols, std::vector<Variant> cells);

}  // namespace ado::detail
