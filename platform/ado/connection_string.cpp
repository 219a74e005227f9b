/*
 * Splits connection strings into keyword and value pairs, picks the database platform from them,
 * and removes passwords from text meant to be shown. Parsing first decides between the ODBC and
 * the OLE DB form, because that settles which characters quote a value. The pairs keep their order
 * and duplicates, and lookups ignore the case of keywords. The reported string is built by parsing
 * the text again and quoting values so that they can be split the same way; scrubSecret works on
 * free text such as messages and does not parse.
 */
#include "platform/ado/connection_string.h"

#include <QRegularExpression>
#include <QStringList>

namespace ado {

namespace {
bool keyIs(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Splits "k = v; k2 = 'v;2'" into trimmed pairs. A value that starts with a
// quote runs to the matching quote (a doubled quote stands for one); in an
// ODBC string the quotes are braces. A quote never closed is an error (the
// keyword is named, never the value): taking the rest as the value would
// send a value other than the one written.
std::vector<std::pair<QString, QString>> splitPairs(const QString& s, bool odbc, QString& error) {
    std::vector<std::pair<QString, QString>> out;
    qsizetype i = 0, n = s.size();
    while (i < n) {
        // In "abc;UID=x" the ';' at 3 comes before the '=' at 7, so "abc" is skipped and the scan
        // resumes at 4.
        qsizetype eq = s.indexOf(QLatin1Char('='), i);
        qsizetype semi = s.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {  // a fragment without '=': skip it
            if (semi < 0) break;
            i = semi + 1;
            continue;
        }
        QString key = s.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && s[j].isSpace()) ++j;
        QString value;
        // A quote counts only as the first character after the spaces; further in, it is an
        // ordinary character. Braces mean nothing special in an OLE DB string, nor do quotes in an
        // ODBC one.
        const bool quoted = j < n && (odbc ? s[j] == QLatin1Char('{') : (s[j] == QLatin1Char('\'') || s[j] == QLatin1Char('"')));
        if (quoted) {
            const QChar close = odbc ? QLatin1Char('}') : s[j];
            ++j;
            bool closed = false;
            while (j < n) {
                if (s[j] == close) {
                    // 'a''b' yields a'b: the pair adds one quote and the run goes on.
                    if (j + 1 < n && s[j + 1] == close) { value += close; j += 2; continue; }
                    ++j;
                    closed = true;
                    break;
                }
                value += s[j++];
            }
            if (!closed) {
                error = QStringLiteral("Format of the initialization string does not conform to the OLE DB specification: "
                                       "the value of the keyword '%1' opens a quote that is never closed.")
                            .arg(key);
                // The pairs read so far are dropped too, so a caller sees the error with an empty
                // list and not half a string.
                return {};
            }
            // A ';' inside the quotes has been consumed already, so this finds the real separator.
            // Anything between the closing quote and that ';' is ignored.
            qsizetype end = s.indexOf(QLatin1Char(';'), j);
            i = end < 0 ? n : end + 1;
        } else {
            qsizetype end = s.indexOf(QLatin1Char(';'), j);
            if (end < 0) end = n;
            value = s.mid(j, end - j).trimmed();
            // For the last pair this is n + 1, which ends the loop just as n does.
            i = end + 1;
        }
        // A pair such as "=x" has no keyword and is dropped; an empty value is kept.
        if (!key.isEmpty()) out.emplace_back(key, value);
    }
    return out;
}

bool startsWithDriver(const QString& text) {
    // Only the first keyword decides: "Driver={X};Server=a" is ODBC, "Server=a;Driver={X}" is not.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq > 0 && keyIs(text.left(eq).trimmed(), "Driver");
}

// A character that belongs to a word: a password next to one is part of
// another word and stays as it is.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
}  // namespace

ConnectionParams ConnectionParams::parse(const QString& text) {
    ConnectionParams p;
    // Must come before the split, which needs the form to know its quote characters.
    p.odbcForm_ = startsWithDriver(text);
    p.items_ = splitPairs(text, p.odbcForm_, p.error_);
    return p;
}

QString ConnectionParams::value(std::initializer_list<const char*> keys) const {
    // The order of the keys asked for outranks the order in the string: asking for A, then B, in
    // "B=1;A=2;A=3" gives 2. A keyword with an empty value gives the same result as a missing one;
    // has tells them apart.
    for (const char* k : keys)
        for (const auto& [key, v] : items_)
            if (keyIs(key, k)) return v;
    return QString();
}

bool ConnectionParams::has(std::initializer_list<const char*> keys) const {
    for (const char* k : keys)
        for (const auto& item : items_)
            if (keyIs(item.first, k)) return true;
    return false;
}

void ConnectionParams::set(const char* key, const QString& value) {
    std::initializer_list<const char*> user = ADO_KEYS_USER, pwd = ADO_KEYS_PASSWORD;
    // A key outside both groups replaces only its own entries. One from the user or password group
    // replaces the entries of its whole group, otherwise an old synonym could still be found first
    // by value.
    std::vector<const char*> synonyms{key};
    for (auto group : {user, pwd}) {
        bool inGroup = false;
        for (const char* k : group) inGroup = inGroup || keyIs(QLatin1String(key), k);
        if (inGroup) synonyms.assign(group.begin(), group.end());
    }
    std::erase_if(items_, [&](const auto& item) {
        for (const char* k : synonyms)
            if (keyIs(item.first, k)) return true;
        return false;
    });
    items_.emplace_back(QString::fromLatin1(key), value);
}

Platform choosePlatform(const ConnectionParams& p) {
    // The provider is tested before the server, so a "sqlite:" server has no effect beside an
    // Oracle or Jet provider. A string that matches nothing, even one without a provider, falls
    // through to SqlServer.
    QString provider = p.value({"Provider"});
    if (provider.contains(QLatin1String("OraOLEDB"), Qt::CaseInsensitive) ||
        provider.contains(QLatin1String("MSDAORA"), Qt::CaseInsensitive) ||
        provider.contains(QLatin1String("Oracle"), Qt::CaseInsensitive))
        return Platform::Oracle;
    if (provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive) ||
        provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive))
        return Platform::LocalFile;
    if (p.value(ADO_KEYS_SERVER).startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) return Platform::Sqlite;
    return Platform::SqlServer;
}

