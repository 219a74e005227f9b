#include "scanner/list_view.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtMath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

QString ListItem::columna(int col) const {
    if (col <= 1) return col == 1 ? Text : QString();
    return col - 2 < SubItems.size() ? SubItems.at(col - 2) : QString();
}

namespace {

const QString& textoDeColumna(const ListItem& it, int col) {
    static const QString vacio;
    if (col <= 1) return col == 1 ? it.Text : vacio;
    return col - 2 < it.SubItems.size() ? it.SubItems.at(col - 2) : vacio;
}

// A sort key. Plain ASCII text is kept lower-cased as bytes and compared
// byte by byte; that orders exactly as QString::compare ignoring case does,
// at a fraction of the cost. Other text is compared by Qt.
struct ClaveOrden {
    QString texto;
    QByteArray ascii;
    bool esAscii = false;
    int fila = 0;

    static ClaveOrden de(const QString& t, int fila) {
        ClaveOrden k{t, {}, true, fila};
        k.ascii.resize(t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t u = t[i].unicode();
            if (u >= 0x80) {
                k.esAscii = false;
                k.ascii.clear();
                break;
            }
            k.ascii[i] = char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
        }
        return k;
    }
    static int comparar(const ClaveOrden& a, const ClaveOrden& b) {
        if (!a.esAscii || !b.esAscii) return a.texto.compare(b.texto, Qt::CaseInsensitive);
        const qsizetype n = std::min(a.ascii.size(), b.ascii.size());
        if (n > 0)
            if (const int c = std::memcmp(a.ascii.constData(), b.ascii.constData(), size_t(n))) return c;
        return a.ascii.size() < b.ascii.size() ? -1 : a.ascii.size() > b.ascii.size() ? 1 : 0;
    }
};

}  // namespace

// ---- drawn widths -------------------------------------------------------------

AnchoTexto::AnchoTexto(const QFont& fuente) : fuente_(fuente), fm_(fuente), holgura_(fm_.averageCharWidth()) {
    avances_.fill(-1);
}

qreal AnchoTexto::de(const QString& texto) {
    qreal ancho = 0;
    for (const QChar ch : texto) {
        if (ch.unicode() >= avances_.size()) return fm_.horizontalAdvance(texto);
        qreal& avance = avances_[ch.unicode()];
        if (avance < 0) avance = fm_.horizontalAdvance(ch);
        ancho += avance;
    }
    return ancho;
}

void ListViewModel::MedirCon(const QFont& fuente) {
    if (medida_ && medida_->fuente() == fuente) return;
    medida_.emplace(fuente);
    anchas_.clear();
    for (const ListItem* r : rows_) anotarAnchos(r);
}

void ListViewModel::anotarAnchos(const ListItem* item) {
    if (!medida_) return;
    constexpr size_t kCandidatas = 24;
    const int n = ColumnCount();
    if (anchas_.size() < size_t(n)) anchas_.resize(size_t(n));
    for (int c = 0; c < n; ++c) {
        const QString& t = textoDeColumna(*item, c + 1);
        if (t.isEmpty()) continue;
        std::vector<Ancha>& k = anchas_[size_t(c)];
        const qreal a = medida_->de(t);
        if (!k.empty() && a + medida_->holgura() < k.front().ancho) continue;
        if (k.size() >= kCandidatas && a <= k.back().ancho) continue;
        if (std::any_of(k.begin(), k.end(), [&](const Ancha& o) { return textoDeColumna(*o.fila, c + 1) == t; })) continue;
        k.insert(std::find_if(k.begin(), k.end(), [&](const Ancha& o) { return o.ancho < a; }), Ancha{a, item});
        const qreal piso = k.front().ancho - medida_->holgura();
        while (k.size() > kCandidatas || k.back().ancho < piso) k.pop_back();
    }
}

std::vector<std::vector<int>> ListViewModel::FilasMasAnchas() const {
    std::vector<std::vector<int>> filas(anchas_.size());
    std::vector<std::pair<const ListItem*, int>> buscadas;  // candidate row -> column
    for (size_t c = 0; c < anchas_.size(); ++c)
        for (const Ancha& o : anchas_[c]) buscadas.emplace_back(o.fila, int(c));
    std::sort(buscadas.begin(), buscadas.end());
    for (int r = 0; r < Count() && !buscadas.empty(); ++r) {
        const ListItem* fila = rows_[size_t(r)];
        auto it = std::lower_bound(buscadas.begin(), buscadas.end(), std::pair<const ListItem*, int>(fila, -1));
        for (; it != buscadas.end() && it->first == fila; ++it) filas[size_t(it->second)].push_back(r);
    }
    return filas;
}

