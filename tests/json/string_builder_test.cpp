#include "json/string_builder.h"
#include "platform/runtime/err.h"
#include "json_dump.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>

#include <QList>
#include <functional>

using json::cStringBuilder;

namespace {

using support::errorOf;

cStringBuilder with(const QString& content) {
    cStringBuilder b;
    b.Append(content);
    return b;
}

}  // namespace

TEST(StringBuilder, NewBuilderIsEmptyWithDefaultChunk) {
    cStringBuilder b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(b.toString(), QString());
}

struct GrowthCase {
    int chunk;         // 0: default
    QList<int> pieces; // lengths appended in turn
    int length;
    int capacity;
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << "chunk " << c.chunk << " -> " << c.capacity; }

class StringBuilderGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(StringBuilderGrowth, CapacityGrowsInWholeChunks) {
    const GrowthCase& c = GetParam();
    cStringBuilder b;
    if (c.chunk) b.ChunkSize(c.chunk);
    QString expected;
    for (int n : c.pieces) {
        const QString piece(n, QChar(char16_t(u'a' + expected.size() % 26)));
        b.Append(piece);
        expected += piece;
    }
    EXPECT_EQ(b.Length(), c.length);
    EXPECT_EQ(b.Capacity(), c.capacity);
    EXPECT_EQ(b.toString(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringBuilderGrowth, testing::Values(
    GrowthCase{0, {1}, 1, 8192},
    GrowthCase{0, {10000}, 10000, 16384},
    GrowthCase{0, {0}, 0, 0},
    GrowthCase{0, {8192}, 8192, 8192},
    GrowthCase{0, {8192, 1}, 8193, 16384},
    GrowthCase{0, {100, 30000}, 30100, 32768},
    GrowthCase{100, {1, 100}, 101, 200},
    GrowthCase{3, {1, 1, 1, 1}, 4, 6}));

TEST(StringBuilder, AppendNLAddsCrLf) {
    cStringBuilder b;
    b.AppendNL(u"x");
    EXPECT_EQ(b.toString(), QStringLiteral("x\r\n"));
}

TEST(StringBuilder, TheStringKeepsLargerCapacityAndEmptyReleases) {
    cStringBuilder b = with(QString(10000, u'z'));
    ASSERT_EQ(b.Capacity(), 16384);
    b.TheString(u"hello");
    EXPECT_EQ(b.Capacity(), 16384);
    EXPECT_EQ(b.toString(), QStringLiteral("hello"));
    b.TheString(u"");
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.Length(), 0);
    b.ChunkSize(10);
    b.TheString(QString(25, u'q'));
    EXPECT_EQ(b.Capacity(), 30);
    b.Clear();
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.ChunkSize(), 10);
}

struct EditCase {
    const char* content;
    enum { Insert, Remove } op;
    int index;
    const char* text;  // inserted text
    int length;        // removed length
    const char* result;
    long error;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.content << (c.op == EditCase::Insert ? " insert at " : " remove at ") << c.index;
}

class StringBuilderEdit : public testing::TestWithParam<EditCase> {};

