/*
 * Fills the "?" marks of a command text with values written as SQL literals. Setting the text
 * scans it once and records the offset of each mark; textWith then copies the stretches between
 * those offsets and puts one literal in each gap. The offsets hold only for the text they were
 * found in, so the text, its marks and its id are replaced together.
 */
#include "platform/ado/ado.h"

#include <atomic>

namespace ado {

namespace {

// Atomic, so commands set on different threads still draw different ids; the first one handed out
// is 1.
std::atomic<quint64> ultimoId{0};

[[noreturn]] void wrongArguments() {
    throw AdoError(adErrInvalidArgument,
                   QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."),
                   QString(), 0, QStringLiteral("ADODB.Command"));
}

// Where the run that starts at i with `open` ends: after its closing
// character (a doubled closing character stands for one), or at the end.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar close) {
    // For 'a''b' starting at 0, the pair at 2 and 3 is stepped over and the quote at 5 ends the
    // run, giving 6.
    for (++i; i < s.size(); ++i) {
        if (s[i] != close) continue;
        if (i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

// The "?" of a text that stand outside literals, names and comments.
std::vector<qsizetype> findMarks(const QString& s) {
    std::vector<qsizetype> marks;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'')) {
            i = quotedEnd(s, i, QLatin1Char('\''));
        } else if (c == QLatin1Char('"')) {
            i = quotedEnd(s, i, QLatin1Char('"'));
        } else if (c == QLatin1Char('[')) {
            i = quotedEnd(s, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
            while (i < s.size() && s[i] != QLatin1Char('\n') && s[i] != QLatin1Char('\r')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? s.size() : end + 2;
        } else {
            if (c == QLatin1Char('?')) marks.push_back(i);
            ++i;
        }
    }
    return marks;
}

}  // namespace

Command::Command(const QString& commandText) { setCommandText(commandText); }

void Command::setCommandText(const QString& text) {
    text_ = text;
    marks_ = findMarks(text_);
    // Setting the same text again also gives a new id.
    id_ = ++ultimoId;
}

QString Command::literal(const Variant& v) {
    // Doubling the inner quotes keeps them inside the literal: O'Brien becomes 'O''Brien'. A value
    // that is neither text nor Int is refused below.
    if (v.isText()) return QLatin1Char('\'') + QString(v.toString()).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    if (v.kind() == Variant::Kind::Int) return QString::number(v.toInt64());
    wrongArguments();
}

QString Command::textWith(const std::vector<Variant>& values) const {
    // One value per mark, no more and no fewer; the loop below indexes both lists together.
    if (values.size() != marks_.size()) wrongArguments();
    QString out;
    out.reserve(text_.size() + 16 * qsizetype(values.size()));
    qsizetype from = 0;
    for (size_t i = 0; i < marks_.size(); ++i) {
        // With "a=? AND b=?" and the values 1 and x, the marks are 2 and 10 and the result is a=1
        // AND b='x'. Offsets refer to text_, not to out, so a "?" inside a value is not taken for
        // a mark.
        out += QStringView(text_).sliced(from, marks_[i] - from);
        out += literal(values[i]);
        from = marks_[i] + 1;
    }
    out += QStringView(text_).sliced(from);
    return out;
}

}  // namespace ado
