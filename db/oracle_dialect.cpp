/*
 * Turns SQL Server statement text into Oracle's dialect by a chain of text rewrites, without
 * parsing the statement. Traducir runs the passes in a fixed order, each taking the whole text
 * left by the one before, and they share no state. Row limits are wrapped first; the later passes
 * change function names, bracketed names, date literals, conversions and comparisons with the
 * empty text. A construct that a pass does not recognise is left as it was.
 */
#include "db/oracle_dialect.h"

#include "db/sql_text.h"
#include "platform/runtime/dates.h"

#include <QRegularExpression>

namespace db::oracle {

using namespace sqltext;

// Traducir uses this to tell a lone name from a statement; empty or blank text counts 0.
int CantidadPalabras(const QString& texto) {
    return int(texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

namespace {

int SaltarBlancos(const QString& s, int i) {
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

// Checks only where the word ends: "TOP" does not match at the start of "TOPE". The caller must
// pass an i that is already the start of a word.
bool PalabraEn(const QString& s, int i, const QString& word) {
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    const int fin = i + int(word.size());
    return fin <= s.size() && (fin == s.size() || !EsCaracterNombre(s[fin]));
}

// Splits "a, b, c" at the commas of depth 0 outside literals.
QStringList Argumentos(const QString& s) {
    // "f(a,b), 'x,y'" gives two pieces, "f(a,b)" and " 'x,y'": the first comma is at depth 1 and
    // the last is inside a literal. Blanks are kept, and empty text gives one empty piece.
    QStringList out;
    const auto dentro = MascaraLiterales(s);
    int depth = 0, start = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (dentro[size_t(i)]) continue;
        if (s[i] == QLatin1Char('(')) ++depth;
        else if (s[i] == QLatin1Char(')')) --depth;
        else if (s[i] == QLatin1Char(',') && depth == 0) {
            out << s.mid(start, i - start);
            start = i + 1;
        }
    }
    out << s.mid(start);
    return out;
}

// Rule for a name followed by "(" (blanks allowed between): replaces the name.
QString ReemplazarFuncion(const QString& s, const QString& name, const QString& with, bool exigeBlancoAntes) {
    QString out = s;
    for (int p = IndicePalabra(out, name); p >= 0; p = IndicePalabra(out, name, p + 1)) {
        const int q = SaltarBlancos(out, p + int(name.size()));
        if (q >= out.size() || out[q] != QLatin1Char('(')) continue;
        // With this flag a name at the start of the text, or after anything but a blank, stays: "
        // LEN(x)" changes, "(LEN(x)" does not.
        if (exigeBlancoAntes && (p == 0 || out[p - 1] != QLatin1Char(' '))) continue;
        out.replace(p, q - p, with);
    }
    return out;
}

// Returns an empty string for a literal that is not a date, which tells FechasLiterales to keep
// the original.
QString TextoFecha(const QString& literal) {
    const QString t = literal.trimmed();
    // Plain numbers are not dates here, though the date reader would take some.
    static const QString hora = QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?(\\s*[ap]\\.?m\\.?)?");
    // Takes day/month pairs, three-part dates and times alone. The \3 demands the same separator
    // twice, so "1/2/2020" fits and "1/2-2020" does not.
    static const QRegularExpression forma(
        QStringLiteral("^((\\d{1,2}/\\d{1,2}|\\d{1,4}([/.-])\\d{1,2}\\3\\d{1,4})(\\s+%1)?|%1)$").arg(hora),
        QRegularExpression::CaseInsensitiveOption);
    if (!forma.match(t).hasMatch()) return QString();
    bool ok = false;
    // The shape alone would admit "99/99/2020", so the date reader has the last word.
    const rt::Date d = rt::ParseDate(t, &ok);
    if (!ok) return QString();
    const QDateTime dt = rt::ToQDateTime(d);
    if (t.contains(QLatin1Char(':')))
        return QStringLiteral("TO_DATE('%1','DD/MM/YYYY HH24:MI:SS')").arg(dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    return QStringLiteral("TO_DATE('%1','DD/MM/YYYY')").arg(dt.toString(QStringLiteral("dd/MM/yyyy")));
}

}  // namespace

// "SELECT TOP 5 a FROM t" becomes "SELECT * FROM (SELECT a FROM t) WHERE ROWNUM <= 5". An ORDER BY
// stays inside the parentheses: Oracle numbers rows before sorting, so a limit at the same level
// would pick rows before the order is applied.
QString LimiteFilas(const QString& sql) {
    QString s = sql;
    for (int p = IndicePalabra(s, QStringLiteral("SELECT")); p >= 0; p = IndicePalabra(s, QStringLiteral("SELECT"), p + 1)) {
        int q = SaltarBlancos(s, p + 6);
        if (PalabraEn(s, q, QStringLiteral("DISTINCT")) || PalabraEn(s, q, QStringLiteral("ALL"))) {
            while (q < s.size() && EsCaracterNombre(s[q])) ++q;
            q = SaltarBlancos(s, q);
        }
        if (!PalabraEn(s, q, QStringLiteral("TOP"))) continue;
        const int topStart = q;
        int n = SaltarBlancos(s, q + 3);
        QString count;
        if (n < s.size() && s[n] == QLatin1Char('(')) {
            const int close = ParentesisDeCierre(s, n);
            if (close < 0) continue;
            count = s.mid(n + 1, close - n - 1).trimmed();
            n = close + 1;
        } else {
            const int from = n;
            while (n < s.size() && (s[n].isDigit())) ++n;
            count = s.mid(from, n - from);
        }
        // No digits after TOP, as in "TOP @n" or a column called TOP: this SELECT stays unchanged.
        if (count.isEmpty()) continue;
        const int after = SaltarBlancos(s, n);
        // The extent of this SELECT: its parentheses, or the rest of the text.
        int b = p - 1;
        while (b >= 0 && s[b].isSpace()) --b;
        int end = int(s.size());
        if (b >= 0 && s[b] == QLatin1Char('(')) {
            const int close = ParentesisDeCierre(s, b);
            if (close >= 0) end = close;
        }
        // Cuts out TOP and its count but keeps DISTINCT or ALL. The trailing semicolons go because
        // they would otherwise stand inside the new parentheses.
        QString inner = s.mid(p, topStart - p) + s.mid(after, end - after);
        while (inner.endsWith(QLatin1Char(' ')) || inner.endsWith(QLatin1Char(';'))) inner.chop(1);
        const QString prefix = QStringLiteral("SELECT * FROM (");
        const QString wrapped = prefix + inner + QStringLiteral(") WHERE ROWNUM <= ") + count;
        s = s.left(p) + wrapped + s.mid(end);
        // The next search starts at the inner SELECT, which has lost its TOP and is passed over,
        // so the same limit is not wrapped twice.
        p += int(prefix.size()) - 1;  // go on inside, for limits of sub-queries
    }
    return s;
}

QString FechasLiterales(const QString& sql) {
    QString out;
    int i = 0;
    while (i < sql.size()) {
        if (sql[i] != QLatin1Char('\'')) {
            out += sql[i++];
            continue;
        }
        int j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql[j] != QLatin1Char('\'')) continue;
            // A doubled quote is an escaped one and does not end the literal: 'it''s' is read as a
            // single literal.
            if (j + 1 < sql.size() && sql[j + 1] == QLatin1Char('\'')) { ++j; continue; }
            break;
        }
        const QString whole = sql.mid(i, j - i + 1);
        QString head = out;
        while (head.endsWith(QLatin1Char(' '))) head.chop(1);
        // A literal already inside TO_DATE( must stay plain text, or the call would be nested in
        // another.
        const bool yaEnvuelta = head.endsWith(QStringLiteral("TO_DATE("), Qt::CaseInsensitive);
        // An unclosed literal, where j ran to the end, is copied as it is.
        const QString fecha = yaEnvuelta || j >= sql.size() ? QString() : TextoFecha(sql.mid(i + 1, j - i - 1));
        out += fecha.isEmpty() ? whole : fecha;
        i = j + 1;
    }
    return out;
}

// CHARINDEX('a', name) becomes INSTR(name, 'a'), since Oracle takes the searched text first; a
// third argument, the start position, keeps its place. Calls nested in the arguments are
// translated by the recursion, so the loop goes on after the closing parenthesis.
QString Posiciones(const QString& sql) {
    QString s = sql;
    for (int p = IndicePalabra(s, QStringLiteral("CHARINDEX")); p >= 0; p = IndicePalabra(s, QStringLiteral("CHARINDEX"), p + 1)) {
        const int open = SaltarBlancos(s, p + 9);
        if (open >= s.size() || s[open] != QLatin1Char('(')) continue;
        const int close = ParentesisDeCierre(s, open);
        if (close < 0) continue;
        QStringList args = Argumentos(s.mid(open + 1, close - open - 1));
        if (args.size() < 2) continue;
        args.swapItemsAt(0, 1);
        for (QString& a : args) a = a.trimmed();
        const QString call = QStringLiteral("INSTR(") + Posiciones(args.join(QStringLiteral(", "))) + QLatin1Char(')');
        s = s.left(p) + call + s.mid(close + 1);
        p += int(call.size()) - 1;
    }
    return s;
}

QString Traducir(const QString& valor) {
    if (CantidadPalabras(valor) < 2)
        return valor.trimmed().compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH") : valor;
    QString s = LimiteFilas(valor);
    s = ReemplazarFuncion(s, QStringLiteral("LEN"), QStringLiteral("LENGTH"), true);
    s = ReemplazarFuera(s, QStringLiteral("["), QStringLiteral("\""));
    s = ReemplazarFuera(s, QStringLiteral("]"), QStringLiteral("\""));
    s = FechasLiterales(s);
    s = Posiciones(s);
    // CONVERT(NVARCHAR,d,103) becomes TO_CHAR(d,103) here and TO_CHAR(d,'DD/MM/YYYY') below; the
    // style step looks for "TO_CHAR(", so it must come later.
    s = ReemplazarFuera(s, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    s = ReemplazarFuera(s, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
    // Comparisons with the empty text: Oracle stores it as NULL.
    for (const QString& eq : {QStringLiteral("= ''"), QStringLiteral("=''")}) {
        // Only comparisons after the first WHERE change: in "UPDATE t SET a = '' WHERE b = ''" the
        // first one is an assignment and must stay.
        const int w = IndiceFuera(s, QStringLiteral("WHERE "));
        if (w < 0) break;
        for (int p = IndiceFuera(s, eq, w); p >= 0; p = IndiceFuera(s, eq, p)) {
            // The '' must be a whole empty literal, not the end of another one.
            const int fin = p + int(eq.size());
            if (fin < s.size() && s[fin] == QLatin1Char('\'')) { p = fin; continue; }
            s.replace(p, int(eq.size()), QStringLiteral(" IS NULL "));
        }
    }
    // Style 103 inside a TO_CHAR.
    for (int p = IndiceFuera(s, QStringLiteral("103")); p >= 0; p = IndiceFuera(s, QStringLiteral("103"), p + 3)) {
        // Only the nearest "(" before the number is looked at, so the 103 of "WHERE id = 103",
        // with no call before it, stays a number.
        const int open = s.lastIndexOf(QLatin1Char('('), p);
        if (open >= 7 && s.mid(open - 7, 8).compare(QLatin1String("TO_CHAR("), Qt::CaseInsensitive) == 0)
            s.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
    }
    s = ReemplazarFuncion(s, QStringLiteral("SUBSTRING"), QStringLiteral("SUBSTR"), false);
    s = ReemplazarFuncion(s, QStringLiteral("ISNULL"), QStringLiteral("NVL"), false);
    return s;
}

}  // namespace db::oracle