// ---- columns ----------------------------------------------------------------

void ListViewModel::ClearColumns() {
    beginResetModel();
    columns_.clear();
    anchas_.clear();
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
    if (cargando_)
        anchosPendientes_ = true;
    else
        emit columnWidthChanged(index - 1, widthTwips);
}

// ---- rows -------------------------------------------------------------------

ListViewModel::~ListViewModel() {
    for (ListItem* r : rows_) delete r;
}

void ListViewModel::ClearItems() {
    beginResetModel();
    for (ListItem* r : rows_) delete r;
    rows_.clear();
    anchas_.clear();
    publicadas_ = 0;
    endResetModel();
}

int ListViewModel::AddItem(ListItem item) {
    if (cargando_) {
        rows_.push_back(new ListItem(std::move(item)));
        anotarAnchos(rows_.back());
        return Count();
    }
    auto at = rows_.end();
    if (sorted_) {
        const QString& clave = textoDeColumna(item, sortKey_ + 1);
        const bool desc = sortOrder_ == lvwDescending;
        // After the rows with the same text.
        at = std::upper_bound(rows_.begin(), rows_.end(), clave, [&](const QString& k, const ListItem* r) {
            const int c = k.compare(textoDeColumna(*r, sortKey_ + 1), Qt::CaseInsensitive);
            return desc ? c > 0 : c < 0;
        });
    }
    const int row = int(at - rows_.begin());
    beginInsertRows({}, row, row);
    auto nueva = std::make_unique<ListItem>(std::move(item));
    rows_.insert(at, nueva.get());
    anotarAnchos(nueva.release());
    endInsertRows();
    return row + 1;
}

void ListViewModel::SetForeColor(int index, const QColor& c) {
    if (index < 1 || index > Count()) return;
    rows_[size_t(index - 1)]->ForeColor = c;
    if (index > rowCount()) return;  // the view learns of the row later
    emit dataChanged(this->index(index - 1, 0), this->index(index - 1, std::max(0, ColumnCount() - 1)),
                     {Qt::ForegroundRole});
}

// ---- sorting ----------------------------------------------------------------

void ListViewModel::SetSortKey(int key) {
    sortKey_ = key;
    emit sortChanged();
}

void ListViewModel::SetSortOrder(int order) {
    sortOrder_ = order;
    emit sortChanged();
}

void ListViewModel::SetSorted(bool on) {
    sorted_ = on;
    emit sortChanged();
    if (on && !cargando_) reordenar();
}

// ---- loading many rows -------------------------------------------------------

void ListViewModel::IniciarCarga() {
    if (cargando_) return;
    cargando_ = true;
    publicadas_ = Count();
    anchosPendientes_ = false;
}

void ListViewModel::PublicarFilas() {
    if (!cargando_) return;
    if (publicadas_ < Count()) {
        beginInsertRows({}, publicadas_, Count() - 1);
        publicadas_ = Count();
        endInsertRows();
    }
    if (anchosPendientes_) {
        anchosPendientes_ = false;
        for (int c = 0; c < ColumnCount(); ++c) emit columnWidthChanged(c, columns_[size_t(c)].Width);
    }
}

void ListViewModel::TerminarCarga() {
    if (!cargando_) return;
    // Nothing shown yet: sort first, so the view learns of the rows once,
    // in their final order.
    const bool ordenarAntes = sorted_ && publicadas_ == 0;
    if (ordenarAntes) reordenar();
    PublicarFilas();
    cargando_ = false;
    if (sorted_ && !ordenarAntes) reordenar();
}

void ListViewModel::reordenar() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Compare pre-extracted keys: far cheaper than reaching into each row.
    std::vector<ClaveOrden> claves;
    claves.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) claves.push_back(ClaveOrden::de(textoDeColumna(*rows_[i], sortKey_ + 1), int(i)));
    const bool desc = sortOrder_ == lvwDescending;
    std::stable_sort(claves.begin(), claves.end(), [desc](const ClaveOrden& a, const ClaveOrden& b) {
        const int c = ClaveOrden::comparar(a, b);
        return desc ? c > 0 : c < 0;
    });
    std::vector<ListItem*> nuevas;
    nuevas.reserve(rows_.size());
    std::vector<int> nuevaFila(rows_.size());
    for (const ClaveOrden& k : claves) {
        nuevaFila[size_t(k.fila)] = int(nuevas.size());
        nuevas.push_back(rows_[size_t(k.fila)]);
    }
    rows_ = std::move(nuevas);
    // The selection and the current row stay on the rows they were on.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    for (const QModelIndex& i : antes) despues << index(nuevaFila[size_t(i.row())], i.column());
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- Qt model ---------------------------------------------------------------

int ListViewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return cargando_ ? publicadas_ : Count();
}

int ListViewModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ListItem& it = *rows_[size_t(index.row())];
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

namespace {

// The average character width of the font the twips were laid out for.
constexpr double kAnchoMedioOriginal = 5.0;
// The widest text a date column shows.
const QString kFechaHoraMuestra = QStringLiteral("00/00/0000 00:00:00");

}  // namespace

ListView::ListView(QWidget* parent) : QTreeView(parent) {
    setModel(&model_);
    model_.MedirCon(font());
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the owner decides what a header click does
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    mostrarOrden();
    connect(header(), &QHeaderView::sectionClicked, this, [this](int s) {
        emit ColumnClick(s + 1);
        mostrarOrden();  // the arrow follows the rows, not the click
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        ++clics_;
        emit ItemClick(i.row() + 1);
    });
    // A double click on a divider fits the column to all its values, not
    // only to the rows in sight.
    disconnect(header(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int s) { AjustarColumnaAlContenido(s); });
    connect(&model_, &ListViewModel::columnWidthChanged, this, [this] { aplicarAnchos(); });
    connect(&model_, &ListViewModel::columnsReset, this, [this] {
        contenido_.clear();
        aplicarAnchos();
    });
    connect(&model_, &ListViewModel::sortChanged, this, [this] { mostrarOrden(); });
}

int ListView::anchoMinimo(int column0) const {
    const ColumnHeader& columna = model_.Column(column0 + 1);
    MinimoMedido medida{columna.Text,
                        columna.tipo,
                        header()->isSectionHidden(column0),
                        header()->isSortIndicatorShown(),
                        header()->sortIndicatorSection() == column0,
                        header()->sortIndicatorOrder(),
                        header()->minimumSectionSize(),
                        header()->maximumSectionSize(),
                        header()->font(),
                        font(),
                        header()->style(),
                        0};
    if (minimos_.size() <= size_t(column0)) minimos_.resize(size_t(column0) + 1);
    std::optional<MinimoMedido>& guardada = minimos_[size_t(column0)];
    if (guardada && guardada->mismo(medida)) return guardada->ancho;
    // Room for the text inside a cell: the item's margins and the focus frame.
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    int minimo = header()->sectionSizeHint(column0);  // text, margins and the sort arrow
    if (columna.tipo == ColumnHeader::Tipo::Fecha)
        minimo = std::max(minimo, qCeil(QFontMetricsF(font()).horizontalAdvance(kFechaHoraMuestra)) + margen);
    medida.ancho = minimo;
    guardada = std::move(medida);
    return minimo;
}

std::vector<int> ListView::anchosContenido(int soloColumna) const {
    const int n = model_.ColumnCount();
    const int filas = model_.rowCount();
    std::vector<int> anchos(size_t(n), 0);
    if (filas == 0) return anchos;
    // A short list is measured whole; of a long one only the rows whose
    // texts are drawn among the widest of each column (measuring a cell
    // through its delegate costs far more than adding up its characters).
    constexpr int kFilasMedidasTodas = 200;
    std::vector<std::vector<int>> medir;
    if (filas <= kFilasMedidasTodas) {
        std::vector<int> todas(static_cast<size_t>(filas));
        for (int r = 0; r < filas; ++r) todas[size_t(r)] = r;
        medir.assign(size_t(n), todas);
    } else {
        medir = model_.FilasMasAnchas();
        medir.resize(size_t(n));
    }
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    for (int c = 0; c < n; ++c) {
        if (soloColumna >= 0 && c != soloColumna) continue;
        for (int r : medir[size_t(c)]) {
            if (r >= filas) continue;
            const QModelIndex i = model_.index(r, c);
            if (textoDeColumna(model_.Item(r + 1), c + 1).isEmpty()) continue;
            if (const QAbstractItemDelegate* delegado = itemDelegateForIndex(i))
                anchos[size_t(c)] = std::max(anchos[size_t(c)], delegado->sizeHint(opcion, i).width());
        }
    }
    return anchos;
}

void ListView::AjustarAnchosAlContenido(int maxCaracteres) {
    const int n = model_.ColumnCount();
    const int tope = qCeil(QFontMetricsF(font()).averageCharWidth() * maxCaracteres);
    contenido_ = anchosContenido();
    for (int c = 0; c < n; ++c) contenido_[size_t(c)] = model_.Column(c + 1).Width > 0 ? std::min(contenido_[size_t(c)], tope) : 0;
    aplicarAnchos();
}

