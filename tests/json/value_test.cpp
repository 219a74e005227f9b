// Values as the reader stores them: short texts in the value, longer ones in
// their container's block, keys shared between dictionaries. What is read
// must read back the same wherever it sits, outlive its document when
// copied, and stay a normal dictionary or collection when changed.
#include "json/json_reader.h"
#include "platform/runtime/err.h"
#include "json_dump.h"

#include <gtest/gtest.h>
#include <functional>

using namespace json;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace

struct TextCase {
    const char* written;  // as it stands between the quotes
    const char* read;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.written; }

class StoredText : public testing::TestWithParam<TextCase> {};

// The same text as an element, a member, a nested element beside other
// texts, a key's value after a nested container, and read on its own.
TEST_P(StoredText, ReadsBackTheSameWhereverItStands) {
    const QString w = u8(GetParam().written);
    const QString want = u8(GetParam().read);
    const QString text = u"['%1', {'k': '%1', 'n': ['a\\\\tlong escaped text', '%1', ['%1']], 'after': '%1'}, '%1']"_qs.arg(w);
    const Value v = JSON::ParseaJSON(text);
    ASSERT_EQ(JSON::ErroresJSON(), QString());
    const QString q = u'"' + want + u'"';
    EXPECT_EQ(dump(v), u"[%1,{k:%1,n:[\"a\\tlong escaped text\",%1,[%1]],after:%1},%1]"_qs.arg(q));

    int pos = 1;
    EXPECT_EQ(JSON::ParseaCadena(u'\'' + w + u'\'', pos), want);
    pos = 1;
    EXPECT_EQ(JSON::ParseaValor(u'\'' + w + u'\'', pos).text(), want);
}

