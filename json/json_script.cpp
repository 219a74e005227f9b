/*
 * Runs a parsed JSON script and gathers its output into one text. Eval walks the top-level array
 * and passes containers to ExecCommand, which hands dictionaries to ExecDictionary; that in turn
 * evaluates members through ExecCommand. The nested calls share lDepth, which bounds the
 * recursion. Variables are kept in oVars as finished texts, so reading one back does not run the
 * commands that produced it again.
 */
#include "json/json_script.h"

#include "json/json_reader.h"
#include "json/string_builder.h"
#include "platform/runtime/err.h"
#include "platform/ui/operator.h"

namespace json {

namespace {

[[noreturn]] void objectRequired() {
    throw rt::RuntimeError(rt::errObjectRequired, QStringLiteral("Object required"));
}

// A value taken as text, without evaluation: texts as they are, numbers in
// plain digits, booleans as "True"/"False", Empty as "". Null and objects
// have no text form.
QString textOf(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: return QString();
    case Value::Kind::Text: return v.text();
    case Value::Kind::Number: return v.number().toString();
    case Value::Kind::Boolean: return v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Null: throw rt::RuntimeError(94, QStringLiteral("Invalid use of Null"));
    case Value::Kind::Dictionary:
    case Value::Kind::Collection: break;
    }
    throw rt::RuntimeError(rt::errTypeMismatch, QStringLiteral("Type mismatch"));
}

// The command object of one key: a dictionary, a collection, or none when
// the key's value is a text (its argument text).
class Command {
public:
    explicit Command(const Value& v) : v_(v) {
        // Checked before the key's name is looked at, so {"return": 5} raises "Object required"
        // although textOf could write the number.
        if (!v.isText() && !v.isObject()) objectRequired();
    }
    bool hasArgumentText() const { return v_.isText(); }
    // A named member; Empty when the dictionary lacks it.
    Value member(QStringView name) const {
        if (v_.isDictionary()) return v_.dictionary()->Item(name);
        if (v_.isCollection())
            throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("Invalid procedure call or argument"));
        objectRequired();
    }
    // Placeholder arguments: the argument text, or the members of a
    // dictionary as text joined by ",".
    QString arguments() const {
        // Members are not evaluated: {"foo": {"a": "x", "b": true}} becomes "<%FOO(x,True)%>", and
        // a collection gives empty parentheses.
        if (v_.isText()) return v_.text();
        QString args;
        if (v_.isDictionary()) {
            const Dictionary& d = *v_.dictionary();
            for (int i = 0; i < d.Count(); ++i) {
                if (i) args += u',';
                args += textOf(d.valueAt(i));
            }
        }
        return args;
    }

private:
    const Value& v_;
};

bool compareHolds(const QString& type, const QString& a, const QString& b) {
    // "eq" ignores case but the ordering tests do not: "A" is "eq" to "a", yet not "gte". Digits
    // are ordered as text too, so "10" is "lt" "9".
    if (type == u"eq") return a.toLower() == b.toLower();
    const int c = QString::compare(a, b, Qt::CaseSensitive);  // by UTF-16 code
    if (type == u"gt") return c > 0;
    if (type == u"lt") return c < 0;
    if (type == u"gte") return c >= 0;
    if (type == u"lte") return c <= 0;
    return false;
}

}  // namespace

