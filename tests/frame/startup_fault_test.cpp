// A database file that cannot be used, found when it opens or when start-up
// first reads a damaged page: the start-up ends after one message naming the
// file, as a failed login does; a write the disk refuses during work ends the
// operator's action after one message naming the file, with nothing written.
#include "db/falla_base.h"
#include "frame/audit.h"
#include "frame/config.h"
#include "tests/frame/startup_fixture.h"
#include "tests/support/falla_base.h"
#include "tests/support/tabla_danada.h"

#include <QFile>

namespace startuptest {
namespace {

using support::DanarTabla;
using support::FallaArchivo;

QByteArray Contenido(const QString& archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class InicioConFalla : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The program folder is used as an unprivileged user may use it.
        QFile::setPermissions(programa.path(), QFileDevice::Permissions(0x7777));
    }
    void TearDown() override {
        db::TerminarAccion();  // a start that a fault ended never waited in an event loop
        StartupTest::TearDown();
    }
    void iniciar() {
        QString cadena;
        InicioSistema(false, linea(), cadena, 3);
    }
};

class FallaAlIniciar : public InicioConFalla, public ::testing::WithParamInterface<FallaArchivo> {};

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

// A damaged page of a table start-up reads (the users for the login, the
// configuration for the session settings, the access log it writes to): the
// one box names the file, no other box follows, the start ends as a failed
// login does, and nothing is written over the damaged file.
class BaseDanadaAlIniciar : public InicioConFalla, public ::testing::WithParamInterface<const char*> {};

TEST_P(BaseDanadaAlIniciar, UnSoloAvisoYElInicioTermina) {
    {
        // The file as the program leaves it once it has used it.
        ado::Connection usada;
        usada.Open(tmp->connectionString());
    }
    ASSERT_NO_FATAL_FAILURE(DanarTabla(tmp->file(), GetParam()));
    const QByteArray antes = Contenido(tmp->file());
    try {
        iniciar();
        ADD_FAILURE() << "the start went on";
    } catch (const ui::ProgramEnded& fin) {
        EXPECT_NE(fin.code, 0);
    }
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Falla de la base de datos"));
    EXPECT_TRUE(op.boxes[0].prompt.contains(tmp->file())) << op.boxes[0].prompt.toStdString();
    CerrarBase(gDB());
    CerrarBase(gDBEstadisticas());
    EXPECT_TRUE(Contenido(tmp->file()) == antes);
}

INSTANTIATE_TEST_SUITE_P(Tablas, BaseDanadaAlIniciar, ::testing::Values("TA_USUARIOS", "TA_CONFIGURACION", "Control_Acceso"),
                         [](const auto& info) { return std::string(info.param); });

// After the login, the disk refuses the access-log write (its commit) while
// reads still work: one box names the file, and the start ends as a failed
// login does instead of going on to a window whose set-up cannot be trusted.
TEST_F(FallaAlIniciar, UnaEscrituraRechazadaAlIniciarTerminaElInicio) {
    std::unique_ptr<support::FallaDeBase> falla;
    audit_detail::gDespuesDelEnvio = [&] {
        if (!falla) falla = std::make_unique<support::FallaDeBase>(FallaArchivo::ErrorDeEscritura, tmp->file());
    };
    bool termino = false;
    try {
        iniciar();
    } catch (const ui::ProgramEnded& fin) {
        termino = true;
        EXPECT_NE(fin.code, 0);
    }
    audit_detail::gDespuesDelEnvio = nullptr;
    falla.reset();
    EXPECT_TRUE(termino) << "the start went on";
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Falla de la base de datos"));
    EXPECT_TRUE(op.boxes[0].prompt.contains(tmp->file())) << op.boxes[0].prompt.toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), 0);
}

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
