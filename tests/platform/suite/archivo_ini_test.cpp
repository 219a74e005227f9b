#include "platform/runtime/files.h"
#include "platform/suite/archivo_ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program folder is a fresh folder holding a copy of the fixture file.
class ArchivoIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/KD714MZ.INI"), dir.filePath(QStringLiteral("KD714MZ.INI"))));
        rt::SetProgramFolder(dir.path());
    }
    void TearDown() override { rt::SetProgramFolder(QString()); }
    QTemporaryDir dir;
    suite::ArchivoIni ini;
};

struct IniCase {
    const char* section;
    const char* key;
    const char* deflt;
    const char* expected;
};

class ArchivoIniTableTest : public ArchivoIniTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(ArchivoIniTableTest, ReadsLikeWindows) {
    const IniCase& c = GetParam();
    EXPECT_EQ(ini.LeerValor(QStringLiteral("kd714mz.ini"), QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                            QString::fromUtf8(c.deflt)),
              QString::fromUtf8(c.expected))
        << c.section << " / " << c.key;
}

INSTANTIATE_TEST_SUITE_P(Fixture, ArchivoIniTableTest, ::testing::Values(
    IniCase{"CAJA01|OPERADOR1", "FlatToolbars", "1", "0"},
    IniCase{"caja01|operador1", "FLATTOOLBARS", "1", "0"},
    IniCase{"CAJA01|OPERADOR1BaseDeDatos", "Servidor", "", "SRV\\INST"},    // first of two keys
    IniCase{"CAJA01|OPERADOR1BaseDeDatos", "DbName", "", "Empresa"},        // first of two sections
    IniCase{"CAJA01|OPERADOR1BaseDeDatos", "Extra", "", "de la repetida"},  // only in the repeated section
    IniCase{"CAJA01|OPERADOR1BaseDeDatos", "Usuario", "x", ""},             // empty value is a value
    IniCase{"CAJA01|OPERADOR1BaseDeDatos", "Contraseña", "", "con espacios "},
    IniCase{"OPERADOR1_EMPRESAStyles", "Styles", "4", "7"},                 // lines ended by CR alone
    IniCase{"OPERADOR1_EMPRESAStyles", "Año", "", "ñandú"},
    IniCase{"OPERADOR1_EMPRESAStyles", "linea sin igual", "d", "d"},
    IniCase{"CAJA01|OPERADOR1BaseDeDatos", ";DbName", "d", "d"},
    IniCase{"", "Global", "d", "d"},
    IniCase{"NoExiste", "Styles", "4", "4"},
    IniCase{"OPERADOR1_EMPRESAStyles", "NoExiste", "4", "4"}));

TEST_F(ArchivoIniTest, MissingFileGivesTheDefault) {
    EXPECT_EQ(ini.LeerValor(QStringLiteral("otro.ini"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.LeerValor(QStringLiteral("otro.ini"), QStringLiteral("A"), QStringLiteral("B")), QString());
    EXPECT_EQ(ini.LeerValor(QStringLiteral("otro.ini"), QStringLiteral("A"), QStringLiteral("B"), 4), QStringLiteral("4"));
}

TEST_F(ArchivoIniTest, PathsWithFoldersAndBackslashes) {
    QDir(dir.path()).mkdir(QStringLiteral("Conf"));
    QFile::copy(dir.filePath(QStringLiteral("KD714MZ.INI")), dir.filePath(QStringLiteral("Conf/Suite.ini")));
    const QString path = dir.path() + QStringLiteral("\\conf\\SUITE.INI");
    EXPECT_EQ(ini.LeerValor(path, QStringLiteral("OPERADOR1_EMPRESAStyles"), QStringLiteral("Styles"), QStringLiteral("4")),
              QStringLiteral("7"));
}

TEST_F(ArchivoIniTest, Utf8FileWithByteOrderMark) {
    QFile f(dir.filePath(QStringLiteral("utf8.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF[S]\nClave=ma\xC3\xB1" "ana\n");
    f.close();
    EXPECT_EQ(ini.LeerValor(QStringLiteral("UTF8.INI"), QStringLiteral("s"), QStringLiteral("clave")), QStringLiteral("mañana"));
}

}  // namespace
