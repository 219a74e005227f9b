// Faults of the embedded engine's database file: found when the connection
// opens, and told in Spanish naming the file; a conflict inside one
// connection that is not a lock time-out.
#include "ado_test_support.h"
#include "tests/support/falla_base.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

using namespace ado;
using support::FallaArchivo;

namespace {

using adotest::raised;

struct CasoApertura {
    FallaArchivo falla;
    long nativo;
    const char* causa;  // words of the cause in the description
};

class FallaAlAbrir : public ::testing::TestWithParam<CasoApertura> {};

// Root writes through permission bits, so each read-only case runs as an
// unprivileged user; the write error comes from a file-size limit.
TEST_P(FallaAlAbrir, LaConexionNoAbreYNombraElArchivo) {
    const CasoApertura& c = GetParam();
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("PLANTA"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (ID INT)"));
    conn.Close();
    const QString archivo = server.folder() + QStringLiteral("/PLANTA.db");
    AdoError e;
    {
        support::FallaDeBase falla(c.falla, archivo);
        e = raised([&] { conn.Open(server.connectionString(QStringLiteral("PLANTA"))); });
    }
    EXPECT_EQ(conn.State(), adStateClosed);
    EXPECT_EQ(e.NativeError, c.nativo) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La base de datos ")) ||
                e.Description.startsWith(QStringLiteral("No existe la base de datos ")))
        << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QStringLiteral("PLANTA"))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.causa))) << e.Description.toStdString();
    ASSERT_EQ(conn.Errors().Count(), 1);
    // Put back, the same database opens.
    conn.Open(server.connectionString(QStringLiteral("PLANTA")));
    EXPECT_EQ(conn.State(), adStateOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, FallaAlAbrir,
    ::testing::Values(CasoApertura{FallaArchivo::ArchivoSoloLectura, nativeReadOnly, "el archivo es de solo lectura"},
                      CasoApertura{FallaArchivo::CarpetaSoloLectura, nativeReadOnly, "no se pueden crear archivos"},
                      CasoApertura{FallaArchivo::ArchivoAusente, 4060, "falta el archivo"},
                      CasoApertura{FallaArchivo::ErrorDeEscritura, nativeDiskFull, "el archivo supera el tamaño máximo permitido"},
                      CasoApertura{FallaArchivo::NingunaEscritura, nativeDiskFull, "el archivo supera el tamaño máximo permitido"}),
    [](const auto& info) { return std::string(support::NombreFalla(info.param.falla)); });

struct CasoOtraBase {
    const char* nombre;
    FallaArchivo falla;
    long nativo;
    const char* causa;
    bool leidaAntes;  // attached (read) before the fault
};

class FallaDeOtraBase : public ::testing::TestWithParam<CasoOtraBase> {};

