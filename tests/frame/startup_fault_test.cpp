// A database file that cannot be used: the start-up ends after one message
// naming the file, as a failed login does; a write the disk refuses during
// work ends the operator's action after one message naming the file, with
// nothing written.
#include "frame/config.h"
#include "tests/frame/startup_fixture.h"
#include "tests/support/falla_base.h"

#include <QFile>

namespace startuptest {
namespace {

using support::FallaArchivo;

class FallaAlIniciar : public StartupTest, public ::testing::WithParamInterface<FallaArchivo> {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The program folder is used as an unprivileged user may use it.
        QFile::setPermissions(programa.path(), QFileDevice::Permissions(0x7777));
    }
    void iniciar() {
        QString cadena;
        InicioSistema(false, linea(), cadena, 3);
    }
};

// Each fault gives the one box of a failed login (a missing database is one
// of them), naming the database file; the program ends.
TEST_P(FallaAlIniciar, UnSoloAvisoQueNombraElArchivo) {
    {
        support::FallaDeBase falla(GetParam(), tmp->file());
        EXPECT_THROW(iniciar(), ui::ProgramEnded);
    }
    EXPECT_FALSE(gDB().gOpenFlag);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_TRUE(op.boxes[0].prompt.contains(tmp->file())) << op.boxes[0].prompt.toStdString();
    EXPECT_FALSE(op.boxes[0].prompt.contains(QStringLiteral("network"))) << op.boxes[0].prompt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Archivos, FallaAlIniciar,
                         ::testing::Values(FallaArchivo::ArchivoSoloLectura, FallaArchivo::CarpetaSoloLectura,
                                           FallaArchivo::ArchivoAusente, FallaArchivo::ErrorDeEscritura),
                         [](const auto& info) { return std::string(support::NombreFalla(info.param)); });

// During work the disk refuses a configuration write: one message names the
// file, the statements after it in the same action run without a box, and
// the row is not written. Back in the event loop, the next action works.
TEST_F(FallaAlIniciar, UnaEscrituraRechazadaTerminaLaAccionConUnAviso) {
    iniciar();
    ASSERT_TRUE(gDB().gOpenFlag);
    op.boxes.clear();
    {
        support::FallaDeBase falla(FallaArchivo::ErrorDeEscritura, tmp->file());
        GrabaDfg(QStringLiteral("FALLAPRUEBA"), rt::Variant(QStringLiteral("1")));
        Cfg(QStringLiteral("FALLAPRUEBA"));
        GrabaDfg(QStringLiteral("FALLAPRUEBA2"), rt::Variant(QStringLiteral("2")));
    }
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Falla de la base de datos"));
    EXPECT_TRUE(op.boxes[0].prompt.contains(tmp->file())) << op.boxes[0].prompt.toStdString();
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);

    support::VolverAlBucleDeEventos();
    EXPECT_EQ(Cfg(QStringLiteral("FALLAPRUEBA")), QStringLiteral(" "));  // no row
    GrabaDfg(QStringLiteral("FALLAPRUEBA"), rt::Variant(QStringLiteral("1")));
    EXPECT_EQ(Cfg(QStringLiteral("FALLAPRUEBA")), QStringLiteral("1"));
    EXPECT_EQ(op.boxes.size(), 1u);
}

}  // namespace
}  // namespace startuptest
