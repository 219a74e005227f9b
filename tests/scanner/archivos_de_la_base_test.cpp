// The program's data folder typed as the scanner folder: the list shows the
// database files with the rest, and a click on one of them must not read it.
// Closing a descriptor of the file would let go of every lock the program's
// connections hold on it; another program closing its own connection would
// then take the write-ahead log away, and the rows the program writes next
// would never reach the database.
#include "scanner/frm_listado_archivos.h"
#include "scanner_fixture.h"
#include "tests/platform/ado/otro_programa.h"

#include <QFileInfo>
#include <QLabel>

namespace {

class ArchivosDeLaBaseTest : public ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        configurarCarpeta(db_->folder());
        w_.inicioSistema = [] {};
    }
    int filaDeArchivo(const QString& nombre) const {
        const ListViewModel& l = w_.lstArchivos->lista();
        for (int i = 1; i <= l.Count(); ++i)
            if (l.Item(i).Text == nombre) return i;
        return 0;
    }

    frmListadoArchivos w_;
};

TEST_F(ArchivosDeLaBaseTest, UnClicNoLosLeeYLaBaseConservaSusBloqueos) {
    ado::Connection& a = gDB().gCnn;
    a.Execute(QStringLiteral("CREATE TABLE T_BLOQUEOS (ID INT)"));
    a.Execute(QStringLiteral("INSERT INTO T_BLOQUEOS (ID) VALUES (1)"));
    w_.Form_Load();

    const QString archivo = db_->file();
    const QString nombre = QFileInfo(archivo).fileName();
    const QStringList archivosDeLaBase{nombre, nombre + QStringLiteral("-wal"), nombre + QStringLiteral("-shm")};
    for (const QString& n : archivosDeLaBase) {
        SCOPED_TRACE(n.toStdString());
        ASSERT_NE(filaDeArchivo(n), 0);
        op_.boxes.clear();
        w_.lstArchivos->SelectRow(filaDeArchivo(n));
        w_.lstArchivos_Click();
        EXPECT_EQ(w_.lblTot->text(), QStringLiteral("Total: 0"));
        EXPECT_EQ(w_.lstListado->lista().Count(), 0);
        // One box says why nothing was read.
        EXPECT_EQ(op_.boxes.size(), 1u);
        for (const auto& caja : op_.boxes) {
            EXPECT_TRUE(caja.prompt.contains(n));
            EXPECT_TRUE(caja.prompt.contains(QStringLiteral("base de datos")));
        }
    }

    // Another program reads and closes the database; the program's
    // connection still holds it, so its write-ahead log stays.
    EXPECT_EQ(adotest::otroPrograma(archivo, "SELECT COUNT(*) FROM T_BLOQUEOS"), "1");
    EXPECT_TRUE(QFileInfo::exists(archivo + QStringLiteral("-wal")));
    a.Execute(QStringLiteral("INSERT INTO T_BLOQUEOS (ID) VALUES (2)"));
    EXPECT_EQ(adotest::otroPrograma(archivo, "SELECT COUNT(*) FROM T_BLOQUEOS"), "2");
    EXPECT_TRUE(QFileInfo::exists(archivo + QStringLiteral("-wal")));
}

}  // namespace