// A write to another database through the same connection fails on that
// database's file: the fault names that file, not the connection's own.
TEST_P(FallaDeOtraBase, NombraElArchivoDeEsaBase) {
    const CasoOtraBase& c = GetParam();
    adotest::Server server;
    server.execDirect(QStringLiteral("OTRA"), "PRAGMA journal_mode = WAL; CREATE TABLE T (ID INT)");
    Connection conn;
    server.open(conn, QStringLiteral("PLANTA"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (ID INT)"));
    if (c.leidaAntes) {
        EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM OTRA.dbo.T")).toInt64(), 0);
    }
    const QString otra = server.folder() + QStringLiteral("/OTRA.db");
    AdoError e;
    {
        support::FallaDeBase falla(c.falla, otra);
        e = raised([&] { conn.Execute(QStringLiteral("INSERT INTO OTRA.dbo.T (ID) VALUES (1)")); });
    }
    EXPECT_EQ(e.NativeError, c.nativo) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La base de datos %1 ").arg(otra))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.causa))) << e.Description.toStdString();
    EXPECT_FALSE(e.Description.contains(QStringLiteral("PLANTA"))) << e.Description.toStdString();
    // The connection's own database is still written.
    adotest::exec(conn, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, FallaDeOtraBase,
    ::testing::Values(
        CasoOtraBase{"ArchivoSoloLectura", FallaArchivo::ArchivoSoloLectura, nativeReadOnly, "el archivo es de solo lectura", false},
        CasoOtraBase{"ErrorDeEscritura", FallaArchivo::ErrorDeEscritura, nativeDiskFull,
                     "el archivo supera el tamaño máximo permitido", true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A file system of its own, small (tmpfs; mounting one needs the
// administrator the tests run as), for a disk that fills up.
class DiscoPequeno {
public:
    DiscoPequeno() {
        EXPECT_TRUE(dir_.isValid());
        montado_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~DiscoPequeno() {
        if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    QString carpeta() const { return dir_.path(); }
    QString conexion() const {
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:%1;Database =PLANTA;UId=sa;Pwd=secret;").arg(carpeta());
    }
    // Fills the disk with a file of its own, then leaves `libres` bytes free.
    void llenar(off_t libres) const {
        const QByteArray ruta = QFile::encodeName(carpeta() + QStringLiteral("/relleno"));
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> bloque(4096, 'x');
        off_t escrito = 0;
        for (ssize_t n; (n = ::write(fd, bloque.data(), bloque.size())) > 0;) escrito += n;
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(::ftruncate(fd, std::max<off_t>(0, escrito - libres)), 0);
        ::close(fd);
    }

private:
    QTemporaryDir dir_;
    bool montado_ = false;
};

struct CasoDiscoLleno {
    const char* nombre;
    off_t libres;     // bytes left free
    bool alConectar;  // filled before the connection opens, else while it works
};

class DiscoLleno : public ::testing::TestWithParam<CasoDiscoLleno> {};

// A full disk says so, naming the file, whether the connection finds it
// when it opens (no room for the write-ahead index, or none at all) or a
// write does.
TEST_P(DiscoLleno, DiceQueElDiscoEstaLleno) {
    const CasoDiscoLleno& c = GetParam();
    DiscoPequeno disco;
    if (!disco.montado()) GTEST_SKIP() << "no file system can be mounted here";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(disco.carpeta() + QStringLiteral("/PLANTA.db")).constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Connection conn;
    conn.Open(disco.conexion());
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (ID INT, TEXTO VARCHAR(8000))"));
    if (c.alConectar) conn.Close();
    disco.llenar(c.libres);
    AdoError e = raised([&] {
        if (c.alConectar) conn.Open(disco.conexion());
        else
            for (int i = 0; i < 1000; ++i)
                conn.Execute(QStringLiteral("INSERT INTO T (ID, TEXTO) VALUES (%1, '%2')").arg(i).arg(QString(4000, QLatin1Char('x'))));
    });
    EXPECT_EQ(e.NativeError, nativeDiskFull) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.startsWith(QStringLiteral("La base de datos %1/PLANTA.db no se puede escribir: el disco está lleno")
                                             .arg(disco.carpeta())))
        << e.Description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Espacios, DiscoLleno,
                         ::testing::Values(CasoDiscoLleno{"AlConectarSinEspacio", 0, true},
                                           CasoDiscoLleno{"AlConectarSinLugarParaElIndice", 8192, true},
                                           CasoDiscoLleno{"Trabajando", 0, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A checkpoint asked for inside the connection's own transaction conflicts
// with that transaction: it fails at once, is no lock time-out, and leaves
// the transaction to the caller, whose row is kept.
TEST(ConflictoEnLaConexion, NoEsTiempoAgotadoYLaTransaccionSigue) {
    adotest::Server server;
    Connection conn;
    server.open(conn, QStringLiteral("Main"));
    adotest::exec(conn, QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY)"));
    conn.BeginTrans();
    adotest::exec(conn, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    const AdoError e = raised([&] { conn.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); });
    EXPECT_NE(e.NativeError, nativeLockTimeout) << e.Description.toStdString();
    EXPECT_NE(e.SQLState, QStringLiteral("HYT00"));
    EXPECT_FALSE(isDatabaseFault(e));
    EXPECT_EQ(conn.transactionDepth(), 1);
    conn.CommitTrans();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 1);
}

}  // namespace
