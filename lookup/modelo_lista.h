// The rows of the list window: column headers with their widths in twips,
// and rows of cell texts, each with a check mark and an optional colour
// (bold text in that colour). Cell 1 is the row's own text, cell k the
// sub-item k - 1, as the window's routines count them.
//
// Sorting is the model's own and stable: text columns by their texts without
// regard to letter case, number and date columns by the values the rows were
// read with. With sorting on, rows added later take their place in the
// order.
#pragma once

#include "platform/runtime/variant.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QRgb>
#include <QString>
#include <vector>

namespace lookup {

// A value as the lookup windows show it: numbers and dates in the session's
// regional form (as CStr writes them), Null and Empty as an empty text.
QString TextoValor(const rt::Variant& v);

class ModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Tipo { Texto, Numero, Fecha };

    struct Columna {
        QString Texto;
        int AnchoTwips = 0;
        Tipo tipo = Tipo::Texto;
    };

    struct Fila {
        std::vector<QString> Celdas;  // [0] is the row's own text
        std::vector<double> Valores;  // sort value of each number or date column (NaN: none); may be empty
        bool Marcada = false;
        bool Destacada = false;  // bold, in Color
        QRgb Color = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // ---- columns (1-based) ----
    void LimpiarColumnas();
    void AgregarColumna(const QString& texto, int anchoTwips, Tipo tipo = Tipo::Texto);
    int CantidadColumnas() const { return int(columnas_.size()); }
    const Columna& ColumnaN(int i) const { return columnas_.at(size_t(i - 1)); }
    void FijarAncho(int i, int anchoTwips);

    // ---- rows (1-based, in the order shown) ----
    void LimpiarFilas();
    // Appends the rows; with sorting on they are then put in order.
    void AgregarFilas(std::vector<Fila>&& filas);
    int Cantidad() const { return int(filas_.size()); }
    const Fila& FilaN(int i) const { return filas_.at(size_t(i - 1)); }
    // Text of cell k of row i; "" when the row has no such cell.
    QString Celda(int i, int k) const;
    void FijarCelda(int i, int k, const QString& texto);
    bool Marcada(int i) const { return filas_.at(size_t(i - 1)).Marcada; }
    void FijarMarcada(int i, bool marcada);

    // ---- check boxes ----
    bool Casillas() const { return casillas_; }
    void FijarCasillas(bool si);

    // ---- sorting ----
    int ClaveOrden() const { return clave_; }  // 0-based column
    bool Descendente() const { return descendente_; }
    bool Ordenada() const { return ordenada_; }
    void FijarClaveOrden(int columna0) { clave_ = columna0; }
    void FijarDescendente(bool d) { descendente_ = d; }
    // Switching sorting on puts the rows in order now; rows already in
    // order stay as they are.
    void FijarOrdenada(bool si);
    // Puts the rows in order again (after the sort column or direction
    // changed); switches sorting on.
    void Reordenar();

    // The font of the rows (a coloured row shows it bold).
    void FijarFuente(const QFont& f);

    // ---- Qt model ----
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void columnasCambiadas();
    void anchoCambiado(int columna0, int anchoTwips);

private:
    void ordenar();

    std::vector<Columna> columnas_;
    std::vector<Fila> filas_;
    bool casillas_ = false;
    int clave_ = 0;
    bool descendente_ = false;
    bool ordenada_ = false;
    QFont fuente_;
    QFont negrita_;
};

}  // namespace lookup
