// Libraries opened on first use: a missing one is told with its name and the
// loader's reason, and none of its functions is found.
#include "platform/runtime/al_usarla.h"

#include <gtest/gtest.h>

namespace {

TEST(AlUsarla, UnaBibliotecaQueFaltaSeNombraConElMotivo) {
    const planta::al_usarla::Biblioteca falta = planta::al_usarla::Abrir("libplanta_no_existe.so.1");
    EXPECT_EQ(falta.handle, nullptr);
    EXPECT_EQ(planta::al_usarla::Funcion<void (*)()>(falta, "cualquiera"), nullptr);
    const QString texto = planta::al_usarla::Ausente(falta, QStringLiteral("de prueba"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("no se pudo cargar la biblioteca de prueba libplanta_no_existe.so.1: ")))
        << texto.toStdString();
    EXPECT_GT(texto.size(), QStringLiteral("no se pudo cargar la biblioteca de prueba libplanta_no_existe.so.1: ").size());

    const planta::al_usarla::Biblioteca c = planta::al_usarla::Abrir("libc.so.6");
    ASSERT_NE(c.handle, nullptr);
    EXPECT_TRUE(planta::al_usarla::Ausente(c, QStringLiteral("C")).isEmpty());
    using Strlen = size_t (*)(const char*);
    const Strlen longitud = planta::al_usarla::Funcion<Strlen>(c, "strlen");
    ASSERT_NE(longitud, nullptr);
    EXPECT_EQ(longitud("planta"), 6u);
}

}  // namespace