TEST_P(StringBuilderEdit, InsertAndRemoveCheckBounds) {
    const EditCase& c = GetParam();
    cStringBuilder b = with(QString::fromUtf8(c.content));
    const int capacity = b.Capacity();
    const long err = errorOf([&] {
        if (c.op == EditCase::Insert) b.Insert(c.index, QString::fromUtf8(c.text));
        else b.Remove(c.index, c.length);
    });
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(b.toString(), QString::fromUtf8(c.result));
    EXPECT_EQ(b.Capacity(), capacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringBuilderEdit, testing::Values(
    EditCase{"cd", EditCase::Insert, 0, "ab", 0, "abcd", 0},
    EditCase{"cd", EditCase::Insert, 2, "ef", 0, "cdef", 0},
    EditCase{"cd", EditCase::Insert, 1, "XY", 0, "cXYd", 0},
    EditCase{"cd", EditCase::Insert, 3, "ab", 0, "cd", 9},
    EditCase{"cd", EditCase::Insert, -1, "ab", 0, "cd", 9},
    EditCase{"abcd", EditCase::Remove, 1, "", 2, "ad", 0},
    EditCase{"abcd", EditCase::Remove, 0, "", 4, "", 0},
    EditCase{"abcd", EditCase::Remove, 4, "", 0, "abcd", 0},
    EditCase{"abcd", EditCase::Remove, 3, "", 2, "abcd", 9},
    EditCase{"abcd", EditCase::Remove, 5, "", 0, "abcd", 9},
    EditCase{"abcd", EditCase::Remove, 1, "", -1, "abcd", 9},
    EditCase{"abcd", EditCase::Remove, 1, "", 2147483647, "abcd", 6}));

TEST(StringBuilder, InsertGrowsByAsManyChunksAsNeeded) {
    cStringBuilder b;
    b.ChunkSize(10);
    b.Append(u"abcdefgh");  // capacity 10, spare 2
    b.Insert(4, QString(25, u'-'));
    EXPECT_EQ(b.Capacity(), 40);
    EXPECT_EQ(b.toString(), QStringLiteral("abcd") + QString(25, u'-') + QStringLiteral("efgh"));
}

TEST(StringBuilder, ItsOwnContentAsThePiece) {
    cStringBuilder b;
    b.ChunkSize(4);
    b.Append(u"abcd");
    b.Insert(2, b.view());
    EXPECT_EQ(b.toString(), QStringLiteral("ababcdcd"));
    b.Append(b.view());  // the buffer is full: the append re-allocates it
    EXPECT_EQ(b.toString(), QStringLiteral("ababcdcdababcdcd"));
    EXPECT_EQ(b.Capacity(), 16);
}

struct FindCase {
    const char* find;
    int start;
    int compare;
    int expected;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.find << " from " << c.start << " cmp " << c.compare; }

class StringBuilderFind : public testing::TestWithParam<FindCase> {};

TEST_P(StringBuilderFind, OneBasedPositionInContentOnly) {
    const FindCase& c = GetParam();
    cStringBuilder b = with(QStringLiteral("abc"));
    EXPECT_EQ(b.Find(QString::fromUtf8(c.find), c.start, c.compare), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringBuilderFind, testing::Values(
    FindCase{"c", 1, 1, 3},
    FindCase{"B", 1, 1, 2},
    FindCase{"B", 1, 0, 0},
    FindCase{"a", 0, 1, 1},
    FindCase{"a", -5, 1, 1},
    FindCase{"a", 2, 1, 0},
    FindCase{"bc", 2, 0, 2},
    FindCase{"cd", 1, 1, 0},
    FindCase{"c", 4, 1, 0}));

TEST(StringBuilder, FindIgnoresSpareRoomAfterRemove) {
    cStringBuilder b = with(QStringLiteral("abcxyz"));
    b.Remove(3, 3);
    EXPECT_EQ(b.Find(u"xyz"), 0);
    EXPECT_EQ(b.Find(u"x"), 0);
    EXPECT_EQ(b.Find(u"c"), 3);
}

TEST(StringBuilder, HeapMinimizeKeepsAtMostOneSpareChunk) {
    cStringBuilder b;
    b.Append(QString(3 * 8192, u'x'));
    b.Remove(1, 3 * 8192 - 1);
    ASSERT_EQ(b.Capacity(), 3 * 8192);
    b.HeapMinimize();
    EXPECT_EQ(b.Capacity(), 8192);
    EXPECT_EQ(b.toString(), QStringLiteral("x"));
    b.HeapMinimize();  // spare room of less than a chunk: unchanged
    EXPECT_EQ(b.Capacity(), 8192);

    cStringBuilder exact;
    exact.ChunkSize(10);
    exact.Append(QString(15, u'y'));
    exact.Remove(0, 5);  // capacity 20, length 10: exactly one chunk spare
    exact.HeapMinimize();
    EXPECT_EQ(exact.Capacity(), 20);
    EXPECT_EQ(exact.toString(), QString(10, u'y'));
}

TEST(StringBuilder, ChunkSizeOverflowAndNonPositiveAreRefused) {
    cStringBuilder b;
    EXPECT_EQ(errorOf([&] { b.ChunkSize(1 << 30); }), rt::errOverflow);
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(errorOf([&] { b.ChunkSize(0); }), rt::errInvalidCall);
    EXPECT_EQ(errorOf([&] { b.ChunkSize(-4); }), rt::errInvalidCall);
    EXPECT_EQ(b.ChunkSize(), 8192);
    b.ChunkSize(100);
    b.Append(u"a");
    EXPECT_EQ(b.Capacity(), 100);
}