QString cJSONScript::Eval(const QString& sJSON) {
    const Value script = JSON::ParseaJSON(sJSON);
    const QString errors = JSON::ErroresJSON();
    if (!errors.isEmpty() || !script.isObject()) {
        ui::MsgBox(errors, ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Parser Error"));
        return QString();
    }
    // A top-level object has no steps by position: nothing is evaluated.
    if (!script.isCollection()) return QString();
    // The temporary reference ends with this statement; script keeps the list alive.
    const Collection& steps = *script.collection();
    cStringBuilder out;
    const int count = steps.Count();
    for (int i = 1; i <= count; ++i) {
        const Value& step = steps.Item(i);
        // A bare number or boolean raises an error at this level, while inside a nested array
        // ExecCommand writes it out.
        if (step.isNull()) out.Append(u"null");
        else if (step.isText()) out.Append(step.textView());
        else if (step.isObject()) out.Append(ExecCommand(step));
        else objectRequired();
    }
    return out.toString();
}

QString cJSONScript::ExecCommand(const Value& obj) {
    // Tested before the increment: calls entered with lDepth 0 to 40 run, and one nested below
    // those returns the message as ordinary output.
    if (lDepth > kMaxDepth) return QStringLiteral("ERROR: Nesting level exceeded.");
    struct DepthGuard {
        std::int32_t& depth;
        explicit DepthGuard(std::int32_t& d) : depth(d) { ++depth; }
        // Also runs when an error unwinds the call; otherwise lDepth would stay raised and later
        // runs on this instance would reach the limit early.
        ~DepthGuard() { --depth; }
    } guard(lDepth);

    switch (obj.kind()) {
    case Value::Kind::Null: return QStringLiteral("null");
    case Value::Kind::Text: return obj.text();
    case Value::Kind::Boolean: return obj.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    // The temporary reference lasts until the call returns, so the dictionary stays alive while
    // its commands run.
    case Value::Kind::Dictionary: return ExecDictionary(*obj.dictionary());
    case Value::Kind::Collection: {
        cStringBuilder out;
        const CollectionPtr list = obj.collection();  // held while its elements run
        for (const Value& item : list->items()) out.Append(ExecCommand(item));
        return out.toString();
    }
    case Value::Kind::Number: return obj.number().toString().replace(u',', u'.');
    case Value::Kind::Empty: break;
    }
    return QString();
}

// Commands run in insertion order. Their names match in any case, but member names are looked up
// exactly: "Value" is not found as "value".
QString cJSONScript::ExecDictionary(const Dictionary& commands) {
    cStringBuilder out;
    for (int i = 0; i < commands.Count(); ++i) {
        const Command cmd(commands.valueAt(i));
        const QString key = commands.keyAt(i).toLower();
        auto eval = [&](QStringView name) { return ExecCommand(cmd.member(name)); };

        if (key == u"alert") {
            // Evaluated into locals because C++ does not fix the order of call arguments, and
            // nested commands such as "input" have visible effects.
            const QString message = eval(u"message");
            const QString title = eval(u"title");
            ui::MsgBox(message, ui::vbInformation | ui::vbOKOnly, title);
        } else if (key == u"input") {
            const QString prompt = eval(u"prompt");
            const QString title = eval(u"title");
            const QString deflt = eval(u"default");
            out.Append(ui::InputBox(prompt, title, deflt));
        } else if (key == u"switch") {
            // The default is evaluated even when an item matches, so commands inside it take
            // effect either way.
            QString result = eval(u"default");
            const QString wanted = eval(u"case").toLower();
            // Kept as a Value because the loop below walks a span, which holds no reference to the
            // list.
            const Value items = cmd.member(u"items");
            if (!items.isCollection()) objectRequired();
            for (const Value& item : items.collection()->items()) {
                if (!item.isDictionary()) objectRequired();
                // A null case has no text and matches nothing.
                const Value itemCase = item.dictionary()->Item(u"case");
                // Lower-casing both sides lets a case of true match: ExecCommand writes "true",
                // textOf "True". An item without "case" has the text "" and matches an empty
                // wanted text.
                if (!itemCase.isNull() && textOf(itemCase).toLower() == wanted) {
                    result = ExecCommand(item.dictionary()->Item(u"return"));
                    break;
                }
            }
            out.Append(result);
        } else if (key == u"set") {
            const QString value = eval(u"value");
            // Stored under the name's text, the form "get" looks it up by.
            const QString name = textOf(cmd.member(u"name"));
            if (!oVars) oVars = Dictionary::create();
            oVars->Set(name, value);
        } else if (key == u"get") {
            const QString name = textOf(cmd.member(u"name"));
            QString result = oVars ? ExecCommand(oVars->Item(name)) : QString();
            // A variable set to "" falls back to the default too; here the default is evaluated
            // only when needed.
            if (result.isEmpty()) result = eval(u"default");
            out.Append(result);
        } else if (key == u"if") {
            const QString value1 = eval(u"value1");
            const QString value2 = eval(u"value2");
            // A null type names no comparison: the "false" branch runs.
            const Value typeValue = cmd.member(u"type");
            const QString type = typeValue.isNull() ? QString() : textOf(typeValue).toLower();
            // Only the chosen branch is evaluated, so commands in the other one have no effect.
            out.Append(eval(compareHolds(type, value1, value2) ? u"true" : u"false"));
        } else if (key == u"return") {
            out.Append(textOf(commands.valueAt(i)));
        } else {
            out.Append(QStringLiteral("<%") + commands.keyAt(i).toUpper() + QStringLiteral("(") + cmd.arguments() + QStringLiteral(")%>"));
        }
    }
    return out.toString();
}

}  // namespace json
