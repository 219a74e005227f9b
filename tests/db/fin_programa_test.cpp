// The program ends with its databases open, whichever way it ends: the
// process ends without a fault, and the engine's closing finishes (the last
// connection on a database writes its write-ahead log into the file and
// takes the log away). The program's own ways close them before the process
// ends (fin_programa_main.cpp).
#include "tests/support/fixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The end of a process holding connections is not the same twice (the
// order of what the system frees varies): each way runs a few times.
constexpr int kVeces = 5;

class FinDelPrograma : public ::testing::TestWithParam<const char*> {};

TEST_P(FinDelPrograma, TerminaBienYCierraLasBases) {
    for (int vez = 1; vez <= kVeces; ++vez) {
        SCOPED_TRACE(vez);
        support::TempDatabase base;
        base.exec(QStringLiteral("CREATE TABLE fin (n INT)"));
        QProcess p;
        p.start(QStringLiteral(PLANTA_FIN_PROGRAMA), {base.folder(), QString::fromLatin1(GetParam())});
        ASSERT_TRUE(p.waitForFinished(-1)) << p.errorString().toStdString();
        const std::string salida = p.readAllStandardError().toStdString();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << salida;
        ASSERT_EQ(p.exitCode(), 0) << salida;
        // Before anything here opens the database (closing it would take the log away too).
        EXPECT_FALSE(QFile::exists(base.file() + QStringLiteral("-wal")));
        EXPECT_EQ(base.scalar(QStringLiteral("SELECT group_concat(n) FROM (SELECT n FROM fin ORDER BY n)")), QStringLiteral("1,2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Formas, FinDelPrograma, ::testing::Values("volver", "exit", "EndProgram", "fin"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
