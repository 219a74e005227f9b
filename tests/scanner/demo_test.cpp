// The demo installation's scanner files in the result list, as a new user
// first sees them: values in the session's regional form, and every value
// whole in its column.
#include "platform/runtime/locale.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner_fixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

namespace {

class DemoTest : public ScannerTest {
protected:
    DemoTest() { conDemo_ = true; }

    // The window shown, with the demo's file loaded.
    void cargar(const QString& archivo) {
        w_.ConfigList();
        w_.txtRuta->setText(carpeta_);
        w_.show();
        w_.CargarDatos(archivo);
    }
    // The row of the record with this "Orden Faena".
    int fila(const QString& id) const {
        const ListViewModel& l = w_.lstListado->lista();
        for (int i = 1; i <= l.Count(); ++i)
            if (l.Item(i).columna(4) == id) return i;
        return 0;
    }

    frmListadoArchivos w_;
};

struct Regional {
    const char* nombre;
    QChar decimal, miles;
    const char* kgi;  // the quarter of record 2001 (55.25 kg in the database)
};

class DemoRegionalTest : public DemoTest, public ::testing::WithParamInterface<Regional> {};

TEST_P(DemoRegionalTest, LosKilosSeMuestranConElSeparadorDeLaSesion) {
    rt::Locale l;
    l.decimalSeparator = GetParam().decimal;
    l.thousandsSeparator = GetParam().miles;
    rt::ScopedLocale guard(l);
    cargar(QStringLiteral("LECTURA_20250312_02.txt"));
    const ListViewModel& lista = w_.lstListado->lista();
    const int f = fila(QStringLiteral("2001"));
    ASSERT_GT(f, 0);
    EXPECT_EQ(lista.Item(f).columna(7), QString::fromLatin1(GetParam().kgi));
    // Whole numbers keep no separator; the delivery note keeps its zeros.
    EXPECT_EQ(lista.Item(f).columna(1), QStringLiteral("101"));
    EXPECT_EQ(lista.Item(f).columna(13), QStringLiteral("000100000020R"));
    EXPECT_EQ(lista.Item(fila(QStringLiteral("3001"))).columna(7), GetParam().decimal == QLatin1Char(',')
                                                                        ? QStringLiteral("12,4")
                                                                        : QStringLiteral("12.4"));
}

INSTANTIATE_TEST_SUITE_P(Sesiones, DemoRegionalTest,
                         ::testing::Values(Regional{"ComaDecimal", QLatin1Char(','), QLatin1Char('.'), "55,25"},
                                           Regional{"PuntoDecimal", QLatin1Char('.'), QLatin1Char(','), "55.25"}),
                         [](const ::testing::TestParamInfo<Regional>& i) { return std::string(i.param.nombre); });

// After a load every value shows whole: the delivery-note number and the
// category with its description (up to about 60 characters) fit their
// columns, which are never narrower than laid out.
TEST_F(DemoTest, CadaRemitoYCategoriaCabeEnSuColumna) {
    for (const QString& archivo : {QStringLiteral("LECTURA_20250312_01.txt"), QStringLiteral("LECTURA_20250312_02.txt")}) {
        cargar(archivo);
        ListView* v = w_.lstListado;
        const ListViewModel& l = v->lista();
        ASSERT_GT(l.Count(), 0);
        const QFontMetrics fm(v->font());
        const int margen = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
        for (int c : {8, 13}) {
            ASSERT_FALSE(v->isColumnHidden(c - 1));
            EXPECT_GE(v->columnWidth(c - 1), twipsAPixeles(l.Column(c).Width));
            for (int i = 1; i <= l.Count(); ++i)
                EXPECT_LE(fm.horizontalAdvance(l.Item(i).columna(c)) + margen, v->columnWidth(c - 1))
                    << archivo.toStdString() << ": " << l.Item(i).columna(c).toStdString();
        }
    }
}

// A double click on a header divider fits that column to its values again.
TEST_F(DemoTest, DobleClicEnElDivisorAjustaLaColumna) {
    cargar(QStringLiteral("LECTURA_20250312_02.txt"));
    ListView* v = w_.lstListado;
    QHeaderView* h = v->header();
    const int categoria = 7;  // 0-based
    const int ajustado = v->columnWidth(categoria);
    h->resizeSection(categoria, 20);
    ASSERT_EQ(v->columnWidth(categoria), 20);
    const int x = h->sectionViewportPosition(categoria) + h->sectionSize(categoria) - 1;
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    EXPECT_EQ(v->columnWidth(categoria), ajustado);
}

}  // namespace
