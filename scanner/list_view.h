// A list view in report mode: column headers, and rows each made of an item
// text (first column), sub-items (sub-item k fills column k + 1) and a text
// colour. Rows live in ListViewModel; ListView is the QTreeView that shows
// them, with widths given in twips (15 to a pixel) and a header click signal.
//
// With sorting on, the rows are kept in text order of the sort key column
// (0 = item text, k = sub-item k), ascending or descending; a row added while
// sorting is on takes its place in that order, after the rows with the same
// text.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <vector>

struct ColumnHeader {
    // How an export writes the column's typed values (see ListItem::valores).
    enum class Tipo { Texto, Numero, Fecha };
    QString Text;
    int Width = 0;  // twips; 0 hides the column
    Tipo tipo = Tipo::Texto;
};

struct ListItem {
    QString Text;
    QStringList SubItems;  // SubItems[k - 1] is sub-item k
    QColor ForeColor = Qt::black;
    // Optional typed value of each column (index = column - 1): a double or a
    // QDateTime as the data came from the database; invalid when unknown.
    std::vector<QVariant> valores;

    // Text of column `col` (1-based), "" when the row has no such cell.
    QString columna(int col) const;
};

class ListViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum SortOrderEnum { lvwAscending = 0, lvwDescending = 1 };

    using QAbstractTableModel::QAbstractTableModel;
    ~ListViewModel() override;

    // ---- columns ----
    void ClearColumns();
    void AddColumn(const QString& text, int widthTwips, ColumnHeader::Tipo tipo = ColumnHeader::Tipo::Texto);
    int ColumnCount() const { return int(columns_.size()); }
    const ColumnHeader& Column(int index) const { return columns_.at(size_t(index - 1)); }  // 1-based
    void SetColumnWidth(int index, int widthTwips);                                        // 1-based

    // ---- rows ----
    void ClearItems();
    // Adds a row (placed by the sort order when sorting is on) and returns its
    // 1-based index at the moment it was added.
    int AddItem(ListItem item);
    int Count() const { return int(rows_.size()); }
    const ListItem& Item(int index) const { return *rows_.at(size_t(index - 1)); }  // 1-based
    void SetForeColor(int index, const QColor& c);                                   // 1-based

    // ---- sorting ----
    int SortKey() const { return sortKey_; }
    int SortOrder() const { return sortOrder_; }
    bool Sorted() const { return sorted_; }
    void SetSortKey(int key) { sortKey_ = key; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    // Switching sorting on reorders the rows now.
    void SetSorted(bool on);

    // ---- Qt model ----
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void columnWidthChanged(int column0, int widthTwips);
    void columnsReset();

private:
    void reordenar();

    std::vector<ColumnHeader> columns_;
    // Rows held by plain owning pointers: a row placed in the middle of a
    // long sorted list shifts pointers (one memmove), not whole rows.
    std::vector<ListItem*> rows_;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool sorted_ = false;
};

class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ListViewModel& lista() { return model_; }
    const ListViewModel& lista() const { return model_; }
    // 1-based index of the selected row, 0 when none.
    int SelectedIndex() const;
    void SelectRow(int index);  // 1-based

signals:
    void ColumnClick(int columnIndex);  // 1-based header index
    void ItemClick(int index);          // 1-based row index

private:
    void aplicarAnchos();
    ListViewModel model_;
};

// Twips to pixels at 96 dpi.
constexpr int twipsAPixeles(int twips) { return twips / 15; }
