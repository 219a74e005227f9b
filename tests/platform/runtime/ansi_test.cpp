#include "platform/runtime/ansi.h"
#include "platform/runtime/err.h"
#include "tests/support/error_of.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

using support::errorOf;

TEST(Ansi, EveryByteRoundTrips) {
    for (int b = 0x20; b <= 0xFF; ++b) {
        QByteArray one(1, char(b));
        QString text = rt::DecodeAnsi(one);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(rt::EncodeAnsi(text), one) << "byte " << b;
    }
}

TEST(Ansi, CodePageCharacters) {
    EXPECT_EQ(rt::EncodeAnsi(QStringLiteral("ñÑáé€")), QByteArray("\xF1\xD1\xE1\xE9\x80"));
    EXPECT_EQ(rt::DecodeAnsi(QByteArray("\xF1\xD1\xE1\xE9\x80")), QStringLiteral("ñÑáé€"));
    EXPECT_EQ(rt::DecodeAnsi(QByteArray("\x93\x94\x96\x9F")), QStringLiteral("“”–Ÿ"));
    EXPECT_EQ(rt::DecodeAnsi(QByteArray("\x81")), QString(QChar(0x81)));
    // Outside the code page: one "?" per character, surrogate pairs included.
    EXPECT_EQ(rt::EncodeAnsi(QStringLiteral("a中b😀c")), QByteArray("a?b?c"));
}

struct SplitCase {
    const char* text;
    QStringList lines;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, AnyLineEnd) {
    EXPECT_EQ(rt::SplitLines(QString::fromUtf8(GetParam().text)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitLinesTest, ::testing::Values(
    SplitCase{"a\r\nb\r\n", {"a", "b"}}, SplitCase{"a\rb\rc", {"a", "b", "c"}}, SplitCase{"a\nb", {"a", "b"}},
    SplitCase{"a\r\n\r\nb", {"a", "", "b"}}, SplitCase{"a\n\rb", {"a", "", "b"}}, SplitCase{"", {}},
    SplitCase{"a\r", {"a"}}, SplitCase{"\r\n", {""}}, SplitCase{"x", {"x"}}));

TEST(LineFiles, ReadsCarriageReturnOnlyFilesInTheCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.txt"));
    writeBytes(path, QByteArray("A1,x\rB2,\xF1\rC3,y"));
    EXPECT_EQ(rt::ReadLines(path), (QStringList{"A1,x", "B2,ñ", "C3,y"}));
}

TEST(LineFiles, WritesAndAppendsWithCarriageReturnLineFeed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zona.txt"));
    rt::WriteLines(path, {QStringLiteral("Año"), QStringLiteral("€5")});
    EXPECT_EQ(readBytes(path), QByteArray("A\xF1o\r\n\x80" "5\r\n"));
    rt::WriteLines(path, {QStringLiteral("x")});  // replaces, never appends
    EXPECT_EQ(readBytes(path), QByteArray("x\r\n"));
    rt::AppendLine(path, QStringLiteral("ñ"));
    EXPECT_EQ(readBytes(path), QByteArray("x\r\n\xF1\r\n"));
    const QString fresh = dir.filePath(QStringLiteral("log.txt"));
    rt::AppendLine(fresh, QStringLiteral("uno"));
    EXPECT_EQ(readBytes(fresh), QByteArray("uno\r\n"));
}

TEST(LineFiles, FailuresCarryTheRuntimeNumbers) {
    QTemporaryDir dir;
    EXPECT_EQ(errorOf([&] { rt::ReadLines(dir.filePath(QStringLiteral("none.txt"))); }), rt::errFileNotFound);
    EXPECT_EQ(errorOf([&] { rt::ReadLines(dir.filePath(QStringLiteral("no/none.txt"))); }), rt::errPathNotFound);
    EXPECT_EQ(errorOf([&] { rt::AppendLine(dir.filePath(QStringLiteral("no/x.txt")), QStringLiteral("a")); }),
              rt::errPathNotFound);
    EXPECT_EQ(errorOf([&] { rt::WriteLines(dir.filePath(QStringLiteral("no/x.txt")), {}); }), rt::errPathNotFound);
}

TEST(LineFiles, FindsAFileWrittenInAnotherCase) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("BASES.TXT")), "uno\r\n");
    EXPECT_EQ(rt::ReadLines(dir.filePath(QStringLiteral("bases.txt"))), QStringList{"uno"});
    rt::AppendLine(dir.filePath(QStringLiteral("Bases.Txt")), QStringLiteral("dos"));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("BASES.TXT"))), QByteArray("uno\r\ndos\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Bases.Txt"))));
}

}  // namespace
