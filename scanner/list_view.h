// A list view in report mode: column headers, and rows each made of an item
// text (first column), sub-items (sub-item k fills column k + 1) and a text
// colour. Rows live in ListViewModel; ListView is the QTreeView that shows
// them, with widths given in twips (15 to a pixel) and a header click signal.
//
// With sorting on, the rows are kept in text order of the sort key column
// (0 = item text, k = sub-item k), ascending or descending; a row added while
// sorting is on takes its place in that order, after the rows with the same
// text.
//
// A long fill runs as one load (IniciarCarga ... TerminarCarga): rows are
// appended, the view learns of them only when PublicarFilas or TerminarCarga
// runs, and the rows are sorted once at the end. The end result is the order
// that adding them one by one would give (a stable sort keeps rows with the
// same text in the order they came).
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <array>
#include <optional>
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

// The width a text is drawn with in one font: its characters' advances
// added up (Latin-1 ones kept as they are first met); a text with other
// characters is measured whole. Kerning moves a drawn width away from the
// sum by less than one average character (holgura).
class AnchoTexto {
public:
    explicit AnchoTexto(const QFont& fuente);
    qreal de(const QString& texto);
    qreal holgura() const { return holgura_; }
    const QFont& fuente() const { return fuente_; }

private:
    QFont fuente_;
    QFontMetricsF fm_;
    qreal holgura_;
    std::array<qreal, 256> avances_;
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
    // The sorted column (0-based) and order as the view shows them: -1 when
    // sorting is off.
    int SortIndicatorColumn() const { return sorted_ ? sortKey_ : -1; }

    // ---- rows ----
    void ClearItems();
    // Adds a row (placed by the sort order when sorting is on; appended
    // during a load) and returns its 1-based index at the moment it was added.
    int AddItem(ListItem item);
    // Every row, those a load has not shown yet included.
    int Count() const { return int(rows_.size()); }
    // The font the rows' texts are drawn in (the view's); rows already
    // added are gone over again when it changes.
    void MedirCon(const QFont& fuente);
    // For each column (0-based), the rows (0-based) whose texts are drawn
    // among its widest: a few distinct texts, each at most one average
    // character narrower than the widest. Kept as the rows are added, so
    // finding the widest value of a long list measures only these.
    std::vector<std::vector<int>> FilasMasAnchas() const;
    const ListItem& Item(int index) const { return *rows_.at(size_t(index - 1)); }  // 1-based
    void SetForeColor(int index, const QColor& c);                                   // 1-based

    // ---- sorting ----
    int SortKey() const { return sortKey_; }
    int SortOrder() const { return sortOrder_; }
    bool Sorted() const { return sorted_; }
    void SetSortKey(int key);
    void SetSortOrder(int order);
    // Switching sorting on reorders the rows now (at the end of a load
    // during one).
    void SetSorted(bool on);

    // ---- loading many rows ----
    void IniciarCarga();
    bool Cargando() const { return cargando_; }
    // Shows the rows added so far (appended, not yet sorted) and the column
    // widths set so far.
    void PublicarFilas();
    // Sorts once when sorting is on and shows every row.
    void TerminarCarga();

    // ---- Qt model ----
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void columnWidthChanged(int column0, int widthTwips);
    void columnsReset();
    void sortChanged();

private:
    void reordenar();
    void anotarAnchos(const ListItem* item);

    std::vector<ColumnHeader> columns_;
    // Rows held by plain owning pointers: a row placed in the middle of a
    // long sorted list shifts pointers (one memmove), not whole rows.
    std::vector<ListItem*> rows_;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    bool sorted_ = false;
    // During a load: rows past `publicadas_` are not known to the view yet,
    // and width changes wait for the next publication.
    bool cargando_ = false;
    bool anchosPendientes_ = false;
    int publicadas_ = 0;
    // Per column: the rows holding the widest distinct texts, widest first.
    struct Ancha {
        qreal ancho;
        const ListItem* fila;
    };
    std::optional<AnchoTexto> medida_;
    std::vector<std::vector<Ancha>> anchas_;
};

// The view. Widths in twips were laid out for an 8-point system font whose
// average character is 5 pixels wide: they are scaled by the ratio of this
// view's font to that one (never below the twips themselves), and a column is
// never narrower than its header (sort arrow included) nor, for a date
// column, than a date and time. After a load the owner may widen every column
// to its widest value (AjustarAnchosAlContenido); a double click on a
// header's divider fits that column the same way. When the columns fitted the
// view as laid out but no longer do after that, the columns wider than they
// need give back the difference, so that every column stays in sight; a
// column never gives back what its values need. A column of width 0 stays
// hidden. The header shows the sort arrow on the column the rows are sorted
// by.
class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    ListViewModel& lista() { return model_; }
    const ListViewModel& lista() const { return model_; }
    // 1-based index of the selected row, 0 when none.
    int SelectedIndex() const;
    void SelectRow(int index);  // 1-based

    // Widens every visible column to its widest value (at most about
    // maxCaracteres average characters); never narrower than laid out. An
    // empty list gives the widths as laid out.
    void AjustarAnchosAlContenido(int maxCaracteres = 60);
    // Fits one column (0-based) to its widest value, with no cap.
    void AjustarColumnaAlContenido(int column0);
    // The width the view needs to show every visible column whole, in pixels.
    int AnchoNecesario() const;

signals:
    void ColumnClick(int columnIndex);  // 1-based header index
    // A click on a row, or Enter on the selected row.
    void ItemClick(int index);          // 1-based row index
    // The left button went down on a row and came up where that makes no
    // click (off the row, or the rows changed meanwhile). The press may have
    // moved the highlight all the same.
    void ClicSinTerminar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The narrowest a visible column (0-based) may be: its header, and a date
    // and time for a date column.
    int anchoMinimo(int column0) const;
    // What a column's narrowest width was measured from, and the width: a
    // column keeps its measure while none of these changes (columns added
    // one by one measure the earlier ones once).
    struct MinimoMedido {
        QString texto;
        ColumnHeader::Tipo tipo;
        bool oculta, indicador, ordenada;
        Qt::SortOrder orden;
        int minimoSeccion, maximoSeccion;
        QFont fuenteCabecera, fuente;
        const QStyle* estilo;
        int ancho;
        bool mismo(const MinimoMedido& o) const {
            return texto == o.texto && tipo == o.tipo && oculta == o.oculta && indicador == o.indicador &&
                   ordenada == o.ordenada && orden == o.orden && minimoSeccion == o.minimoSeccion && maximoSeccion == o.maximoSeccion &&
                   fuenteCabecera == o.fuenteCabecera && fuente == o.fuente && estilo == o.estilo;
        }
    };
    mutable std::vector<std::optional<MinimoMedido>> minimos_;
    // The widest value of each column (or of soloColumna alone), in pixels:
    // every cell of a short list; of a long one, the cells whose texts are
    // drawn among the widest.
    std::vector<int> anchosContenido(int soloColumna = -1) const;
    // The width of each column before any gives back room.
    std::vector<int> anchosPropios(std::vector<int>* minimos = nullptr) const;
    void aplicarAnchos();
    std::vector<int> contenido_;  // pixels each column's values need (0: not measured)
    void mostrarOrden();
    ListViewModel model_;
    bool pulsadoEnFila_ = false;  // the left button is down and went down on a row
    int clics_ = 0;               // clicks handed out so far
};

// Twips to pixels at 96 dpi.
constexpr int twipsAPixeles(int twips) { return twips / 15; }
