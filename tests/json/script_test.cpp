#include "json/json_script.h"
#include "platform/runtime/err.h"
#include "platform/ui/scripted_operator.h"
#include "json_dump.h"

#include <QLocale>
#include <gtest/gtest.h>

using json::cJSONScript;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// n arrays nested one inside the other around 'x', inside the top-level one.
QString nested(int n) { return u'[' + QString(n, u'[') + u"'x'"_qs + QString(n, u']') + u']'; }

long errorOf(cJSONScript& script, const QString& text) {
    try {
        script.Eval(text);
    } catch (const rt::RuntimeError& e) {
        return e.Number;
    }
    return 0;
}

struct ScriptCase {
    const char* script;
    const char* output;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

}  // namespace

class ScriptOutput : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptOutput, EvaluatesToText) {
    cJSONScript script;
    EXPECT_EQ(script.Eval(u8(GetParam().script)), u8(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(Steps, ScriptOutput, testing::Values(
    ScriptCase{"['Hello ', 'world']", "Hello world"},
    ScriptCase{"[null]", "null"},
    ScriptCase{"[[1.50, true, false, null, 'a']]", "1.5truefalsenulla"},
    ScriptCase{"[]", ""},
    ScriptCase{"{'alert': {'message': 'never shown'}}", ""}));

INSTANTIATE_TEST_SUITE_P(Placeholders, ScriptOutput, testing::Values(
    ScriptCase{"[{'x': {'a': '1', 'b': '2'}}]", "<%X(1,2)%>"},
    ScriptCase{"[{'Shop': 'abc'}]", "<%SHOP(abc)%>"},
    ScriptCase{"[{'x': []}]", "<%X()%>"},
    ScriptCase{"[{'x': {'a': '1'}, 'y': 'z'}]", "<%X(1)%><%Y(z)%>"},
    ScriptCase{"[{'x': {'n': 2.50, 'b': true, 'e': ''}}]", "<%X(2.5,True,)%>"},
    ScriptCase{"[{'RETURN': '<%A%>'}]", "<%A%>"},
    ScriptCase{"[{'return': '1'}, {'Return': '2'}]", "12"}));

INSTANTIATE_TEST_SUITE_P(Variables, ScriptOutput, testing::Values(
    ScriptCase{"[{'set': {'name': 'v', 'value': 'abc'}}, {'get': {'name': 'v', 'default': 'none'}}]", "abc"},
    ScriptCase{"[{'get': {'name': 'v', 'default': {'x': 'none'}}}]", "<%X(none)%>"},
    ScriptCase{"[{'set': {'name': 'v', 'value': 'a'}}, {'set': {'name': 'v', 'value': 'b'}}, "
               "{'get': {'name': 'v'}}]", "b"},
    ScriptCase{"[{'set': {'name': 'v', 'value': {'get': {'name': 'w', 'default': 'd'}}}}, "
               "{'get': {'name': 'v'}}]", "d"},
    ScriptCase{"[{'set': {'name': 'v', 'value': ''}}, {'get': {'name': 'v', 'default': 'empty'}}]", "empty"},
    ScriptCase{"[{'set': {'name': 'V', 'value': 'a'}}, {'get': {'name': 'v', 'default': 'case'}}]", "case"},
    // A numeric name is stored under its text, so "get" finds it.
    ScriptCase{"[{'set': {'name': 5, 'value': 'five'}}, {'get': {'name': '5'}}, {'get': {'name': 5}}]",
               "fivefive"}));

INSTANTIATE_TEST_SUITE_P(Conditions, ScriptOutput, testing::Values(
    ScriptCase{"[{'if': {'value1': 'A', 'value2': 'a', 'type': 'EQ', 'true': 'yes', 'false': 'no'}}]", "yes"},
    ScriptCase{"[{'if': {'value1': '10', 'value2': '9', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "no"},
    ScriptCase{"[{'if': {'value1': 'b', 'value2': 'B', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "yes"},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'gte', 'true': 'yes', 'false': 'no'}}]", "yes"},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'lte', 'true': 'yes', 'false': 'no'}}]", "yes"},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'lt', 'true': 'yes', 'false': 'no'}}]", "no"},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'ne', 'true': 'yes', 'false': 'no'}}]", "no"},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'a', 'true': 'yes'}}]", ""},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'a', 'type': null, 'true': 'yes', 'false': 'no'}}]", "no"},
    ScriptCase{"[{'if': {'value1': 'a', 'value2': 'b', 'type': 'lt', 'true': {'x': 'y'}}}]", "<%X(y)%>"},
    ScriptCase{"[{'if': {'value1': 1.5, 'value2': '1.5', 'type': 'eq', 'true': 'same'}}]", "same"},
    ScriptCase{"[{'switch': {'case': 'B', 'default': 'none', 'items': "
               "[{'case': 'a', 'return': '1'}, {'case': 'b', 'return': '2'}, {'case': 'b', 'return': '3'}]}}]", "2"},
    ScriptCase{"[{'switch': {'case': 'c', 'default': 'none', 'items': [{'case': 'a', 'return': '1'}]}}]", "none"},
    ScriptCase{"[{'switch': {'case': 'a', 'default': 'none', 'items': [{'case': null, 'return': '1'}, "
               "{'case': 'A', 'return': '2'}]}}]", "2"},
    ScriptCase{"[{'switch': {'case': 'true', 'items': [{'case': true, 'return': {'x': 'y'}}]}}]", "<%X(y)%>"},
    ScriptCase{"[{'switch': {'case': {'return': 'A'}, 'items': [{'case': 'a', 'return': 'ok'}]}}]", "ok"}));

