#include "scanner/list_view.h"

#include <gtest/gtest.h>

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

}  // namespace