QString reportedConnectionString(const QString& text) {
    ConnectionParams p = ConnectionParams::parse(text);
    // A string that asks to keep its security information comes back word for word, password
    // included.
    QString persist = p.value({"Persist Security Info"});
    if (persist.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        persist.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return text;
    QStringList parts;
    for (const auto& [key, value] : p.items()) {
        bool secret = false;
        for (const char* k : ADO_KEYS_PASSWORD) secret = secret || keyIs(key, k);
        // Catches longer keywords that hold a password, such as "Jet OLEDB:Database Password".
        if (key.contains(QLatin1String("Password"), Qt::CaseInsensitive)) secret = true;
        if (secret) continue;
        QString v = value;
        if (p.odbcForm()) {
            // The parser trims unquoted values, so one with outer spaces needs braces to keep
            // them. As an example, a;b}c is written {a;b}}c}.
            if (v.contains(QLatin1Char(';')) || v.startsWith(QLatin1Char('{')) || v != v.trimmed())
                v = QLatin1Char('{') + v.replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
        } else if (v.contains(QLatin1Char(';')) || v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))) {
            // The value a;"b is written "a;""b", which splitPairs reads back unchanged.
            v = QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        }
        parts << key + QLatin1Char('=') + v;
    }
    // Ends in ';' even when no pair is left, in which case the result is a lone ';'.
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString scrubSecret(QString text, const QString& secret) {
    // A keyword's value runs to its closing quote or brace, else to ';' or the line end.
    static const QRegularExpression key(
        QStringLiteral("((?:Pwd|Password)\\s*=\\s*)(?:\"(?:[^\"]|\"\")*\"|'(?:[^']|'')*'|\\{(?:[^}]|\\}\\})*\\}|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // The keyword stays as written and only its value is masked: "PWD=abc;x" becomes "PWD=****;x".
    text.replace(key, QStringLiteral("\\1****"));
    // An empty search text matches at every position, so the second pass needs a secret with
    // something in it.
    if (secret.trimmed().isEmpty()) return text;
    const QString mask = QStringLiteral("****");
    for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at)) {
        const qsizetype end = at + secret.size();
        // The secret "sa" is masked in "user sa failed" but left alone in "message", where letters
        // touch it.
        const bool whole = (at == 0 || !wordChar(text[at - 1])) && (end == text.size() || !wordChar(text[end]));
        if (!whole) {
            // Moves on by one character, not by the secret's length, so an overlapping occurrence
            // is still tried.
            ++at;
            continue;
        }
        text.replace(at, secret.size(), mask);
        // Resumes after the mask; a secret of "*" would otherwise be found in its own mask without
        // end.
        at += mask.size();
    }
    return text;
}

}  // namespace ado
