#include "scanner/list_view.h"

#include "scanner_fixture.h"

#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QtMath>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

ListItem fila(const QString& texto, const QString& sub1 = {}) {
    ListItem it;
    it.Text = texto;
    it.SubItems << sub1;
    return it;
}

QStringList columna(const ListViewModel& m, int col) {
    QStringList r;
    for (int i = 1; i <= m.Count(); ++i) r << m.Item(i).columna(col);
    return r;
}

TEST(ListaTest, ConOrdenActivoLasFilasEntranEnOrdenDeTexto) {
    ListViewModel m;
    m.AddColumn(QStringLiteral("A"), 800);
    m.AddColumn(QStringLiteral("B"), 800);
    m.SetSortKey(0);
    m.SetSortOrder(ListViewModel::lvwAscending);
    m.SetSorted(true);
    m.AddItem(fila("9", "primero"));
    m.AddItem(fila("10"));
    m.AddItem(fila(""));
    EXPECT_EQ(m.AddItem(fila("9", "segundo")), 4);  // after the equal text already there
    EXPECT_EQ(columna(m, 1), (QStringList{"", "10", "9", "9"}));
    EXPECT_EQ(columna(m, 2), (QStringList{"", "", "primero", "segundo"}));
}

TEST(ListaTest, OrdenarPorSubItemDescendenteYSinDistinguirMayusculas) {
    ListViewModel m;
    m.AddColumn(QStringLiteral("A"), 800);
    m.AddColumn(QStringLiteral("B"), 800);
    m.AddItem(fila("1", "b"));
    m.AddItem(fila("2", "C"));
    m.AddItem(fila("3", "a"));
    m.AddItem(fila("4", "B"));
    m.SetSortKey(1);
    m.SetSortOrder(ListViewModel::lvwDescending);
    m.SetSorted(true);
    EXPECT_EQ(columna(m, 1), (QStringList{"2", "1", "4", "3"}));
    // A sub-item the row does not have sorts as empty text.
    ListItem corta;
    corta.Text = QStringLiteral("5");
    m.AddItem(corta);
    EXPECT_EQ(m.Item(m.Count()).Text, QStringLiteral("5"));
}

// A load appends and sorts once at the end; the result is the order that
// placing the rows one by one gives, rows with equal text included.
TEST(ListaTest, UnaCargaTerminaEnElMismoOrdenQueAgregarFilaPorFila) {
    for (const int orden : {int(ListViewModel::lvwAscending), int(ListViewModel::lvwDescending)}) {
        ListViewModel unaPorUna, enCarga;
        for (ListViewModel* m : {&unaPorUna, &enCarga}) {
            m->AddColumn(QStringLiteral("A"), 800);
            m->AddColumn(QStringLiteral("B"), 800);
            m->SetSortKey(0);
            m->SetSortOrder(orden);
            m->SetSorted(true);
        }
        enCarga.IniciarCarga();
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> tropa(1, 12);
        for (int i = 0; i < 300; ++i) {
            const QString texto = i % 17 == 0 ? QString() : QString::number(tropa(rng));
            unaPorUna.AddItem(fila(texto, QString::number(i)));
            EXPECT_EQ(enCarga.AddItem(fila(texto, QString::number(i))), i + 1);  // appended
            if (i == 100) enCarga.PublicarFilas();
        }
        EXPECT_EQ(enCarga.rowCount(), 101);  // the view knows only what was published
        EXPECT_EQ(enCarga.Count(), 300);
        enCarga.TerminarCarga();
        EXPECT_EQ(enCarga.rowCount(), 300);
        EXPECT_EQ(columna(enCarga, 2), columna(unaPorUna, 2)) << orden;
    }
}

TEST(ListaTest, OrdenarMantieneLaFilaElegida) {
    qtApp();
    ListView v;
    ListViewModel& m = v.lista();
    m.AddColumn(QStringLiteral("A"), 800);
    for (const char* t : {"b", "c", "a"}) m.AddItem(fila(t));
    v.SelectRow(1);  // "b"
    m.SetSorted(true);
    EXPECT_EQ(v.SelectedIndex(), 2);
    EXPECT_EQ(m.Item(v.SelectedIndex()).Text, QStringLiteral("b"));
}

