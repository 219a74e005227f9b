#include "lookup/modelo_lista.h"

#include "platform/runtime/err.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace lookup {

QString TextoValor(const rt::Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    if (v.isText()) return v.toString();
    try {
        return rt::CStr(v);
    } catch (const rt::RuntimeError&) {
        return QString();
    }
}

void ModeloLista::LimpiarColumnas() {
    beginResetModel();
    columnas_.clear();
    endResetModel();
    emit columnasCambiadas();
}

void ModeloLista::AgregarColumna(const QString& texto, int anchoTwips, Tipo tipo) {
    const int n = int(columnas_.size());
    beginInsertColumns({}, n, n);
    columnas_.push_back({texto, anchoTwips, tipo});
    endInsertColumns();
    emit columnasCambiadas();
}

void ModeloLista::FijarAncho(int i, int anchoTwips) {
    Columna& c = columnas_.at(size_t(i - 1));
    if (c.AnchoTwips == anchoTwips) return;
    c.AnchoTwips = anchoTwips;
    emit anchoCambiado(i - 1, anchoTwips);
}

void ModeloLista::LimpiarFilas() {
    beginResetModel();
    filas_.clear();
    endResetModel();
}

void ModeloLista::AgregarFilas(std::vector<Fila>&& filas) {
    if (filas.empty()) return;
    const int n = int(filas_.size());
    beginInsertRows({}, n, n + int(filas.size()) - 1);
    if (filas_.empty()) filas_.swap(filas);
    else filas_.insert(filas_.end(), std::make_move_iterator(filas.begin()), std::make_move_iterator(filas.end()));
    endInsertRows();
    if (ordenada_) ordenar();
}

QString ModeloLista::Celda(int i, int k) const {
    const Fila& f = filas_.at(size_t(i - 1));
    return k >= 1 && k <= int(f.Celdas.size()) ? f.Celdas[size_t(k - 1)] : QString();
}

void ModeloLista::FijarCelda(int i, int k, const QString& texto) {
    Fila& f = filas_.at(size_t(i - 1));
    if (k < 1) return;
    if (int(f.Celdas.size()) < k) f.Celdas.resize(size_t(k));
    f.Celdas[size_t(k - 1)] = texto;
    if (size_t(k - 1) < f.Valores.size()) {
        // A number written in the cell (a quantity) sorts by its value.
        const QString numero = rt::ParseLocaleNumber(texto);
        f.Valores[size_t(k - 1)] = numero.isEmpty() ? std::nan("") : numero.toDouble();
    }
    const QModelIndex ix = index(i - 1, k - 1);
    emit dataChanged(ix, ix);
}

void ModeloLista::FijarMarcada(int i, bool marcada) {
    Fila& f = filas_.at(size_t(i - 1));
    if (f.Marcada == marcada) return;
    f.Marcada = marcada;
    const QModelIndex ix = index(i - 1, 0);
    emit dataChanged(ix, ix, {Qt::CheckStateRole});
}

void ModeloLista::FijarCasillas(bool si) {
    if (casillas_ == si) return;
    casillas_ = si;
    if (!filas_.empty()) emit dataChanged(index(0, 0), index(int(filas_.size()) - 1, 0), {Qt::CheckStateRole});
}

void ModeloLista::FijarOrdenada(bool si) {
    const bool ordenar_ = si && !ordenada_;
    ordenada_ = si;
    if (ordenar_) ordenar();
}

void ModeloLista::Reordenar() {
    ordenada_ = true;
    ordenar();
}

void ModeloLista::FijarFuente(const QFont& f) {
    fuente_ = f;
    negrita_ = f;
    negrita_.setBold(true);
}

void ModeloLista::ordenar() {
    if (filas_.size() < 2) return;
    const size_t k = size_t(clave_);
    const size_t n = filas_.size();
    const Tipo tipo = k < columnas_.size() ? columnas_[k].tipo : Tipo::Texto;
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    // The keys are worked out once: numbers and dates as read (rows without
    // one, a Null, first, as an empty text would be), texts folded to one
    // letter case.
    bool porValor = tipo != Tipo::Texto;
    for (size_t i = 0; porValor && i < n; ++i) porValor = k < filas_[i].Valores.size();
    if (porValor) {
        std::vector<double> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = filas_[i].Valores[k];
        auto menor = [&](int a, int b) {
            const double x = v[size_t(a)], y = v[size_t(b)];
            if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && !std::isnan(y);
            return x < y;
        };
        if (descendente_) std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return menor(b, a); });
        else std::stable_sort(orden.begin(), orden.end(), menor);
    } else {
        std::vector<QString> t(n);
        for (size_t i = 0; i < n; ++i)
            if (k < filas_[i].Celdas.size()) t[i] = filas_[i].Celdas[k].toCaseFolded();
        if (descendente_) std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return t[size_t(b)] < t[size_t(a)]; });
        else std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return t[size_t(a)] < t[size_t(b)]; });
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> nuevoDe(filas_.size());
    std::vector<Fila> ordenadas;
    ordenadas.reserve(filas_.size());
    for (size_t i = 0; i < orden.size(); ++i) {
        nuevoDe[size_t(orden[i])] = int(i);
        ordenadas.push_back(std::move(filas_[size_t(orden[i])]));
    }
    filas_ = std::move(ordenadas);
    // The selection and the current row follow their rows.
    const QModelIndexList viejos = persistentIndexList();
    QModelIndexList nuevos;
    nuevos.reserve(viejos.size());
    for (const QModelIndex& ix : viejos) nuevos << index(nuevoDe[size_t(ix.row())], ix.column());
    changePersistentIndexList(viejos, nuevos);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ModeloLista::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(filas_.size()); }

int ModeloLista::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columnas_.size()); }

QVariant ModeloLista::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= filas_.size()) return {};
    const Fila& f = filas_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return size_t(index.column()) < f.Celdas.size() ? f.Celdas[size_t(index.column())] : QString();
    case Qt::CheckStateRole:
        if (casillas_ && index.column() == 0) return f.Marcada ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (f.Destacada) return QColor(f.Color);
        return {};
    case Qt::FontRole:
        return f.Destacada ? negrita_ : fuente_;
    default:
        return {};
    }
}

bool ModeloLista::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !casillas_ || index.column() != 0 || !index.isValid()) return false;
    FijarMarcada(index.row() + 1, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ModeloLista::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (casillas_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloLista::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || size_t(section) >= columnas_.size()) return {};
    return columnas_[size_t(section)].Texto;
}

}  // namespace lookup