INSTANTIATE_TEST_SUITE_P(Lengths, StoredText, testing::Values(
    TextCase{"", ""},
    TextCase{"a", "a"},
    TextCase{"abcdefg", "abcdefg"},       // the longest a value holds itself
    TextCase{"abcdefgh", "abcdefgh"},     // the shortest kept in the container
    TextCase{"abcdef\\n", "abcdef\n"},    // 7 once unescaped
    TextCase{"abcdefg\\n", "abcdefg\n"},  // 8 once unescaped
    TextCase{"\\u00e9t\\u00e9 \\uD83D\\uDE00 caf\\u00e9", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 caf\xc3\xa9"},
    TextCase{"\xc3\xb1" "and\xc3\xba \xe2\x82\xac 100", "\xc3\xb1" "and\xc3\xba \xe2\x82\xac 100"},
    TextCase{"a long text of plain words, well beyond seven characters",
             "a long text of plain words, well beyond seven characters"}));

TEST(StoredValues, CopiesOutliveTheirDocument) {
    Value element, member, looked, nested, number;
    {
        const Value doc = JSON::ParseaJSON(
            u"{'list': ['first long text', 'x'], 'name': 'a member text', 'deep': [['nested long text']], 'n': -1.50}"_qs);
        ASSERT_TRUE(doc.isDictionary());
        const DictionaryPtr d = doc.dictionary();
        element = d->Item(u"list").collection()->Item(1);
        member = d->valueAt(1);
        looked = d->Item(u"name");
        nested = d->Item(u"deep").collection()->items()[0].collection()->Item(1);
        number = d->Item(u"n");
    }
    // The document is gone: each copy holds its own text.
    EXPECT_EQ(element.text(), u"first long text"_qs);
    EXPECT_EQ(member.text(), u"a member text"_qs);
    EXPECT_EQ(looked.text(), u"a member text"_qs);
    EXPECT_EQ(nested.text(), u"nested long text"_qs);
    EXPECT_EQ(number.number().toString(), u"-1.5"_qs);
    EXPECT_EQ(member, looked);
    EXPECT_EQ(member, Value(u"a member text"_qs));

    // A container taken from a document keeps it alive by itself.
    CollectionPtr kept;
    {
        const Value doc = JSON::ParseaJSON(u"[['kept past its document', {'k': 'and its member'}]]"_qs);
        kept = doc.collection()->Item(1).collection();
    }
    EXPECT_EQ(dump(Value(kept)), u"[\"kept past its document\",{k:\"and its member\"}]"_qs);
}

TEST(StoredValues, ReadContainersGrowAndChangeLikeNewOnes) {
    const Value doc = JSON::ParseaJSON(u"{'list': ['one long text', 'two'], 'a': 'first value', 'b': 2, 'c': 'kept in the block'}"_qs);
    ASSERT_TRUE(doc.isDictionary());
    const CollectionPtr list = doc.dictionary()->Item(u"list").collection();
    for (int i = 0; i < 20; ++i) list->Add(Value(u"added text number %1"_qs.arg(i)));
    EXPECT_EQ(list->Count(), 22);
    EXPECT_EQ(list->Item(1).text(), u"one long text"_qs);
    EXPECT_EQ(list->Item(22).text(), u"added text number 19"_qs);

    // Past the count searched in order, then past the first index size; the
    // long text read with the dictionary moves with its entries.
    const DictionaryPtr d = doc.dictionary();
    d->Set(u"a"_qs, Value(u"replaced value"_qs));
    for (int i = 0; i < 40; ++i) d->Add(u"key%1"_qs.arg(i), Value(Decimal(i)));
    EXPECT_EQ(errorOf([&] { d->Add(u"key7"_qs, Value(true)); }), 457);
    EXPECT_EQ(errorOf([&] { d->Add(u"list"_qs, Value(true)); }), 457);
    EXPECT_EQ(d->Count(), 44);
    EXPECT_EQ(d->keyAt(0), u"list"_qs);
    EXPECT_EQ(d->keyAt(1), u"a"_qs);
    EXPECT_EQ(d->keyAt(43), u"key39"_qs);
    EXPECT_EQ(d->Item(u"a").text(), u"replaced value"_qs);
    EXPECT_EQ(d->Item(u"b").number().toString(), u"2"_qs);
    EXPECT_EQ(d->Item(u"c").text(), u"kept in the block"_qs);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(d->Item(u"key%1"_qs.arg(i)).number().toString(), QString::number(i));
    EXPECT_TRUE(d->Item(u"key40").isEmpty());
    EXPECT_EQ(d->Item(u"list").collection()->Count(), 22);
}

// Keys are stored once per text and shared: a key written twice must still
// be found twice, however it was read and however many members come first.
struct DuplicateCase {
    const char* text;
    const char* value;
    const char* key;  // the key named by the error line
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.text; }

class DuplicateKey : public testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateKey, KeepsTheFirstAndEndsTheObject) {
    const DuplicateCase& c = GetParam();
    const Value v = JSON::ParseaJSON(u8(c.text));
    EXPECT_EQ(dump(v), u8(c.value));
    EXPECT_EQ(JSON::ErroresJSON(),
              u"This key is already associated with an element of this collection: "_qs + u8(c.key) + u"\r\n"_qs);
}

INSTANTIATE_TEST_SUITE_P(Keys, DuplicateKey, testing::Values(
    DuplicateCase{"{'x': {'a': 1}, 'a': 2, 'a': 3}", "{x:{a:1},a:2}", "a"},
    DuplicateCase{"{'a key much longer than thirty-two characters': 1, \"a key much longer than thirty-two characters\": 2}",
                  "{akeymuchlongerthanthirty-twocharacters:1}", "akeymuchlongerthanthirty-twocharacters"},
    DuplicateCase{"{'two words': 1, twowords: 2}", "{twowords:1}", "twowords"},
    DuplicateCase{"{'\xc3\xb1' : 1, '\xc3\xb1': 2}", "{\xc3\xb1:1}", "\xc3\xb1"},
    DuplicateCase{"{k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9,k10:10,k11:11,k5:0}",
                  "{k1:1,k2:2,k3:3,k4:4,k5:5,k6:6,k7:7,k8:8,k9:9,k10:10,k11:11}", "k5"}));

