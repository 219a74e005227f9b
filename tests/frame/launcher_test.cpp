#include "frame/launcher.h"

#include "db/db_dll.h"
#include "db/session_user.h"
#include "frame/session.h"
#include "frame_fixture.h"
#include "platform/runtime/files.h"
#include "platform/ui/scripted_operator.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Arranque {
    QString programa;
    QString linea;
};

class EjecutorGrabador : public EjecutorProcesos {
public:
    std::vector<Arranque> arranques;
    std::function<std::int64_t()> resultado = [] { return 4321; };
    std::int64_t Iniciar(const QString& programa, const QString& lineaComando) override {
        arranques.push_back({programa, lineaComando});
        return resultado();
    }
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        instalarEjecutorProcesos(&runner);
        rt::SetProgramFolder(QStringLiteral("/suite"));
        gDB().gServidor = QStringLiteral("SRV01");
        gDB().gDBName = QStringLiteral("Empresa");
        gUsuarioActual = QStringLiteral("ana");
        gPasswordUsuario = QStringLiteral("clave");
        gSesion().gCaja = QStringLiteral("2");
    }
    void TearDown() override {
        instalarEjecutorProcesos(nullptr);
        rt::SetProgramFolder(QString());
        gDB().gServidor.clear();
        gDB().gDBName.clear();
    }
    static QString linea(const QString& extra) {
        return QStringLiteral(" ; @server=SRV01; @dbname=Empresa; @usuario=ana; @Password=clave; @ParametroAdicional=") +
               extra + QStringLiteral("; zorv@ ; @UsuarioLogeado = ana; @Caja=2;");
    }

    EjecutorGrabador runner;
    QTemporaryDir logs;
    frametest::ScopedEnv temp{"TEMP", logs.path().toUtf8()};
    frametest::ScopedEnv tmpVar{"TMP", logs.path().toUtf8()};
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped{op};
};

struct NameCase {
    const char* nombre;
    const char* programa;
};
class LauncherNameTest : public LauncherTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LauncherNameTest, ProgramAndCommandLine) {
    QString extra = QStringLiteral("ALTA");
    std::int32_t pid = 0;
    MenuExes(QString::fromLatin1(GetParam().nombre), extra, pid);
    ASSERT_EQ(runner.arranques.size(), 1u);
    EXPECT_EQ(runner.arranques[0].programa, QString::fromLatin1(GetParam().programa));
    EXPECT_EQ(runner.arranques[0].linea, linea(QStringLiteral("ALTA")));
    EXPECT_EQ(pid, 4321);
    EXPECT_TRUE(op.boxes.empty());
}
INSTANTIATE_TEST_SUITE_P(Names, LauncherNameTest,
                         ::testing::Values(NameCase{"SHELL:X", "/suite/X"}, NameCase{"shell:X", "/suite/X"},
                                           NameCase{"Clientes", "/suite/Clientes"},
                                           NameCase{"MISHELLX", "/suite/MISHELLX"},
                                           NameCase{"C:\\Apps\\Z.exe", "C:/Apps/Z.exe"},
                                           NameCase{"SHELL:C:\\Apps\\Z.exe", "C:/Apps/Z.exe"},
                                           NameCase{"/opt/otra/prog", "/opt/otra/prog"}));

TEST_F(LauncherTest, ExtraParameterLosesItsFirstWord) {
    QString extra = QStringLiteral("uno dos tres");
    std::int32_t pid = 0;
    MenuExes(QStringLiteral("SHELL:X"), extra, pid);
    EXPECT_EQ(extra, QStringLiteral("dos tres"));
    EXPECT_EQ(runner.arranques.at(0).linea, linea(QStringLiteral("dos tres")));
}

TEST_F(LauncherTest, SemicolonInAValueIsRefused) {
    // Each value of the command line in turn carries a ";".
    const std::function<void(QString&)> valores[] = {
        [](QString&) { gUsuarioActual = QStringLiteral("a;b"); },
        [](QString&) { gPasswordUsuario = QStringLiteral("se;creta"); },
        [](QString& extra) { extra = QStringLiteral("x;@Server=otro"); },
        [](QString&) { gDB().gServidor = QStringLiteral("SRV01; @usuario=jefe"); },
        [](QString&) { gDB().gDBName = QStringLiteral("Empresa; @UsuarioLogeado=jefe"); },
        [](QString&) { gSesion().gCaja = QStringLiteral("2; @Menu=x"); },
    };
    for (size_t i = 0; i < std::size(valores); ++i) {
        SetUp();
        QString extra = QStringLiteral("x");
        valores[i](extra);
        std::int32_t pid = 77;
        op.boxAnswers = {ui::vbOK};
        MenuExes(QStringLiteral("SHELL:X"), extra, pid);
        EXPECT_EQ(pid, 0) << i;
        ASSERT_EQ(op.boxes.size(), i + 1);
        EXPECT_TRUE(op.boxes.back().prompt.contains(QStringLiteral("\";\""))) << i;
        EXPECT_FALSE(op.boxes.back().prompt.contains(QStringLiteral("creta"))) << i;
    }
    EXPECT_TRUE(runner.arranques.empty());
}

TEST_F(LauncherTest, FailedStartAnsweredThroughTheErrorDialog) {
    int intentos = 0;
    runner.resultado = [&]() -> std::int64_t {
        if (++intentos == 1) throw rt::RuntimeError(53, QStringLiteral("File not found"));
        return 99;
    };
    // Retry starts again.
    op.boxAnswers = {ui::vbRetry};
    std::int32_t pid = 5;
    QString extra;
    MenuExes(QStringLiteral("SHELL:X"), extra, pid);
    EXPECT_EQ(pid, 99);
    EXPECT_TRUE(op.boxes.at(0).title.contains(QStringLiteral(" - MenuExes Aviso al operador!!! - 2 ")));

    // Ignore: nothing started, the caller sees 0 and is told.
    runner.resultado = []() -> std::int64_t { throw rt::RuntimeError(53, QStringLiteral("File not found")); };
    op.boxes.clear();
    op.boxAnswers = {ui::vbIgnore, ui::vbOK};
    pid = 5;
    MenuExes(QStringLiteral("SHELL:X"), extra, pid);
    EXPECT_EQ(pid, 0);
    ASSERT_EQ(op.boxes.size(), 2u);
    EXPECT_EQ(op.boxes[1].prompt, QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
    EXPECT_EQ(op.boxes[1].title, QStringLiteral("Atención"));
    EXPECT_EQ(op.boxes[1].style, 16);

    // Abort: leaves quietly, still reporting nothing started.
    op.boxes.clear();
    op.boxAnswers = {ui::vbAbort};
    pid = 5;
    MenuExes(QStringLiteral("SHELL:X"), extra, pid);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(op.boxes.size(), 1u);
}

}  // namespace