TEST(ScriptOutput, NumbersUsePointWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cJSONScript script;
    const QString out = script.Eval(u"[[1234.5], {'x': {'a': 0.25}}]"_qs);
    QLocale::setDefault(saved);
    EXPECT_EQ(out, u"1234.5<%X(0.25)%>"_qs);
}

TEST(ScriptOutput, VariablesLastAcrossEvaluations) {
    cJSONScript script;
    EXPECT_EQ(script.Eval(u"[{'set': {'name': 'who', 'value': 'Ana'}}]"_qs), QString());
    EXPECT_EQ(script.Eval(u"['Hi ', {'get': {'name': 'who'}}]"_qs), u"Hi Ana"_qs);
    cJSONScript other;
    EXPECT_EQ(other.Eval(u"[{'get': {'name': 'who', 'default': '?'}}]"_qs), u"?"_qs);
}

struct ErrorCase {
    const char* script;
    long number;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.script; }

class ScriptError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptError, ReachesTheCaller) {
    cJSONScript script;
    EXPECT_EQ(errorOf(script, u8(GetParam().script)), GetParam().number);
    // The nesting counter is restored: the full depth is still available.
    EXPECT_EQ(script.Eval(nested(40)), u"x"_qs);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptError, testing::Values(
    ErrorCase{"[{'x': 5}]", rt::errObjectRequired},
    ErrorCase{"[{'x': true}]", rt::errObjectRequired},
    ErrorCase{"[{'x': null}]", rt::errObjectRequired},
    ErrorCase{"[5]", rt::errObjectRequired},
    ErrorCase{"[true]", rt::errObjectRequired},
    ErrorCase{"[{'alert': 'just text'}]", rt::errObjectRequired},
    ErrorCase{"[{'alert': ['a']}]", rt::errInvalidCall},
    ErrorCase{"[{'switch': {'case': 'a'}}]", rt::errObjectRequired},
    ErrorCase{"[{'switch': {'case': 'a', 'items': ['a']}}]", rt::errObjectRequired},
    ErrorCase{"[{'switch': {'case': 'a', 'items': [{'case': {}}]}}]", rt::errTypeMismatch},
    ErrorCase{"[{'return': {'a': 'b'}}]", rt::errTypeMismatch},
    ErrorCase{"[{'x': {'a': null}}]", 94},
    ErrorCase{"[{'x': {'a': ['b']}}]", rt::errTypeMismatch},
    ErrorCase{"[[[[[[{'if': {'value1': 'a', 'value2': 'a', 'type': 'eq', 'true': {'y': 7}}}]]]]]]",
              rt::errObjectRequired}));

