// The whole start on the demo installation, as the run command does it: the
// demo is built, start-up connects through the INI section and logs the demo
// user in, the window writes the zone files and lists the folder, and a
// clicked scanner file fills the result list.
#include "app/arranque.h"
#include "tests/support/qt_app.h"

#include "platform/runtime/files.h"
#include "platform/ui/scripted_operator.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner/list_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Arranque, DemoReachesTheWindowAndAFileFillsTheList) {
    qtApp();
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    rt::SetProgramFolder(programa.path());
    ui::ScriptedOperator op;
    ui::ScopedOperator instalado(op);

    std::unique_ptr<frmListadoArchivos> w = Arrancar({QStringLiteral("--demo")}, QString());
    ASSERT_TRUE(w);
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();

    // The two demo scanner files and the two zone files just written.
    const ListViewModel& archivos = w->lstArchivos->lista();
    QStringList nombres;
    for (int i = 1; i <= archivos.Count(); ++i) nombres << archivos.Item(i).Text;
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("LECTURA_20250312_01.txt"), QStringLiteral("LECTURA_20250312_02.txt"),
                                    QStringLiteral("Norte.txt"), QStringLiteral("Sur_2.txt")}));

    for (int i = 1; i <= archivos.Count(); ++i)
        if (archivos.Item(i).Text == QStringLiteral("LECTURA_20250312_01.txt")) w->lstArchivos->SelectRow(i);
    w->lstArchivos_Click();
    EXPECT_EQ(w->lstListado->lista().Count(), 3);
    EXPECT_TRUE(op.boxes.empty());
    rt::SetProgramFolder(QString());
}

// A demo that cannot be written is told with the file or folder at fault.
TEST(Arranque, DemoQueNoSePuedePrepararNombraLaCarpetaOElArchivo) {
    qtApp();
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    rt::SetProgramFolder(programa.path());
    // A file where the data folder goes, then a folder where the INI file goes.
    struct Caso {
        QString bloqueo;
        bool carpeta;
        QString nombrado;
    };
    const QString datos = QDir(programa.path()).filePath(QStringLiteral("data"));
    const QString ini = QDir(programa.path()).filePath(QStringLiteral("KD714MZ.INI"));
    for (const Caso& c : {Caso{datos, false, datos}, Caso{ini, true, ini}}) {
        if (c.carpeta) {
            QFile::remove(datos);
            ASSERT_TRUE(QDir().mkpath(c.bloqueo));
        } else {
            QFile f(c.bloqueo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ui::ScriptedOperator op;
        op.defaultBoxAnswer = ui::vbOK;
        ui::ScopedOperator instalado(op);
        EXPECT_FALSE(Arrancar({QStringLiteral("--demo")}, QString()));
        ASSERT_EQ(op.boxes.size(), 1u);
        EXPECT_TRUE(op.boxes[0].prompt.startsWith(QStringLiteral("No se pudo preparar la demostración: ")));
        EXPECT_TRUE(op.boxes[0].prompt.contains(c.nombrado)) << op.boxes[0].prompt.toStdString();
    }
    rt::SetProgramFolder(QString());
}

}  // namespace
