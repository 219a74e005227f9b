// The demo installation's scanner files in the result list, as a new user
// first sees them: values in the session's regional form, and every value
// whole in its column.
#include "platform/runtime/locale.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner_fixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>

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

}  // namespace
