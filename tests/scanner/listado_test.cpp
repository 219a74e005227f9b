#include "scanner/frm_listado_archivos.h"
#include "scanner/listado_carpeta.h"
#include "scanner_fixture.h"

#include <QLineEdit>

namespace {

using ListadoTest = ScannerTest;

void fijarFecha(const QString& ruta, const QDateTime& t) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

TEST_F(ListadoTest, ListaLosCincuentaMasNuevosSinSubcarpetas) {
    const QDateTime base(QDate(2024, 3, 1), QTime(8, 0, 0));
    // Written in an order unrelated to their times.
    for (int i = 0; i < 120; ++i) {
        const int minutos = (i * 37) % 120;
        const QString nombre = QStringLiteral("f%1.%2").arg(minutos, 3, 10, QLatin1Char('0')).arg(i % 2 ? "txt" : "dat");
        escribir(nombre, "R1,x\r\n");
        fijarFecha(QDir(carpeta_).filePath(nombre), base.addSecs(60 * minutos));
    }
    QDir(carpeta_).mkdir(QStringLiteral("subcarpeta"));
    escribir(QStringLiteral(".oculto"), "x");
    fijarFecha(QDir(carpeta_).filePath(QStringLiteral(".oculto")), base.addDays(-1));

    frmListadoArchivos w;
    w.ConfigList();
    w.txtRuta->setText(QDir::toNativeSeparators(carpeta_).replace(QLatin1Char('/'), QLatin1Char('\\')));
    w.CargarArhChatGPT();

    const ListViewModel& l = w.lstArchivos->lista();
    ASSERT_EQ(l.Count(), 50);
    for (int i = 1; i <= 50; ++i) {
        const int minutos = 120 - i;
        EXPECT_TRUE(l.Item(i).Text.startsWith(QStringLiteral("f%1.").arg(minutos, 3, 10, QLatin1Char('0')))) << i;
        EXPECT_EQ(l.Item(i).SubItems.value(0), base.addSecs(60 * minutos).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
}

TEST_F(ListadoTest, FechasIgualesNoSeIntercambianYUnaCarpetaEnBlancoNoListaNada) {
    std::vector<ArchivoCarpeta> a = {{"a", QDateTime(QDate(2024, 1, 1), QTime(1, 0))},
                                     {"b", QDateTime(QDate(2024, 1, 1), QTime(2, 0))},
                                     {"c", QDateTime(QDate(2024, 1, 1), QTime(2, 0))},
                                     {"d", QDateTime(QDate(2024, 1, 1), QTime(3, 0))}};
    OrdenarMasNuevosPrimero(a);
    QStringList orden;
    for (const auto& e : a) orden << e.nombre;
    // Equal times are never exchanged with each other, but the exchanges
    // with a later time move them around: b and c end up reversed.
    EXPECT_EQ(orden, (QStringList{"d", "c", "b", "a"}));

    escribir(QStringLiteral("x.txt"), "R1,x\r\n");
    frmListadoArchivos w;
    w.ConfigList();
    w.txtRuta->setText(QStringLiteral("   "));
    w.CargarArhChatGPT();
    EXPECT_EQ(w.lstArchivos->lista().Count(), 0);
    EXPECT_TRUE(op_.boxes.empty());
}

}  // namespace
