// The session command line: items, the INI-built line, server names and the
// workstation key.
#include "frame/startup_command.h"

#include <gtest/gtest.h>

namespace {

struct CasoItem {
    const char* linea;
    const char* nombre;
    bool presente;
    bool invalido;
    const char* valor;
};

class ItemComandoTest : public ::testing::TestWithParam<CasoItem> {};

TEST_P(ItemComandoTest, ReadsTheItemAsWritten) {
    const CasoItem& c = GetParam();
    const frame::ItemComando item = frame::LeerItemComando(QString::fromUtf8(c.linea), QString::fromUtf8(c.nombre));
    EXPECT_EQ(item.presente, c.presente);
    EXPECT_EQ(item.invalido, c.invalido);
    EXPECT_EQ(item.valor, QString::fromUtf8(c.valor));
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemComandoTest,
    ::testing::Values(
        CasoItem{"@server=SRV01; @dbname=Empresa;", "@Server", true, false, "SRV01"},
        CasoItem{" @DbName =  Empresa ;", "@DbName", true, false, "Empresa"},
        CasoItem{"@CAJA=3;", "@Caja", true, false, "3"},
        CasoItem{"@Caja=;", "@Caja", true, false, ""},
        CasoItem{"@server=x;", "@Caja", false, false, ""},
        // Every "=" of the value goes, so a password cannot hold one.
        CasoItem{"@Password=a=b=c;", "@Password", true, false, "abc"},
        // Of two items with the same name the first counts.
        CasoItem{"@Menu=A; @Menu=B;", "@Menu", true, false, "A"},
        // Without a closing ";" only the additional parameter has a value.
        CasoItem{"@server=x; @Caja=5", "@Caja", true, true, ""},
        CasoItem{"@ParametroAdicional=ABC", "@ParametroAdicional", true, false, "ABC"},
        CasoItem{"@ParametroAdicional=12345678901234567890123", "@ParametroAdicional", true, false,
                 "123456789012345678"},
        // Whole item names: "@Usuario" is not found inside "@UsuarioLogeado".
        CasoItem{"@UsuarioLogeado = ana; @usuario=pepe;", "@Usuario", true, false, "pepe"},
        CasoItem{"@UsuarioLogeado = ana;", "@Usuario", false, false, ""},
        CasoItem{"@UsuarioLogeado = ana; @usuario=pepe;", "@UsuarioLogeado", true, false, "ana"}));

TEST(LineaComando, ItemsOfAShortcutLineReadBack) {
    const frame::ItemsComando i = frame::LeerItemsComando(
        QStringLiteral(" ; @server=SRV1\\INST; @dbname=Ventas; @usuario=ana; @Password=; @ParametroAdicional=; zorv@ ; "
                       "@UsuarioLogeado = ; @Caja=;"));
    EXPECT_EQ(i.Server.valor, QStringLiteral("SRV1\\INST"));
    EXPECT_EQ(i.DbName.valor, QStringLiteral("Ventas"));
    EXPECT_EQ(i.Usuario.valor, QStringLiteral("ana"));
    EXPECT_TRUE(i.UsuarioLogeado.presente);
    EXPECT_EQ(i.UsuarioLogeado.valor, QString());
    EXPECT_TRUE(i.Caja.presente);
    EXPECT_FALSE(i.algunoInvalido());
}

TEST(LineaComando, IniLineReadsBackTheFourValues) {
    const QString linea = frame::LineaComandoIni(QStringLiteral("SRV|01"), QStringLiteral("Empresa"),
                                                 QStringLiteral("Quorsat"), QStringLiteral("cl|ave"));
    EXPECT_EQ(linea, QStringLiteral("@server=SRV01; @dbname= Empresa; @usuario= Quorsat; @Password= clave; "
                                    "@ParametroAdicional=; @Caja=1;zorv@"));
    const frame::ItemsComando i = frame::LeerItemsComando(linea);
    EXPECT_EQ(i.Server.valor, QStringLiteral("SRV01"));
    EXPECT_EQ(i.DbName.valor, QStringLiteral("Empresa"));
    EXPECT_EQ(i.Usuario.valor, QStringLiteral("Quorsat"));
    EXPECT_EQ(i.Password.valor, QStringLiteral("clave"));
    EXPECT_EQ(i.Caja.valor, QStringLiteral("1"));
    EXPECT_FALSE(i.UsuarioLogeado.presente);
}

TEST(LineaComando, ServerPart) {
    EXPECT_EQ(frame::NombreServidor(QStringLiteral("SRV01")), QStringLiteral("SRV01"));
    EXPECT_EQ(frame::NombreServidor(QStringLiteral("SRV01\\INST:1433")), QStringLiteral("SRV01\\INST"));
    EXPECT_EQ(frame::NombreServidor(QStringLiteral("tcp/SRV01:1433")), QStringLiteral("SRV01"));
    EXPECT_EQ(frame::NombreServidor(QStringLiteral("sqlite:/data/demo")), QStringLiteral("sqlite:/data/demo"));
}

TEST(ClaveEquipo, UpperCaseAndCutTo50) {
    EXPECT_EQ(frame::ClaveEquipoSesion(QStringLiteral("caja01"), QStringLiteral("operador1")),
              QStringLiteral("CAJA01|OPERADOR1"));
    const QString pc(30, QLatin1Char('p'));
    const QString usuario(30, QLatin1Char('u'));
    const QString clave = frame::ClaveEquipoSesion(pc, usuario);
    EXPECT_EQ(clave.size(), 50);
    EXPECT_EQ(clave, (pc + QLatin1Char('|') + usuario).toUpper().left(50));
    // The INI section is not cut.
    EXPECT_EQ(frame::SeccionBaseDeDatos(pc, usuario).size(), 61 + 11);
}

}  // namespace