TEST(StoredValues, KeysThatDifferOnlyInCaseOrAccentStayApart) {
    const Value v = JSON::ParseaJSON(u8("[{'Clave': 1, 'clave': 2, 'cl\xc3\xa1ve': 3}, {'clave': 4, 'Clave': 5}]"));
    ASSERT_EQ(JSON::ErroresJSON(), QString());
    const DictionaryPtr first = v.collection()->Item(1).dictionary();
    EXPECT_EQ(first->Item(u"clave").number().toString(), u"2"_qs);
    EXPECT_EQ(first->Item(u8("cl\xc3\xa1ve")).number().toString(), u"3"_qs);
    const DictionaryPtr second = v.collection()->Item(2).dictionary();
    EXPECT_EQ(second->Keys(), (QStringList{u"clave"_qs, u"Clave"_qs}));
    EXPECT_EQ(second->Item(u"Clave").number().toString(), u"5"_qs);
}

TEST(StoredValues, NumbersKeepEveryDigitAndTheirSign) {
    const Value v = JSON::ParseaJSON(
        u"[79228162514264337593543950335, -79228162514264337593543950335, 0.0000000000000000000000000001, "
        "-0.5, -0, 18446744073709551616, 1.50, 1e3]"_qs);
    ASSERT_EQ(JSON::ErroresJSON(), QString());
    EXPECT_EQ(dump(v), u"[79228162514264337593543950335,-79228162514264337593543950335,0.0000000000000000000000000001,"
                       "-0.5,0,18446744073709551616,1.5,1000]"_qs);
    const CollectionPtr c = v.collection();
    EXPECT_EQ(c->Item(7).number().scale(), 2);  // 1.50 as written
    EXPECT_EQ(c->Item(7), Value(Decimal::fromParts(15, 1, false)));
    EXPECT_FALSE(c->Item(4).number().isZero());
    EXPECT_TRUE(c->Item(4).number().isNegative());
}

// Plain numbers are read by a quick path; every split of digits around the
// point, with and without sign, must give what the full conversion gives.
TEST(StoredValues, QuickNumbersAgreeWithTheFullConversion) {
    const QString digits = u"98765432109876543210"_qs;
    for (const QString& sign : {u""_qs, u"-"_qs, u"+"_qs}) {
        for (int length = 1; length <= digits.size(); ++length) {
            for (int point = 0; point <= length; ++point) {
                for (const QString& lead : {u""_qs, u"000"_qs}) {
                    QString number = lead + digits.left(length);
                    if (point < length) number.insert(lead.size() + point, u'.');
                    number.prepend(sign);
                    Decimal want;
                    ASSERT_EQ(Decimal::parse(number, want), Decimal::ParseStatus::Ok) << number.toStdString();
                    const Value v = JSON::ParseaJSON(u'[' + number + u']');
                    ASSERT_EQ(JSON::ErroresJSON(), QString()) << number.toStdString();
                    const Decimal got = v.collection()->Item(1).number();
                    EXPECT_EQ(got.toString(), want.toString()) << number.toStdString();
                    EXPECT_EQ(got.scale(), want.scale()) << number.toStdString();
                }
            }
        }
    }
}

// A list a hundred times larger than the usual document, texts on every
// element: every element reads back, and the copy of the last outlives it.
TEST(StoredValues, HugeListReadsBackWhole) {
    constexpr int kCount = 200000;
    QString text = u"["_qs;
    text.reserve(kCount * 40);
    for (int i = 0; i < kCount; ++i)
        text += (i % 3 == 0 ? u"'element text %1' "_qs : i % 3 == 1 ? u"%1.25, "_qs : u"{'n': 'member %1'}, "_qs).arg(i);
    text.chop(2);  // the last ", "
    text += u"]"_qs;
    Value last;
    {
        const Value v = JSON::ParseaJSON(text);
        ASSERT_EQ(JSON::ErroresJSON(), QString());
        const CollectionPtr c = v.collection();
        ASSERT_EQ(c->Count(), kCount);
        for (int i = 0; i < kCount; i += 9973) {
            const Value& e = c->Item(i + 1);
            const QString want = i % 3 == 0 ? u"\"element text %1\""_qs : i % 3 == 1 ? u"%1.25"_qs : u"{n:\"member %1\"}"_qs;
            ASSERT_EQ(dump(e), want.arg(i)) << i;
        }
        last = c->Item(kCount - 1);
    }
    EXPECT_EQ(dump(last), u"\"element text 199998\""_qs);
}
