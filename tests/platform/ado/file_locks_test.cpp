// The locks a connection holds on its database file stay while another
// connection of the same program opens and closes that file: closing any
// descriptor of a file lets go of every lock the process holds on it, and
// another program would then take the write-ahead files from under the
// first connection (whose next rows nobody else would ever see).
#include "ado_test_support.h"
#include "otro_programa.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>

using namespace ado;
using adotest::otroPrograma;

namespace {

enum class Via { AbreYCierra, Use, ArchivoLocal };

struct Caso {
    const char* nombre;
    Via via;
};

class SegundaConexion : public ::testing::TestWithParam<Caso> {};

TEST_P(SegundaConexion, NoSueltaLosBloqueosDeLaPrimera) {
    adotest::Server server;
    const QString archivo = server.folder() + QStringLiteral("/PLANTA.db");
    Connection a;
    server.open(a, QStringLiteral("PLANTA"));
    adotest::exec(a, QStringLiteral("CREATE TABLE T (ID INT)"));
    adotest::exec(a, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    {
        // The login's registration check, a USE from another database, the
        // local file provider: each opens and closes PLANTA while a holds it.
        Connection b;
        switch (GetParam().via) {
        case Via::AbreYCierra: server.open(b, QStringLiteral("PLANTA"), false); break;
        case Via::Use:
            server.open(b, QStringLiteral("OTRA"));
            adotest::exec(b, QStringLiteral("USE PLANTA"));
            break;
        case Via::ArchivoLocal: b.Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(archivo)); break;
        }
        EXPECT_EQ(adotest::scalar(b, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 1);
        b.Close();
    }
    // Another program reads and closes: a still holds the file, whose
    // write-ahead files stay.
    EXPECT_EQ(otroPrograma(archivo, "SELECT COUNT(*) FROM T"), "1");
    EXPECT_TRUE(QFileInfo::exists(archivo + QStringLiteral("-wal")));
    adotest::exec(a, QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    EXPECT_EQ(adotest::scalar(a, QStringLiteral("SELECT COUNT(*) FROM T")).toInt64(), 2);
    EXPECT_EQ(otroPrograma(archivo, "SELECT COUNT(*) FROM T"), "2");
    a.Close();
    EXPECT_EQ(otroPrograma(archivo, "SELECT COUNT(*) FROM T"), "2");
}

INSTANTIATE_TEST_SUITE_P(Vias, SegundaConexion,
                         ::testing::Values(Caso{"AbreYCierra", Via::AbreYCierra}, Caso{"Use", Via::Use},
                                           Caso{"ArchivoLocal", Via::ArchivoLocal}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
