// The group-box frame read ahead of the scanner window's first paint: the
// toolkit finds that same picture in its cache, and painting a group box then
// loads no image-format plugin.
#include "app/marco_grupo.h"
#include "tests/support/qt_app.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

bool LectoresDeImagenesCargados() {
    QFile mapa(QStringLiteral("/proc/self/maps"));
    return !mapa.open(QIODevice::ReadOnly) || mapa.readAll().contains("/imageformats/");
}

TEST(MarcoDeGrupo, ElToolkitEncuentraElMismoDibujoLeido) {
    qtApp();
    QWidget sinGrupo;
    EXPECT_TRUE(LeerMarcoDeGrupo(sinGrupo).isNull()) << "a window without a group box reads nothing";

    QWidget ventana;
    new QGroupBox(QStringLiteral("Ruta archivos"), &ventana);
    const QPixmap leido = LeerMarcoDeGrupo(ventana);
    if (!QFile::exists(ArchivoMarcoDeGrupo())) GTEST_SKIP() << "this toolkit draws group boxes without the picture";
    ASSERT_FALSE(leido.isNull());
    // The toolkit's own loader, asked for the file, gets the cached picture.
    EXPECT_EQ(QPixmap(ArchivoMarcoDeGrupo()).cacheKey(), leido.cacheKey());
    // And it is the pixmap the toolkit makes of the picture it reads itself.
    EXPECT_EQ(leido.toImage(), QPixmap::fromImage(QImage(ArchivoMarcoDeGrupo())).toImage());
}

// In a process of its own, where nothing else has read a picture yet.
TEST(MarcoDeGrupo, PintarUnGrupoNoCargaLectoresDeImagenes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qtApp();
            QWidget ventana;
            ventana.resize(300, 120);
            (new QGroupBox(QStringLiteral("Lista de archicos "), &ventana))->setGeometry(10, 10, 280, 100);
            LeerMarcoDeGrupo(ventana);
            ventana.grab();
            _exit(LectoresDeImagenesCargados() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
