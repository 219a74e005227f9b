// A fault of a file read by a statement that also uses another database
// (one named by its three-part name, attached by the engine): the error
// names the file whose page could not be read, not the connection's own
// database, even when the statement writes the connection's own.
#include "ado_test_support.h"
#include "tests/support/tabla_danada.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <utility>

using namespace ado;

namespace {

using adotest::raised;

// A disk that can no longer read one file: reads past the first page of the
// named file fail (the files here have pages of 4096 bytes). It sits under the engine's own layer of files, so it is
// put in place as the program starts, before any engine opens a file.
namespace lectura {
std::string gArchivo;  // the file whose reads fail (as the engine names it); empty: none
sqlite3_vfs* gDebajo = nullptr;
sqlite3_io_methods gMetodos{};
int (*gLeer)(sqlite3_file*, void*, int, sqlite3_int64) = nullptr;

int leer(sqlite3_file* f, void* buf, int n, sqlite3_int64 desde) {
    if (desde >= 4096) return SQLITE_IOERR_READ;
    return gLeer(f, buf, n, desde);
}

int abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida) {
    const int rc = gDebajo->xOpen(gDebajo, nombre, f, flags, salida);
    if (rc == SQLITE_OK && nombre && (flags & SQLITE_OPEN_MAIN_DB) && !gArchivo.empty() && gArchivo == nombre &&
        f->pMethods) {
        gMetodos = *f->pMethods;
        gLeer = gMetodos.xRead;
        gMetodos.xRead = leer;
        f->pMethods = &gMetodos;
    }
    return rc;
}

const bool gPuesta = [] {
    gDebajo = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs = *gDebajo;
    vfs.pNext = nullptr;
    vfs.zName = "lectura-que-falla";
    vfs.xOpen = abrir;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}();
}  // namespace lectura

using support::CortarTabla;
using support::DanarTabla;

enum class Dano { PaginaDanada, ArchivoCortado, LecturaFalla };

struct CasoLectura {
    const char* nombre;
    Dano dano;
    const char* base;  // the database at fault: the connection's own (PLANTA) or the other (OTRA)
    const char* sentencia;
};

class FallaAlLeerOtraBase : public ::testing::TestWithParam<CasoLectura> {};

TEST_P(FallaAlLeerOtraBase, NombraElArchivoQueNoSePudoLeer) {
    const CasoLectura& c = GetParam();
    ASSERT_TRUE(lectura::gPuesta);
    adotest::Server server;
    // Rows enough for the table's b-tree to reach past its first page.
    const char* tabla = "PRAGMA journal_mode = WAL; CREATE TABLE T (ID INT, TEXTO VARCHAR(200));"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                        "INSERT INTO T SELECT i, printf('%0200d', i) FROM n;";
    server.execDirect(QStringLiteral("OTRA"), tabla);
    server.execDirect(QStringLiteral("PLANTA"), tabla);
    const bool otra = qstrcmp(c.base, "OTRA") == 0;
    const QString enFalla = server.folder() + (otra ? QStringLiteral("/OTRA.db") : QStringLiteral("/PLANTA.db"));
    const QString sana = server.folder() + (otra ? QStringLiteral("/PLANTA.db") : QStringLiteral("/OTRA.db"));
    switch (c.dano) {
    case Dano::PaginaDanada: ASSERT_NO_FATAL_FAILURE(DanarTabla(enFalla, "T")); break;
    case Dano::ArchivoCortado: break;  // cut below, once the connection has read it
    case Dano::LecturaFalla: lectura::gArchivo = QFileInfo(enFalla).canonicalFilePath().toStdString(); break;
    }
    struct Reponer {
        ~Reponer() { lectura::gArchivo.clear(); }
    } reponer;

    Connection conn;
    conn.Open(server.connectionString(QStringLiteral("PLANTA")));
    if (c.dano == Dano::ArchivoCortado) {
        EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM %1.dbo.T").arg(QLatin1String(c.base))).toInt64(), 400);
        ASSERT_NO_FATAL_FAILURE(CortarTabla(enFalla, "T"));
    }
    const AdoError e = raised([&] { conn.Execute(QString::fromLatin1(c.sentencia)); });
    EXPECT_TRUE(isDatabaseFault(e)) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La base de datos %1 ").arg(enFalla))) << e.Description.toStdString();
    for (const ErrorItem& item : conn.Errors().all())
        EXPECT_FALSE(item.Description.contains(sana)) << item.Description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FallaAlLeerOtraBase,
    ::testing::Values(
        CasoLectura{"ConsultaDePaginaDanada", Dano::PaginaDanada, "OTRA", "SELECT ID FROM OTRA.dbo.T"},
        CasoLectura{"CopiaDePaginaDanada", Dano::PaginaDanada, "OTRA", "INSERT INTO T (ID) SELECT ID FROM OTRA.dbo.T"},
        CasoLectura{"ConsultaDeArchivoCortado", Dano::ArchivoCortado, "OTRA", "SELECT ID FROM OTRA.dbo.T"},
        CasoLectura{"CopiaDeArchivoCortado", Dano::ArchivoCortado, "OTRA", "INSERT INTO T (ID) SELECT ID FROM OTRA.dbo.T"},
        CasoLectura{"ConsultaQueNoSeLee", Dano::LecturaFalla, "OTRA", "SELECT ID FROM OTRA.dbo.T"},
        CasoLectura{"CopiaQueNoSeLee", Dano::LecturaFalla, "OTRA", "INSERT INTO T (ID) SELECT ID FROM OTRA.dbo.T"},
        // The table written is the damaged one: the connection's own file.
        CasoLectura{"CopiaSobrePaginaDanada", Dano::PaginaDanada, "PLANTA", "INSERT INTO T (ID) SELECT ID FROM OTRA.dbo.T"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
