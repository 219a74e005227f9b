#include "db/statement_builders.h"
#include "platform/runtime/err.h"

#include <gtest/gtest.h>

namespace {

using db::CamposSQL;

CamposSQL DosPares() {
    CamposSQL campos;
    db::AgregarCampoSQL(campos, QStringLiteral("Maquina"), QStringLiteral("PC1"), QStringLiteral("'"), true);
    db::AgregarCampoSQL(campos, QStringLiteral("Usuario"), QStringLiteral("ANA"), QStringLiteral("'"), false);
    return campos;
}

TEST(Constructores, InsertYListaDeValores) {
    CamposSQL campos = DosPares();
    ASSERT_EQ(campos.size(), 2u);
    EXPECT_EQ(campos[1].Valor, QStringLiteral("'ANA'"));

    QStringList sentencias;
    db::ArmarSentenciaSQL(campos, sentencias, QStringLiteral("Control_Acceso"), false, QString(), false);
    EXPECT_EQ(sentencias, QStringList{"INSERT INTO Control_Acceso (Maquina,Usuario) VALUES ('PC1','ANA')"});
    EXPECT_TRUE(campos.empty());

    campos = DosPares();
    QString texto = QStringLiteral(" INSERT INTO X ");
    db::ArmarValoresInsert(texto, campos, false);
    EXPECT_EQ(texto, QStringLiteral(" INSERT INTO X (Maquina,Usuario) VALUES ('PC1','ANA')"));
    EXPECT_EQ(campos.size(), 2u);

    CamposSQL uno;
    db::AgregarCampoSQL(uno, QStringLiteral("Maquina"), QStringLiteral("PC1"), QStringLiteral("'"), true);
    QString solo;
    db::ArmarValoresInsert(solo, uno, true);
    EXPECT_EQ(solo, QStringLiteral("(Maquina) VALUES ('PC1')"));
    EXPECT_TRUE(uno.empty());
}

TEST(Constructores, UpdateAgregaWhereALaCondicionDelLlamador) {
    CamposSQL campos = DosPares();
    QStringList sentencias;
    QString condicion = QStringLiteral("Id = 5");
    db::ArmarSentenciaSQL(campos, sentencias, QStringLiteral("T"), true, condicion, true);
    EXPECT_EQ(sentencias.last(), QStringLiteral("UPDATE T SET Maquina = 'PC1',Usuario = 'ANA'  WHERE Id = 5"));
    EXPECT_EQ(condicion, QStringLiteral(" WHERE Id = 5"));
    db::ArmarSentenciaSQL(campos, sentencias, QStringLiteral("T"), true, QStringLiteral("WHERE Id = 5"), true);
    EXPECT_EQ(sentencias.last(), QStringLiteral("UPDATE T SET Maquina = 'PC1',Usuario = 'ANA' WHERE Id = 5"));
}

TEST(Constructores, ValoresConApostrofeYNulos) {
    CamposSQL campos;
    const QString valor = QStringLiteral("O'Brien");
    db::AgregarCampoSQL(campos, QStringLiteral("Nombre"), valor, QStringLiteral("'"), true);
    db::AgregarCampoSQL(campos, QStringLiteral("A"), QStringLiteral("null"), QStringLiteral("'"), false);
    db::AgregarCampoSQL(campos, QStringLiteral("B"), QStringLiteral("Nulo"), QStringLiteral("'"), false);
    db::AgregarCampoSQL(campos, QStringLiteral("C"), QStringLiteral("1,5"), QStringLiteral("@"), false);
    EXPECT_EQ(campos[0].Valor, QStringLiteral("'O''Brien'"));
    EXPECT_EQ(valor, QStringLiteral("O'Brien"));
    EXPECT_EQ(campos[1].Valor, QStringLiteral("Null"));
    EXPECT_EQ(campos[2].Valor, QStringLiteral("'Nulo'"));
    EXPECT_EQ(campos[3].Valor, QStringLiteral("1.5"));
}

TEST(Constructores, ErroresCapturables) {
    CamposSQL vacio;
    QStringList sentencias;
    EXPECT_THROW(db::AgregarCampoSQL(vacio, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("'"), false), rt::RuntimeError);
    EXPECT_THROW(db::ArmarSentenciaSQL(vacio, sentencias, QStringLiteral("T"), false, QString(), false), rt::RuntimeError);
    QString texto;
    EXPECT_THROW(db::ArmarValoresInsert(texto, vacio, false), rt::RuntimeError);

    // An update never goes out without its condition.
    for (const char* condicion : {"", "   ", " WHERE "}) {
        CamposSQL campos = DosPares();
        EXPECT_THROW(db::ArmarSentenciaSQL(campos, sentencias, QStringLiteral("T"), true, QString::fromUtf8(condicion), false),
                     rt::RuntimeError)
            << condicion;
    }
    EXPECT_TRUE(sentencias.isEmpty());
}

}  // namespace
