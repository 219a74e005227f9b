#include "platform/runtime/err.h"
#include "platform/runtime/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(NormalizePath, BackslashIsAFolderSeparator) {
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("C:\\Suite\\KD714MZ.INI")), QStringLiteral("C:/Suite/KD714MZ.INI"));
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("/srv/scan\\\\zona.txt")), QStringLiteral("/srv/scan/zona.txt"));
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("Styles\\")), QStringLiteral("Styles/"));
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("/a//b")), QStringLiteral("/a/b"));
}

TEST(FindFileNoCase, MatchesNamesInAnyCase) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("KD714MZ.INI")));
    touch(dir.filePath(QStringLiteral("Styles/Office2007.cjstyles")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("kd714mz.ini")), dir.filePath(QStringLiteral("KD714MZ.INI")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path() + QLatin1Char('/'), QStringLiteral("KD714mz.INI")),
              dir.filePath(QStringLiteral("KD714MZ.INI")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("STYLES\\office2007.CJSTYLES")),
              dir.filePath(QStringLiteral("Styles/Office2007.cjstyles")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("missing.ini")), QString());
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QString()), QString());
}

TEST(FindFileNoCase, PrefersTheExactSpelling) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.txt")));
    touch(dir.filePath(QStringLiteral("A.TXT")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("A.TXT")), dir.filePath(QStringLiteral("A.TXT")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("a.txt")), dir.filePath(QStringLiteral("a.txt")));
}

TEST(ResolvePathNoCase, KeepsTheMissingPartsAsWritten) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Scanner"));
    EXPECT_EQ(rt::ResolvePathNoCase(dir.path() + QStringLiteral("\\SCANNER\\Norte.txt")),
              dir.filePath(QStringLiteral("Scanner/Norte.txt")));
}

TEST(SaveFileAtomic, ReplacesTheWholeFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("consultas.vqx"));
    touch(path, "old content that is longer");
    rt::SaveFileAtomic(path, "new");
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"consultas.vqx"});
}

TEST(SaveFileAtomic, FailureLeavesTheOldFile) {
    QTemporaryDir dir;
    try {
        rt::SaveFileAtomic(dir.filePath(QStringLiteral("no/such/x.txt")), "x");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, rt::errPathNotFound);
    }
    if (geteuid() == 0) GTEST_SKIP() << "permissions are not enforced for root";
    const QString sub = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(sub);
    touch(sub + QStringLiteral("/f.txt"), "keep");
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(rt::SaveFileAtomic(sub + QStringLiteral("/f.txt"), "lost"), rt::RuntimeError);
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(sub + QStringLiteral("/f.txt")), QByteArray("keep"));
}

class ProgramFolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        rt::SetProgramFolder(QString());
        qunsetenv("PLANTA_HOME");
    }
};

TEST_F(ProgramFolderTest, OverrideThenEnvironmentThenExecutable) {
    qunsetenv("PLANTA_HOME");
    const QString exeFolder = rt::ProgramFolder();
    EXPECT_TRUE(exeFolder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(exeFolder + rt::ProgramName()));
    EXPECT_EQ(rt::ProgramName(), QStringLiteral("runtime_tests"));

    QTemporaryDir home, other;
    qputenv("PLANTA_HOME", home.path().toUtf8());
    EXPECT_EQ(rt::ProgramFolder(), home.path() + QLatin1Char('/'));
    rt::SetProgramFolder(other.path());
    EXPECT_EQ(rt::ProgramFolder(), other.path() + QLatin1Char('/'));
    rt::SetProgramFolder(QString());
    qputenv("PLANTA_HOME", "");
    EXPECT_EQ(rt::ProgramFolder(), exeFolder);
}

}  // namespace
