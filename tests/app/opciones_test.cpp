// The program's own options and what it does without a display: run as a
// user types them, with no graphical session in the environment.
#include "app/opciones.h"
#include "tests/support/qt_app.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Opciones, AccionDeLosArgumentos) {
    const std::pair<QStringList, Accion> casos[] = {
        {{}, Accion::Ventana},
        {{QStringLiteral("--demo")}, Accion::Ventana},
        {{QStringLiteral("@server=x;"), QStringLiteral("@dbname=y;")}, Accion::Ventana},
        {{QStringLiteral("--demo"), QStringLiteral("--help")}, Accion::Ayuda},
        {{QStringLiteral("-h")}, Accion::Ayuda},
        {{QStringLiteral("--version")}, Accion::Version},
        {{QStringLiteral("--cifrar")}, Accion::Cifrar},
        {{QStringLiteral("--ayuda")}, Accion::Desconocida},
        {{QStringLiteral("--demo"), QStringLiteral("--Demo")}, Accion::Desconocida},
        {{QStringLiteral("--ayuda"), QStringLiteral("--help")}, Accion::Desconocida},
        {{QStringLiteral(" ; @server=srv; @dbname=db;"), QStringLiteral("zorv@"), QStringLiteral("@Caja=;")}, Accion::Ventana},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--style"), QStringLiteral("Fusion")},
         Accion::Ventana},
        {{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("--qmljsdebugger=port:1")}, Accion::Ventana},
    };
    for (const auto& [argumentos, accion] : casos) EXPECT_EQ(LeerAccion(argumentos), accion) << argumentos.join(' ').toStdString();
}

TEST(Opciones, SesionGraficaPorVariableOPlataforma) {
    QProcessEnvironment vacio;
    EXPECT_FALSE(HaySesionGrafica({}, vacio));
    QProcessEnvironment blancos;
    blancos.insert(QStringLiteral("DISPLAY"), QStringLiteral(" "));
    blancos.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    EXPECT_FALSE(HaySesionGrafica({}, blancos));
    EXPECT_TRUE(HaySesionGrafica({QStringLiteral("-platform"), QStringLiteral("offscreen")}, vacio));
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        QProcessEnvironment e;
        e.insert(QString::fromLatin1(variable), QStringLiteral(":1"));
        EXPECT_TRUE(HaySesionGrafica({}, e)) << variable;
    }
}

TEST(Opciones, LosBotonesEstandarHablanCastellano) {
    ASSERT_TRUE(CargarTraducciones(qtApp()));
    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry | QMessageBox::Ignore |
                            QMessageBox::Abort | QMessageBox::Cancel);
    EXPECT_EQ(caja.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sí"));
    EXPECT_EQ(caja.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("No"));
    EXPECT_EQ(caja.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(caja.button(QMessageBox::Retry)->text().remove(QLatin1Char('&')), QStringLiteral("Reintentar"));
    EXPECT_EQ(caja.button(QMessageBox::Ignore)->text().remove(QLatin1Char('&')), QStringLiteral("Ignorar"));
    EXPECT_EQ(caja.button(QMessageBox::Abort)->text().remove(QLatin1Char('&')), QStringLiteral("Interrumpir"));
}

struct Salida {
    int codigo = -1;
    QString salida, error;
};

// The program run with no graphical session in its environment.
Salida ejecutar(const QStringList& argumentos, const QByteArray& entrada = {},
                const std::vector<std::pair<QString, QString>>& variables = {}) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PLANTA_HOME"}) e.remove(QString::fromLatin1(v));
    for (const auto& [nombre, valor] : variables) e.insert(nombre, valor);
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(PLANTA_EJECUTABLE), argumentos);
    if (!p.waitForStarted(10000)) return {};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(ProgramaSinPantalla, AyudaYVersionSinPantalla) {
    const Salida ayuda = ejecutar({QStringLiteral("--help")});
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_TRUE(ayuda.salida.startsWith(QStringLiteral("Uso: planta"))) << ayuda.salida.toStdString();
    EXPECT_TRUE(ayuda.salida.contains(QStringLiteral("PLANTA_HOME")));
    EXPECT_TRUE(ayuda.error.isEmpty()) << ayuda.error.toStdString();
    const Salida version = ejecutar({QStringLiteral("--version")});
    EXPECT_EQ(version.codigo, 0);
    EXPECT_TRUE(version.salida.startsWith(QStringLiteral("planta "))) << version.salida.toStdString();
}

TEST(ProgramaSinPantalla, OpcionDesconocidaDaElUsoPorErrorYCodigoDos) {
    for (const QStringList& argumentos : {QStringList{QStringLiteral("--ayuda")},
                                          QStringList{QStringLiteral("--demo"), QStringLiteral("--verison")}}) {
        const Salida s = ejecutar(argumentos);
        EXPECT_EQ(s.codigo, 2);
        EXPECT_TRUE(s.salida.isEmpty()) << s.salida.toStdString();
        EXPECT_TRUE(s.error.startsWith(QStringLiteral("planta: opción desconocida: ") + argumentos.last() + QLatin1Char('\n')))
            << s.error.toStdString();
        EXPECT_TRUE(s.error.contains(QStringLiteral("Uso: planta"))) << s.error.toStdString();
    }
}

TEST(ProgramaSinPantalla, SinSesionGraficaUnaLineaClaraYCodigoDeError) {
    for (const auto& variables : {std::vector<std::pair<QString, QString>>{},
                                  std::vector<std::pair<QString, QString>>{{QStringLiteral("DISPLAY"), QStringLiteral(":87")}}}) {
        const Salida s = ejecutar({}, {}, variables);
        EXPECT_EQ(s.codigo, 2);
        EXPECT_EQ(s.error.count(QLatin1Char('\n')), 1) << s.error.toStdString();
        EXPECT_TRUE(s.error.startsWith(QStringLiteral("planta: "))) << s.error.toStdString();
        EXPECT_TRUE(s.error.contains(QStringLiteral("sesión gráfica"))) << s.error.toStdString();
        EXPECT_TRUE(s.salida.isEmpty());
    }
}

TEST(ProgramaSinPantalla, CifrarUsaLaCarpetaDelProgramaYDiceQueClave) {
    QTemporaryDir carpeta;
    const std::vector<std::pair<QString, QString>> home = {{QStringLiteral("PLANTA_HOME"), carpeta.path()}};
    const QString clave = QDir(carpeta.path()).filePath(QStringLiteral("planta.key"));
    const Salida primera = ejecutar({QStringLiteral("--cifrar")}, "secreta\n", home);
    EXPECT_EQ(primera.codigo, 0);
    EXPECT_TRUE(primera.salida.startsWith(QStringLiteral("v1:"))) << primera.salida.toStdString();
    EXPECT_TRUE(primera.error.contains(clave)) << primera.error.toStdString();
    EXPECT_TRUE(primera.error.contains(QStringLiteral("creada ahora")));
    EXPECT_TRUE(QFileInfo::exists(clave));
    const Salida segunda = ejecutar({QStringLiteral("--cifrar")}, "secreta\n", home);
    EXPECT_EQ(segunda.codigo, 0);
    EXPECT_TRUE(segunda.error.contains(clave));
    EXPECT_FALSE(segunda.error.contains(QStringLiteral("creada ahora")));
}

}  // namespace
