#include "frame/error_dialog.h"

#include "db/falla_base.h"
#include "frame_fixture.h"
#include "platform/runtime/ansi.h"
#include "platform/suite/datos_equipo.h"
#include "tests/support/falla_base.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

using frametest::ScopedEnv;

class ErrorDialogTest : public ::testing::Test {
protected:
    ErrorDialogTest() { op.fixedNow = QDateTime(QDate(2026, 12, 14), QTime(19, 42, 5)); }

    QByteArray log() const {
        QFile f(dir.filePath(QStringLiteral("QSERR.LOG")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    ScopedEnv temp{"TEMP", "x"};
    ScopedEnv tmpVar{"TMP", dir.path().toUtf8()};
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped{op};
};

TEST_F(ErrorDialogTest, ShowsTheErrorAndLogsTheAnswerOnOneLine) {
    op.boxAnswers = {ui::vbRetry};
    const rt::RuntimeError err(-2147217900, QStringLiteral("  Falta la tabla  "), QStringLiteral("Proveedor"));
    EXPECT_EQ(MostrarErrorOperador(err, std::nullopt, QStringLiteral("Cfg")), ui::vbRetry);

    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Falta la tabla"));
    EXPECT_EQ(op.boxes[0].style, 18);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Proveedor - Cfg Aviso al operador!!! - 2 "));
    EXPECT_EQ(log(), rt::EncodeAnsi(QStringLiteral("12-14-2026 19:42:05 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente "
                                                   "Error (-2147217900) Falta la tabla Respondió : Reintentar\r\n")));
}

TEST_F(ErrorDialogTest, RoutineNameAndLineBreaksInTheLog) {
    op.boxAnswers = {ui::vbIgnore, ui::vbAbort};
    // No routine name: nothing between the two words of the line.
    MostrarErrorOperador(rt::RuntimeError(5, QStringLiteral("uno\r\ndos\nfin"), QStringLiteral("S")));
    // Trailing blanks of the name stay in the title only.
    MostrarErrorOperador(rt::RuntimeError(7, QStringLiteral("x"), QString()), std::nullopt, QStringLiteral("Rut  "));

    EXPECT_EQ(op.boxes[0].title, QStringLiteral("S Aviso al operador!!! - 2 "));
    EXPECT_EQ(op.boxes[0].prompt, QStringLiteral("Ha ocurrido el Siguiente Error (5) uno\r\ndos\nfin"));
    EXPECT_EQ(op.boxes[1].title, QStringLiteral(" - Rut   Aviso al operador!!! - 2 "));
    EXPECT_EQ(log(), rt::EncodeAnsi(QStringLiteral(
                         "12-14-2026 19:42:05 Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) uno dos fin "
                         "Respondió : Ignorar\r\n"
                         "12-14-2026 19:42:05 Rutina: - Rut Mensaje Ha ocurrido el Siguiente Error (7) x "
                         "Respondió : Abortar\r\n")));
}

TEST_F(ErrorDialogTest, ErrorZeroShowsNothingAndCreatesAnEmptyLog) {
    EXPECT_EQ(MostrarErrorOperador(rt::RuntimeError(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(op.boxes.empty());
    EXPECT_EQ(log(), QByteArray());
}

TEST_F(ErrorDialogTest, GivenButtonSetAndAnAnswerOutsideTheTable) {
    op.boxAnswers = {ui::vbOK};
    EXPECT_EQ(MostrarErrorOperador(rt::RuntimeError(9, QStringLiteral("d")), 16, QStringLiteral("R")), ui::vbOK);
    EXPECT_EQ(op.boxes[0].style, 16);
    EXPECT_TRUE(log().endsWith(rt::EncodeAnsi(QStringLiteral(" - R Mensaje Ha ocurrido el Siguiente Error (9) d Respondió : \r\n"))));
}

TEST_F(ErrorDialogTest, UnwritableLogFolderStillAsks) {
    ScopedEnv malo("TMP", "/nonexistent/planta/logs");
    op.boxAnswers = {ui::vbIgnore};
    EXPECT_EQ(MostrarErrorOperador(rt::RuntimeError(3, QStringLiteral("d")), std::nullopt, QStringLiteral("R")),
              ui::vbIgnore);
}

// A fault of the database on a connection other than the main one, with
// both inside a transaction, handled by a caller that passes the main
// database object: the failing connection's transaction is rolled back, the
// main one's goes on and commits its row, and the box names the database that
// failed.
using Manejo = void (*)(const rt::RuntimeError&);
class FallaEnOtraConexion : public frametest::DatabaseTest, public ::testing::WithParamInterface<Manejo> {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        op.defaultBoxAnswer = ui::vbOK;
    }
    void TearDown() override {
        db::TerminarAccion();
        DatabaseTest::TearDown();
    }
};

TEST_P(FallaEnOtraConexion, SeDeshaceLaTransaccionDeLaConexionQueFallo) {
    using support::TempDatabase;
    for (TempDatabase::Db d : {TempDatabase::Db::Main, TempDatabase::Db::Stats})
        tmp.exec(QStringLiteral("CREATE TABLE PRUEBA_FALLA (ID INT, DATO TEXT)"), d);
    ado::Connection& principal = gDB().gCnn;
    ado::Connection& otra = gDBEstadisticas().gCnn;
    principal.BeginTrans();
    principal.Execute(QStringLiteral("INSERT INTO PRUEBA_FALLA (ID) VALUES (1)"));
    otra.BeginTrans();
    otra.Execute(QStringLiteral("INSERT INTO PRUEBA_FALLA (ID) VALUES (1)"));
    {
        // More than the engine keeps in memory: the transaction's pages go to
        // the disk, which refuses them.
        support::FallaDeBase falla(support::FallaArchivo::ErrorDeEscritura, tmp.file(TempDatabase::Db::Stats));
        ado::AdoError error;
        try {
            otra.Execute(QStringLiteral("INSERT INTO PRUEBA_FALLA (ID, DATO) VALUES (2, REPLICATE('x', 4000000))"));
        } catch (const ado::AdoError& e) {
            error = e;
        }
        ASSERT_TRUE(ado::isDatabaseFault(error)) << error.Description.toStdString();
        GetParam()(error);
    }
    EXPECT_EQ(otra.transactionDepth(), 0);
    ASSERT_EQ(principal.transactionDepth(), 1);
    principal.CommitTrans();
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_FALLA")), QStringLiteral("1"));
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_FALLA"), TempDatabase::Db::Stats), QStringLiteral("0"));
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].title, QStringLiteral("Falla de la base de datos"));
    EXPECT_TRUE(op.boxes[0].prompt.startsWith(QStringLiteral("No se puede trabajar con la base de datos ") + tmp.statsDatabase() +
                                              QLatin1Char(' ')))
        << op.boxes[0].prompt.toStdString();
}

// The error dialog and the database class's own box.
void PorElDialogo(const rt::RuntimeError& e) { MostrarErrorOperador(e, std::nullopt, QStringLiteral("Prueba")); }
void PorLaClase(const rt::RuntimeError& e) { gDB().TratamientoErrores(e); }

INSTANTIATE_TEST_SUITE_P(Manejos, FallaEnOtraConexion, ::testing::Values(&PorElDialogo, &PorLaClase),
                         [](const auto& info) { return std::string(info.index == 0 ? "Dialogo" : "Clase"); });

// A fault raised by a connection that is gone by the time it is handled:
// its transaction went with it, and the main connection's transaction is
// nobody's to roll back; it goes on and commits its row.
TEST_P(FallaEnOtraConexion, DeUnaConexionQueYaNoEstaNoDeshaceLaDeOtra) {
    using support::TempDatabase;
    for (TempDatabase::Db d : {TempDatabase::Db::Main, TempDatabase::Db::Stats})
        tmp.exec(QStringLiteral("CREATE TABLE PRUEBA_FALLA (ID INT, DATO TEXT)"), d);
    ado::Connection& principal = gDB().gCnn;
    principal.BeginTrans();
    principal.Execute(QStringLiteral("INSERT INTO PRUEBA_FALLA (ID) VALUES (1)"));
    ado::AdoError error;
    {
        auto propia = std::make_unique<ado::Connection>();
        propia->Open(tmp.connectionString());
        propia->setDefaultDatabase(tmp.statsDatabase());
        propia->BeginTrans();
        support::FallaDeBase falla(support::FallaArchivo::ErrorDeEscritura, tmp.file(TempDatabase::Db::Stats));
        try {
            propia->Execute(QStringLiteral("INSERT INTO PRUEBA_FALLA (ID, DATO) VALUES (2, REPLICATE('x', 4000000))"));
        } catch (const ado::AdoError& e) {
            error = e;
        }
    }
    ASSERT_TRUE(ado::isDatabaseFault(error)) << error.Description.toStdString();
    GetParam()(error);
    ASSERT_EQ(principal.transactionDepth(), 1);
    principal.CommitTrans();
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_FALLA")), QStringLiteral("1"));
    EXPECT_EQ(tmp.scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_FALLA"), TempDatabase::Db::Stats), QStringLiteral("0"));
    EXPECT_EQ(op.boxes.size(), 1u);
}

struct WordCase {
    int answer;
    const char* word;
};
class AnswerWordTest : public ::testing::TestWithParam<WordCase> {};
TEST_P(AnswerWordTest, WordOfEachAnswer) {
    EXPECT_EQ(errlog::PalabraRespuesta(GetParam().answer), QString::fromUtf8(GetParam().word));
}
INSTANTIATE_TEST_SUITE_P(Answers, AnswerWordTest,
                         ::testing::Values(WordCase{4, "Reintentar"}, WordCase{5, "Ignorar"}, WordCase{3, "Abortar"},
                                           WordCase{2, "Cancelar"}, WordCase{6, "Sí"}, WordCase{7, "No"},
                                           WordCase{1, ""}, WordCase{0, ""}));

struct FolderCase {
    const char* temp;
    const char* tmp;
    bool fromTmp;  // else the workstation's temporary folder
};
class LogFolderTest : public ::testing::TestWithParam<FolderCase> {};
TEST_P(LogFolderTest, FolderOfTheLog) {
    ScopedEnv a("TEMP", GetParam().temp);
    ScopedEnv b("TMP", GetParam().tmp);
    const QString ruta = QDir::fromNativeSeparators(errlog::RutaLogErrores()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString carpeta = GetParam().fromTmp ? QString::fromUtf8(GetParam().tmp).trimmed() : suite::gDatosEquipo().CarpetaTemporal();
    carpeta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    EXPECT_EQ(ruta, carpeta + QStringLiteral("QSERR.LOG"));
}
INSTANTIATE_TEST_SUITE_P(Env, LogFolderTest,
                         ::testing::Values(FolderCase{"/t1", "/t2", true},         // TEMP only tested, TMP used
                                           FolderCase{"/t1", " /t2 ", true},       // blanks trimmed
                                           FolderCase{"/t1", "", false},           // TMP empty
                                           FolderCase{"", "/t2", false},           // TEMP empty
                                           FolderCase{"/t1", "   ", false}));      // TMP blank

}  // namespace