TEST(ScriptNesting, FortyOneEvaluationsNest) {
    cJSONScript script;
    EXPECT_EQ(script.Eval(nested(40)), u"x"_qs);
    EXPECT_EQ(script.Eval(nested(41)), u"ERROR: Nesting level exceeded."_qs);
    EXPECT_EQ(script.Eval(u"['a', "_qs + nested(45).mid(1)), u"aERROR: Nesting level exceeded."_qs);
}

TEST(ScriptDialogs, ParserErrorShowsTheErrorText) {
    ui::ScriptedOperator op;
    op.boxAnswers = {ui::vbOK, ui::vbOK};
    ui::ScopedOperator scoped(op);
    cJSONScript script;
    EXPECT_EQ(script.Eval(u"[1,,"_qs), QString());
    EXPECT_EQ(script.Eval(u"'text'"_qs), QString());
    ASSERT_EQ(op.boxes.size(), 2u);
    EXPECT_EQ(op.boxes[0].title, u"Parser Error"_qs);
    EXPECT_EQ(op.boxes[0].style, ui::vbExclamation | ui::vbOKOnly);
    EXPECT_EQ(op.boxes[0].prompt, u"Type mismatch: ,\r\n"_qs);
    EXPECT_EQ(op.boxes[1].prompt, u"Invalid JSON"_qs);
}

TEST(ScriptDialogs, AlertShowsMessageAndAddsNothing) {
    ui::ScriptedOperator op;
    op.boxAnswers = {ui::vbOK};
    ui::ScopedOperator scoped(op);
    cJSONScript script;
    const QString out = script.Eval(
        u"['<', {'alert': {'message': {'x': 'm'}, 'title': 'T'}}, '>']"_qs);
    EXPECT_EQ(out, u"<>"_qs);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].prompt, u"<%X(m)%>"_qs);
    EXPECT_EQ(op.boxes[0].title, u"T"_qs);
    EXPECT_EQ(op.boxes[0].style, ui::vbInformation | ui::vbOKOnly);
}

TEST(ScriptDialogs, InputAnswersAndCancel) {
    ui::ScriptedOperator op;
    op.inputAnswers = {u"Ana"_qs, QString()};
    ui::ScopedOperator scoped(op);
    cJSONScript script;
    const QString out = script.Eval(
        u"[{'set': {'name': 'n', 'value': {'input': {'prompt': 'Name?', 'title': 'Who', 'default': 'nobody'}}}}, "
        "{'get': {'name': 'n'}}, '|', {'input': {'prompt': 'Again?'}}, '|']"_qs);
    EXPECT_EQ(out, u"Ana||"_qs);
    ASSERT_EQ(op.inputs.size(), 2u);
    EXPECT_EQ(op.inputs[0].prompt, u"Name?"_qs);
    EXPECT_EQ(op.inputs[0].title, u"Who"_qs);
    EXPECT_EQ(op.inputs[0].deflt, u"nobody"_qs);
    EXPECT_EQ(op.inputs[1].deflt, QString());
}

TEST(ScriptDialogs, OnlyTheChosenBranchRuns) {
    ui::ScriptedOperator op;  // any box would fail: none is scripted
    ui::ScopedOperator scoped(op);
    cJSONScript script;
    EXPECT_EQ(script.Eval(u"[{'if': {'value1': 'a', 'value2': 'b', 'type': 'eq', 'true': "
                          "{'input': {'prompt': 'never'}}, 'false': 'skipped'}}]"_qs),
              u"skipped"_qs);
    EXPECT_TRUE(op.inputs.empty());
}
