// Opening a module of the program: a missing module, or a file that is not
// one, gives the reason instead of failing silently.
#include "platform/runtime/modulos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Modulos, LoQueNoSePuedeAbrirDiceElMotivo) {
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QString error;
    EXPECT_EQ(rt::AbrirModulo(QStringLiteral("libno_existe.so"), carpeta.filePath(QStringLiteral("libno_existe.so")), &error),
              nullptr);
    EXPECT_EQ(error, QStringLiteral("no se encuentra el módulo libno_existe.so"));

    const QString falso = carpeta.filePath(QStringLiteral("libfalso.so"));
    QFile f(falso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una biblioteca");
    f.close();
    error.clear();
    EXPECT_EQ(rt::AbrirModulo(QStringLiteral("libfalso.so"), falso, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("libfalso.so"))) << error.toStdString();
    EXPECT_EQ(rt::FuncionDeModulo(nullptr, "cualquiera"), nullptr);
}

}  // namespace
