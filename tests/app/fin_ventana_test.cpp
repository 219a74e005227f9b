// The program itself, started on the demo as a user starts it, its window
// closed as the user closes it (through the window system, as the window
// manager's close arrives): the event loop returns and the program ends
// through the rest of main. It must end with status 0 and leave its
// databases closed (no write-ahead log stays beside them).
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A crash on the way out need not come every time: the program starts and
// is closed a few times, on the same program folder, as a user does.
constexpr int kVeces = 3;

// The write-ahead logs anywhere under `carpeta`.
QStringList registrosAbiertos(const QString& carpeta) {
    QStringList quedan;
    QDirIterator it(carpeta, {QStringLiteral("*-wal")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) quedan << it.next();
    return quedan;
}

TEST(FinDelProgramaReal, CerrarSuVentanaTerminaConCeroYCierraLasBases) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("PLANTA_HOME"), carpeta.path());
    entorno.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(PLANTA_MARCA));
    entorno.insert(QStringLiteral("PLANTA_MARCA_TITULO"), QStringLiteral("Leer archivo"));
    entorno.insert(QStringLiteral("PLANTA_MARCA_CERRAR"), QStringLiteral("1"));
    // In the sanitizer build the preloaded library is loaded before the
    // sanitizer's runtime, which then refuses to start unless told to.
    entorno.insert(QStringLiteral("ASAN_OPTIONS"),
                   entorno.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));

    for (int vez = 1; vez <= kVeces; ++vez) {
        SCOPED_TRACE(vez);
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(PLANTA_EJECUTABLE), {QStringLiteral("--demo")});
        const bool termino = p.waitForFinished(120000);
        if (!termino) {
            p.kill();
            p.waitForFinished();
        }
        const QString salida = QString::fromLocal8Bit(p.readAllStandardOutput());
        const std::string error = p.readAllStandardError().toStdString();
        ASSERT_TRUE(termino) << "the program did not end after its window was closed\n" << error;
        // The window was shown (and painted) before it was closed.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ \\d+ \\d+\\n")).match(salida).hasMatch())
            << salida.toStdString() << error;
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << error;
        EXPECT_EQ(p.exitCode(), 0) << error;
        EXPECT_EQ(registrosAbiertos(carpeta.path()), QStringList{});
    }
}

}  // namespace