void ListView::AjustarColumnaAlContenido(int column0) {
    if (column0 < 0 || column0 >= model_.ColumnCount() || model_.Column(column0 + 1).Width <= 0) return;
    contenido_.resize(size_t(model_.ColumnCount()), 0);
    contenido_[size_t(column0)] = anchosContenido(column0)[size_t(column0)];
    aplicarAnchos();
}

std::vector<int> ListView::anchosPropios(std::vector<int>* minimos) const {
    const int n = model_.ColumnCount();
    const double escala = std::max(1.0, QFontMetricsF(font()).averageCharWidth() / kAnchoMedioOriginal);
    std::vector<int> ancho(size_t(n), 0), minimo(size_t(n), 0);
    for (int c = 0; c < n; ++c) {
        const int twips = model_.Column(c + 1).Width;
        if (twips <= 0) continue;
        minimo[size_t(c)] = anchoMinimo(c);
        if (size_t(c) < contenido_.size()) minimo[size_t(c)] = std::max(minimo[size_t(c)], contenido_[size_t(c)]);
        ancho[size_t(c)] = std::max(qRound(twipsAPixeles(twips) * escala), minimo[size_t(c)]);
    }
    if (minimos) *minimos = std::move(minimo);
    return ancho;
}

int ListView::AnchoNecesario() const {
    int total = 0;
    for (int a : anchosPropios()) total += a;
    return total + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void ListView::aplicarAnchos() {
    const int n = model_.ColumnCount();
    for (int c = 0; c < n; ++c) setColumnHidden(c, model_.Column(c + 1).Width <= 0);
    std::vector<int> minimo;
    std::vector<int> ancho = anchosPropios(&minimo);
    int diseno = 0, total = 0, holgura = 0;
    for (int c = 0; c < n; ++c) {
        const int twips = model_.Column(c + 1).Width;
        if (twips <= 0) continue;
        diseno += twipsAPixeles(twips);
        total += ancho[size_t(c)];
        holgura += ancho[size_t(c)] - minimo[size_t(c)];
    }
    // Room for the columns: the view less its frame and a vertical scroll bar.
    const int disponible = width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (diseno <= disponible && total > disponible && holgura > 0) {
        const int exceso = std::min(total - disponible, holgura);
        int quitado = 0;
        for (int c = 0; c < n && quitado < exceso; ++c) {
            const int propia = ancho[size_t(c)] - minimo[size_t(c)];
            const int quita = std::min({propia, exceso - quitado, qCeil(double(exceso) * propia / holgura)});
            ancho[size_t(c)] -= quita;
            quitado += quita;
        }
    }
    for (int c = 0; c < n; ++c)
        if (ancho[size_t(c)] > 0) setColumnWidth(c, ancho[size_t(c)]);
}

void ListView::mostrarOrden() {
    header()->setSortIndicator(model_.SortIndicatorColumn(),
                               model_.SortOrder() == ListViewModel::lvwDescending ? Qt::DescendingOrder
                                                                                  : Qt::AscendingOrder);
}

void ListView::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && SelectedIndex() > 0) {
        e->accept();
        emit ItemClick(SelectedIndex());
        return;
    }
    QTreeView::keyPressEvent(e);
}

void ListView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pulsadoEnFila_ = indexAt(e->position().toPoint()).isValid();
    QTreeView::mousePressEvent(e);
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    const bool enFila = e->button() == Qt::LeftButton && std::exchange(pulsadoEnFila_, false);
    const int antes = clics_;
    QTreeView::mouseReleaseEvent(e);
    if (enFila && clics_ == antes) emit ClicSinTerminar();
}

void ListView::changeEvent(QEvent* e) {
    QTreeView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        model_.MedirCon(font());
        minimos_.clear();  // a style sheet may change the header's metrics under the same style
        aplicarAnchos();
    }
}

void ListView::resizeEvent(QResizeEvent* e) {
    QTreeView::resizeEvent(e);
    if (e->size().width() != e->oldSize().width()) aplicarAnchos();
}

int ListView::SelectedIndex() const {
    const QModelIndex i = currentIndex();
    if (!i.isValid() || !selectionModel() || !selectionModel()->isRowSelected(i.row(), {})) return 0;
    return i.row() + 1;
}

void ListView::SelectRow(int index) {
    if (index < 1 || index > model_.rowCount()) {
        clearSelection();
        setCurrentIndex({});
        return;
    }
    const QModelIndex i = model_.index(index - 1, 0);
    setCurrentIndex(i);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
