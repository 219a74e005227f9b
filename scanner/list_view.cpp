#include "scanner/list_view.h"

#include <QBrush>
#include <QHeaderView>
#include <algorithm>

QString ListItem::columna(int col) const {
    if (col <= 1) return col == 1 ? Text : QString();
    return col - 2 < SubItems.size() ? SubItems.at(col - 2) : QString();
}

// ---- columns ----------------------------------------------------------------

void ListViewModel::ClearColumns() {
    beginResetModel();
    columns_.clear();
    endResetModel();
    emit columnsReset();
}

void ListViewModel::AddColumn(const QString& text, int widthTwips, ColumnHeader::Tipo tipo) {
    const int at = int(columns_.size());
    beginInsertColumns({}, at, at);
    columns_.push_back({text, widthTwips, tipo});
    endInsertColumns();
    emit columnWidthChanged(at, widthTwips);
}

void ListViewModel::SetColumnWidth(int index, int widthTwips) {
    if (index < 1 || index > ColumnCount()) return;
    if (columns_[size_t(index - 1)].Width == widthTwips) return;
    columns_[size_t(index - 1)].Width = widthTwips;
    emit columnWidthChanged(index - 1, widthTwips);
}

// ---- rows -------------------------------------------------------------------

void ListViewModel::ClearItems() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int ListViewModel::AddItem(ListItem item) {
    auto at = rows_.end();
    if (sorted_)
        at = std::upper_bound(rows_.begin(), rows_.end(), item,
                              [this](const ListItem& a, const ListItem& b) { return antes(a, b); });
    const int row = int(at - rows_.begin());
    beginInsertRows({}, row, row);
    rows_.insert(at, std::move(item));
    endInsertRows();
    return row + 1;
}

void ListViewModel::SetForeColor(int index, const QColor& c) {
    if (index < 1 || index > Count()) return;
    rows_[size_t(index - 1)].ForeColor = c;
    emit dataChanged(this->index(index - 1, 0), this->index(index - 1, std::max(0, ColumnCount() - 1)),
                     {Qt::ForegroundRole});
}

// ---- sorting ----------------------------------------------------------------

bool ListViewModel::antes(const ListItem& a, const ListItem& b) const {
    const int c = a.columna(sortKey_ + 1).compare(b.columna(sortKey_ + 1), Qt::CaseInsensitive);
    return sortOrder_ == lvwDescending ? c > 0 : c < 0;
}

void ListViewModel::SetSorted(bool on) {
    sorted_ = on;
    if (on) reordenar();
}

void ListViewModel::reordenar() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Compare pre-extracted keys: far cheaper than reaching into each row.
    std::vector<std::pair<QString, int>> claves;
    claves.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) claves.emplace_back(rows_[i].columna(sortKey_ + 1), int(i));
    const bool desc = sortOrder_ == lvwDescending;
    std::stable_sort(claves.begin(), claves.end(), [desc](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first, Qt::CaseInsensitive);
        return desc ? c > 0 : c < 0;
    });
    std::vector<ListItem> nuevas;
    nuevas.reserve(rows_.size());
    for (const auto& k : claves) nuevas.push_back(std::move(rows_[size_t(k.second)]));
    rows_ = std::move(nuevas);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- Qt model ---------------------------------------------------------------

int ListViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int ListViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    const ListItem& it = rows_[size_t(index.row())];
    if (role == Qt::DisplayRole) return it.columna(index.column() + 1);
    if (role == Qt::ForegroundRole) return QBrush(it.ForeColor);
    return {};
}

QVariant ListViewModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount())
        return columns_[size_t(section)].Text;
    return {};
}

// ---- view -------------------------------------------------------------------

ListView::ListView(QWidget* parent) : QTreeView(parent) {
    setModel(&model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the owner decides what a header click does
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int s) { emit ColumnClick(s + 1); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { emit ItemClick(i.row() + 1); });
    connect(&model_, &ListViewModel::columnWidthChanged, this, [this](int col, int w) {
        setColumnHidden(col, w <= 0);
        if (w > 0) setColumnWidth(col, twipsAPixeles(w));
    });
    connect(&model_, &ListViewModel::columnsReset, this, [this] { aplicarAnchos(); });
}

void ListView::aplicarAnchos() {
    for (int c = 1; c <= model_.ColumnCount(); ++c) {
        const int w = model_.Column(c).Width;
        setColumnHidden(c - 1, w <= 0);
        if (w > 0) setColumnWidth(c - 1, twipsAPixeles(w));
    }
}

int ListView::SelectedIndex() const {
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !selectionModel() || !selectionModel()->isRowSelected(i.row(), {})) return 0;
    return i.row() + 1;
}

void ListView::SelectRow(int index) {
    if (index < 1 || index > model_.Count()) {
        clearSelection();
        setCurrentIndex({});
        return;
    }
    const QModelIndex i = model_.index(index - 1, 0);
    setCurrentIndex(i);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