TEST(ListaTest, DuranteLaCargaLosAnchosYColoresEsperanALaVista) {
    ListViewModel m;
    m.AddColumn(QStringLiteral("A"), 800);
    m.IniciarCarga();
    int anchosAvisados = 0, coloresAvisados = 0;
    QObject::connect(&m, &ListViewModel::columnWidthChanged, [&] { ++anchosAvisados; });
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++coloresAvisados; });
    m.SetColumnWidth(1, 1500);
    m.SetColumnWidth(1, 0);
    m.SetForeColor(m.AddItem(fila("1")), Qt::red);
    EXPECT_EQ(anchosAvisados, 0);
    EXPECT_EQ(coloresAvisados, 0);
    EXPECT_EQ(m.Column(1).Width, 0);
    m.TerminarCarga();
    EXPECT_EQ(anchosAvisados, 1);
    EXPECT_EQ(m.data(m.index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

// Fitting the columns after a load of many rows: the widest value counts
// wherever it lies (also after sorting), a value beyond about 60 characters
// is cut to that, and a column is never narrower than laid out.
TEST(ListaTest, AjusteAlContenidoEnUnaListaLarga) {
    qtApp();
    ListView v;
    v.resize(600, 300);
    ListViewModel& m = v.lista();
    m.AddColumn(QStringLiteral("Codigo"), 600);
    m.AddColumn(QStringLiteral("Texto"), 600);
    m.AddColumn(QStringLiteral("Ancho"), 3000);
    const QString largo = QStringLiteral("Lomo envasado al vacio, corte especial");
    const QString enorme(200, QLatin1Char('m'));
    m.SetSorted(true);
    m.IniciarCarga();
    for (int i = 0; i < 5000; ++i) {
        ListItem it;
        it.Text = QString::number(i);
        it.SubItems << (i == 3717 ? largo : QStringLiteral("corto")) << (i == 42 ? enorme : QStringLiteral("x"));
        m.AddItem(std::move(it));
    }
    m.TerminarCarga();
    const int diseno = v.columnWidth(2);
    v.AjustarAnchosAlContenido();
    const QFontMetrics fm(v.font());
    EXPECT_GE(v.columnWidth(1), fm.horizontalAdvance(largo));
    EXPECT_GE(v.columnWidth(0), fm.horizontalAdvance(QStringLiteral("4999")));
    EXPECT_LE(v.columnWidth(2), qCeil(QFontMetricsF(v.font()).averageCharWidth() * 60.0));
    EXPECT_GE(v.columnWidth(2), diseno);
    int total = 0;
    for (int c = 0; c < 3; ++c) total += v.columnWidth(c);
    EXPECT_GE(v.AnchoNecesario(), total);
    // A new load starts again from the widths as laid out.
    m.ClearItems();
    v.AjustarAnchosAlContenido();
    EXPECT_LT(v.columnWidth(1), fm.horizontalAdvance(largo));
}

// A column fits the value drawn widest, which in a proportional font need
// not be the longest text: a short value of wide letters among many longer,
// narrow ones, in a short list (every cell measured) and in long ones (the
// cells picked by their drawn width), wherever the wide value lies.
struct ValorAncho {
    const char* nombre;
    int filas;
    int fila;  // 0-based row of the wide value
    friend void PrintTo(const ValorAncho& c, std::ostream* os) { *os << c.nombre; }
};

class AjusteAlAnchoDibujado : public ::testing::TestWithParam<ValorAncho> {};

TEST_P(AjusteAlAnchoDibujado, ElValorMasAnchoNoSeCortaAunqueNoSeaElMasLargo) {
    qtApp();
    ListView v;
    v.resize(600, 300);
    ListViewModel& m = v.lista();
    m.AddColumn(QStringLiteral("Codigo"), 600);
    m.AddColumn(QStringLiteral("Texto"), 600);
    const QString ancho = QStringLiteral("MMMMMMMM");
    auto angosto = [](int i) { return QStringLiteral("iiiiiiiiiii%1").arg(i % 100, 3, 10, QLatin1Char('0')); };
    m.IniciarCarga();
    for (int i = 0; i < GetParam().filas; ++i) {
        ListItem it;
        it.Text = QString::number(i);
        it.SubItems << (i == GetParam().fila ? ancho : angosto(i));
        m.AddItem(std::move(it));
    }
    m.TerminarCarga();
    const QFontMetrics fm(v.font());
    ASSERT_LT(ancho.size() + 2, angosto(0).size()) << "the wide value is the shorter text by far";
    ASSERT_GT(fm.horizontalAdvance(ancho), fm.horizontalAdvance(angosto(0)));

    const QModelIndex celda = m.index(GetParam().fila, 1);
    ASSERT_EQ(m.data(celda, Qt::DisplayRole).toString(), ancho);
    v.AjustarAnchosAlContenido();
    EXPECT_GE(v.columnWidth(1), v.sizeHintForIndex(celda).width());
    // A double click on the divider fits the column the same way.
    v.AjustarColumnaAlContenido(1);
    EXPECT_GE(v.columnWidth(1), v.sizeHintForIndex(celda).width());
}

INSTANTIATE_TEST_SUITE_P(Listas, AjusteAlAnchoDibujado,
                         ::testing::Values(ValorAncho{"corta", 50, 17}, ValorAncho{"larga_al_principio", 5000, 0},
                                           ValorAncho{"larga_en_medio", 5000, 2617},
                                           ValorAncho{"larga_al_final", 5000, 4999}),
                         [](const ::testing::TestParamInfo<ValorAncho>& i) { return std::string(i.param.nombre); });

// A narrow column is as wide as its header needs, and follows the header: a
// new caption in the same place, a larger font, the columns laid out again.
TEST(ListaTest, ElAnchoMinimoSigueALaCabecera) {
    qtApp();
    ListView v;
    v.resize(900, 300);
    ListViewModel& m = v.lista();
    auto cabecera = [&](int c) { return v.header()->sectionSizeHint(c); };
    const QString larga = QStringLiteral("Un encabezado bastante largo");
    m.AddColumn(QStringLiteral("A"), 150);
    m.AddColumn(larga, 150);
    m.AddColumn(QStringLiteral("Fecha"), 150, ColumnHeader::Tipo::Fecha);
    EXPECT_EQ(v.columnWidth(1), cabecera(1));
    const int fecha = v.columnWidth(2);
    EXPECT_GT(fecha, cabecera(2));  // a date and time need more than the caption

    m.ClearColumns();
    m.AddColumn(larga, 150);
    m.AddColumn(QStringLiteral("B"), 150);
    EXPECT_EQ(v.columnWidth(0), cabecera(0));
    EXPECT_EQ(v.columnWidth(1), cabecera(1));
    EXPECT_LT(v.columnWidth(1), v.columnWidth(0));

    QFont grande = v.font();
    grande.setPointSizeF(grande.pointSizeF() * 2);
    const int antes = v.columnWidth(0);
    v.setFont(grande);
    EXPECT_EQ(v.columnWidth(0), cabecera(0));
    EXPECT_GT(v.columnWidth(0), antes);
}

}  // namespace
