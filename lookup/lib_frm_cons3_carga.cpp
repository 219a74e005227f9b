// The list window's load: the query, its columns, its rows, the saved widths
// and the window's size.
#include "db/db_dll.h"
#include "db/failing_step.h"
#include "frame/config.h"
#include "frame/display.h"
#include "frame/error_dialog.h"
#include "lookup/ancho_columnas.h"
#include "lookup/lib_frm_cons3.h"
#include "lookup/sentencia_consulta.h"
#include "lookup/ventana_modal.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTreeView>
#include <cmath>

namespace lookup {

// Marks the window busy for the lifetime of one load.
class Lib_FrmCons3::Ocupada {
public:
    explicit Ocupada(Lib_FrmCons3& w) : w_(w), antes_(w.ocupada_) { w_.ocupada_ = true; }
    ~Ocupada() { w_.ocupada_ = antes_; }
    Ocupada(const Ocupada&) = delete;
    Ocupada& operator=(const Ocupada&) = delete;

private:
    Lib_FrmCons3& w_;
    bool antes_;
};

namespace {

int respuestaCarga(const rt::RuntimeError& e) { return MostrarErrorOperador(e, std::nullopt, QStringLiteral("FORM_LOAD")); }

// A colour number of the list (0x00BBGGRR) as a colour.
QRgb colorDeNumero(std::int32_t n) { return qRgb(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

ModeloLista::Tipo tipoDeCampo(long tipo) {
    switch (tipo) {
    case ado::adSmallInt: case ado::adInteger: case ado::adSingle: case ado::adDouble: case ado::adCurrency:
    case ado::adDecimal: case ado::adTinyInt: case ado::adBigInt: case ado::adNumeric: case 17: case 18: case 19:
    case 21:
        return ModeloLista::Tipo::Numero;
    case ado::adDate: case ado::adDBDate: case ado::adDBTime: case ado::adDBTimeStamp:
        return ModeloLista::Tipo::Fecha;
    default:
        return ModeloLista::Tipo::Texto;
    }
}

}  // namespace

void Lib_FrmCons3::Cargar() {
    if (!cargada_) Form_Load();
}

DB_Dll& Lib_FrmCons3::baseConsulta() const {
    // The second database object is used only once its connection is open.
    if (UsarUDBC && gDBConsulta().gCnn.State() == ado::adStateOpen) return gDBConsulta();
    return gDB();
}

void Lib_FrmCons3::Form_Load() {
    cargada_ = true;
    Ocupada ocupada(*this);
    DB_Dll& base = baseConsulta();
    bool salir = false;
    auto paso = [&](auto&& f) {
        if (!salir) salir = db::EjecutarPaso(f, respuestaCarga) == db::Paso::Salir;
        return !salir;
    };
    paso([&] { esListaArticulos_ = Sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive); });  // 1
    paso([&] {                                                                                            // 2
        Valores = NuevaColeccion();
        Cantidades = NuevaColeccion();
    });
    paso([&] { modelo_.LimpiarFilas(); });  // 3
    if (salir) return;
    if (Sql.trimmed().isEmpty()) {  // 4
        suite::gUtilidades().AjustarFormulario(this, false);
        return;
    }
    paso([&] { Sql += QLatin1Char(' '); });                           // 5
    paso([&] { tablaConsulta_ = TablaDeSentencia(Sql); });            // 6
    paso([&] {                                                        // 7
        if (sqlInicial_.isEmpty()) sqlInicial_ = Sql;
        sqlActual_ = Sql;
    });
    paso([&] { base.AbrirRecordset(Sql, RsConsulta, nullptr, 0, 1, -1, true); });  // 8
    paso([&] { modelo_.FijarCasillas(CheckBoxes); });                               // 9
    // 10: a query the database class could not open has been reported in its
    // own box already; the columns and rows stay empty.
    if (!salir && RsConsulta.State() == ado::adStateOpen) {
        Encolumnar();
        paso([&] {
            std::int32_t desde = 1;
            std::int16_t cuantas = 0;
            Leer(desde, cuantas);
        });
    }
    paso([&] { modelo_.FijarOrdenada(OrdenarPorLwv); });  // 11
    paso([&] {                                            // 12
        if (!FiltroInicial.trimmed().isEmpty()) CmbSearch[0]->setEditText(FiltroInicial);
    });
    paso([&] { base.CierraRecordset(RsConsulta); });  // 13
    paso([&] { LeerAnchoColumnas(); });               // 14
    paso([&] { CalcularAncho(); });                   // 15
    paso([&] { suite::gUtilidades().AjustarFormulario(this, false); });  // 16
}

void Lib_FrmCons3::Encolumnar() {
    modelo_.LimpiarColumnas();
    int campos = 0;
    try {
        ado::Fields fs = RsConsulta.Fields();
        campos = fs.Count();
        const bool articulos = Sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) ||
                               Sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
        const bool anchas = ValoresDefault.compare(QLatin1String("@10"), Qt::CaseInsensitive) == 0;
        const QFontMetrics medida(font());
        for (int i = 0; i < campos; ++i) {
            const ado::Field f = fs.Item(i);
            long w = f.DefinedSize();
            if (f.Type() == ado::adCurrency || f.Type() == ado::adNumeric) w = 12;
            if (i >= CmbSearch.size()) nuevaCajaBusqueda(i);
            CmbSearch[i]->setProperty("Tag", f.Name());
            CmbSearch[i]->setVisible(true);
            w = std::clamp(w, 0L, 60L);
            QString titulo = f.Name();
            if (articulos) {
                for (int n = 1; n <= 8; ++n)
                    if (titulo.compare(QStringLiteral("PRECIO%1").arg(n), Qt::CaseInsensitive) == 0)
                        titulo = Cfg(QStringLiteral("NOM_PCLASE%1").arg(n));
            } else if (anchas) {
                w += 10;
            }
            const int px = medida.horizontalAdvance(QString(int(w), QLatin1Char('X')));
            modelo_.AgregarColumna(titulo, PixelesATwips(px, this), tipoDeCampo(f.Type()));
        }
    } catch (const rt::RuntimeError& e) {
        ui::MsgBox(e.Description, ui::vbOKOnly, QString());
    }
    for (int i = campos; i < CmbSearch.size(); ++i) CmbSearch[i]->setVisible(i == 0);
    for (int i = 1; i < campos && i < CmbSearch.size(); ++i) setTabOrder(CmbSearch[i - 1], CmbSearch[i]);
    if (campos > 0 && campos <= CmbSearch.size()) setTabOrder(CmbSearch[campos - 1], ListView1);
}

QRgb Lib_FrmCons3::colorStock(bool& hay) {
    hay = false;
    if (puntoPedidoCol_ < 0 || stockCol_ < 0) return 0;
    const rt::Variant pp = RsConsulta.Fields().Item(puntoPedidoCol_).Value();
    const rt::Variant s = RsConsulta.Fields().Item(stockCol_).Value();
    // A row without a reorder point or a stock level has no stock colour.
    if (pp.isNull() || s.isNull()) return 0;
    auto moneda = [](const rt::Variant& v) {
        return rt::Currency::fromDouble(v.isNumeric() ? v.toDouble() : rt::CDbl(v)).scaled;
    };
    const std::int64_t PP = moneda(pp), S = moneda(s);
    const rt::Variant* nivel = &StkNivel4;
    if (PP == 0 && S > 0) nivel = &StkNivel1;
    else if (PP > 0 && S > PP) nivel = &StkNivel2;
    else if (PP > 0 && S < PP) nivel = &StkNivel3;
    if (nivel->toString().trimmed().isEmpty() && !nivel->isNumeric()) return 0;
    hay = true;
    try {
        return colorDeNumero(rt::CLng(*nivel));
    } catch (const rt::RuntimeError&) {
        return qRgb(0, 0, 0);  // bold all the same, in the list's own colour
    }
}

void Lib_FrmCons3::leerRegistro(std::vector<ModeloLista::Fila>& filas) {
    const suite::Utilidades& u = suite::gUtilidades();
    ado::Fields fs = RsConsulta.Fields();
    const int campos = fs.Count();
    bool hayColor = false;
    QRgb color = 0;
    if (esListaArticulos_) color = colorStock(hayColor);

    ModeloLista::Fila fila;
    fila.Celdas.resize(size_t(campos));
    if (tipadas_) fila.Valores.assign(size_t(campos), std::nan(""));

    for (int i = 0; i < campos; ++i) {
        const rt::Variant v = fs.Item(i).Value();
        const QString texto = TextoValor(v);
        fila.Celdas[size_t(i)] = i == 0 ? texto.trimmed() : u.FormatoCodigo(texto);
        if (tipadas_ && !v.isNull() && size_t(i) < tiposCampos_.size() && tiposCampos_[size_t(i)] != ModeloLista::Tipo::Texto)
            fila.Valores[size_t(i)] = v.isText() ? rt::Val(texto) : v.toDouble();
    }
    if (CheckBoxes && campoDevueltoCol_ >= 0) {
        const rt::Variant v = fs.Item(campoDevueltoCol_).Value();
        if (!v.isNull()) {
            // Whole items of the list, each trimmed, in any letter case.
            const QString valor = v.toString().trimmed();
            for (const QString& item : ValoresDefault.split(QLatin1Char('|'))) {
                const QString t = item.trimmed();
                if (!t.isEmpty() && t.compare(valor, Qt::CaseInsensitive) == 0) {
                    fila.Marcada = true;
                    break;
                }
            }
        }
    }
    if (campos > 1 && hayColor && MuestraStock.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0) {
        fila.Destacada = true;
        fila.Color = color;
    }
    filas.push_back(std::move(fila));
}

void Lib_FrmCons3::Leer(std::int32_t& /*Cdesde*/, std::int16_t& /*Cuantas*/) {
    if (RsConsulta.BOF() && RsConsulta.EOF()) return;
    ado::Fields fs = RsConsulta.Fields();
    campoDevueltoCol_ = CampoDevuelto.trimmed().isEmpty() ? -1 : fs.indexOf(CampoDevuelto.trimmed());
    puntoPedidoCol_ = esListaArticulos_ ? fs.indexOf(QStringLiteral("PUNTOPEDIDO")) : -1;
    stockCol_ = esListaArticulos_ ? fs.indexOf(QStringLiteral("Stock")) : -1;
    tiposCampos_.clear();
    tipadas_ = false;
    for (int i = 1; i <= modelo_.CantidadColumnas(); ++i) {
        tiposCampos_.push_back(modelo_.ColumnaN(i).tipo);
        tipadas_ = tipadas_ || tiposCampos_.back() != ModeloLista::Tipo::Texto;
    }

    const long total = RsConsulta.RecordCount();
    const bool aviso = total > kFilasConAviso;
    if (aviso) gDisplay().CartelInicio(QStringLiteral("Cargando consulta"), 1);
    std::vector<ModeloLista::Fila> filas;
    filas.reserve(size_t(std::max(0L, total)));
    long leidas = 0;
    while (!RsConsulta.EOF()) {
        try {
            leerRegistro(filas);
        } catch (const rt::RuntimeError& e) {
            const int r = respuestaCarga(e);
            if (r == db::kRespuestaReintentar) continue;
            if (r != db::kRespuestaIgnorar) break;
        }
        RsConsulta.MoveNext();
        if (aviso && ++leidas % 1000 == 0) {
            bool cancelado = false;
            gDisplay().CartelMostrar(cancelado, QStringLiteral("Cargando consulta"),
                                     QStringLiteral("%1 de %2").arg(leidas).arg(total));
            if (cancelado) break;  // the rows read so far stay
        }
    }
    if (aviso) gDisplay().CartelCerrar();
    modelo_.AgregarFilas(std::move(filas));
}

void Lib_FrmCons3::CalcularAncho() {
    int total = 0;
    for (int i = 1; i <= modelo_.CantidadColumnas(); ++i) total += modelo_.ColumnaN(i).AnchoTwips;
    ajustarCajas();
    const int anchoLista = total + 360;
    const int anchoPanel = total + 360;
    ListView1->resize(TwipsAPixeles(anchoLista, this), ListView1->height());
    picFields->resize(TwipsAPixeles(anchoPanel, this), picFields->height());
    HScroll1->resize(TwipsAPixeles(total, this), HScroll1->height());
    HScroll1->setRange(0, anchoPanel > 32700 ? 32700 : int(std::lround((anchoPanel + 480) * 0.6)));
    const QScreen* s = screen();
    const int pantalla = s ? PixelesATwips(s->availableGeometry().width(), this) : 1 << 30;
    FijarAnchoTwips(anchoLista + 360 < pantalla ? anchoLista + 280 : pantalla - 480);
}

void Lib_FrmCons3::LeerAnchoColumnas() {
    // The article table is kept under its view's name, whether or not
    // widths were ever saved for it.
    if (tablaConsulta_.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        tablaConsulta_ = QStringLiteral("VT_MA_ARTICULOS");
    const QString ruta = RutaArchivoAnchos();
    if (!QFileInfo::exists(rt::ResolvePathNoCase(ruta))) return;
    const std::optional<QString> anchos = AnchosDeTabla(LeerArchivoAnchos(ruta), tablaConsulta_);
    if (!anchos) return;
    const QList<int> w = AnchosDeTexto(*anchos, modelo_.CantidadColumnas());
    for (int i = 0; i < w.size(); ++i) modelo_.FijarAncho(i + 1, w[i]);
}

void Lib_FrmCons3::GrabarAnchoColumnas() {
    if (!GrabarCfg) return;
    QList<int> anchos;
    for (int i = 1; i <= modelo_.CantidadColumnas(); ++i) anchos << modelo_.ColumnaN(i).AnchoTwips;
    GrabarArchivoAnchos(RutaArchivoAnchos(), tablaConsulta_, anchos);
}

}  // namespace lookup
