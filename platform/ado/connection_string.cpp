#include "platform/ado/connection_string.h"

#include <QStringList>

namespace ado {

namespace {
bool keyIs(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Splits "k = v; k2 = 'v;2'" into trimmed pairs. A value that starts with a
// quote runs to the matching quote (a doubled quote stands for one).
std::vector<std::pair<QString, QString>> splitPairs(const QString& s) {
    std::vector<std::pair<QString, QString>> out;
    qsizetype i = 0, n = s.size();
    while (i < n) {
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
        if (j < n && (s[j] == QLatin1Char('\'') || s[j] == QLatin1Char('"'))) {
            QChar q = s[j++];
            while (j < n) {
                if (s[j] == q) {
                    if (j + 1 < n && s[j + 1] == q) { value += q; j += 2; continue; }
                    ++j;
                    break;
                }
                value += s[j++];
            }
            qsizetype end = s.indexOf(QLatin1Char(';'), j);
            i = end < 0 ? n : end + 1;
        } else {
            qsizetype end = s.indexOf(QLatin1Char(';'), j);
            if (end < 0) end = n;
            value = s.mid(j, end - j).trimmed();
            i = end + 1;
        }
        if (!key.isEmpty()) out.emplace_back(key, value);
    }
    return out;
}
}  // namespace

ConnectionParams ConnectionParams::parse(const QString& text) {
    ConnectionParams p;
    p.items_ = splitPairs(text);
    return p;
}

QString ConnectionParams::value(std::initializer_list<const char*> keys) const {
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

QString odbcQuote(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString sqlServerOdbcString(const ConnectionParams& p, const QString& driver, int loginTimeoutSeconds) {
    QString server = p.value(ADO_KEYS_SERVER);
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) server = server.mid(4);
    QString port;
    qsizetype comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    if (server.isEmpty() || server == QLatin1String(".") || server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 ||
        server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        server = QStringLiteral("127.0.0.1");
    else if (server.startsWith(QLatin1String(".\\")) || server.startsWith(QLatin1String("(local)\\"), Qt::CaseInsensitive))
        server = QStringLiteral("127.0.0.1") + server.mid(server.indexOf(QLatin1Char('\\')));

    QStringList parts;
    parts << QStringLiteral("DRIVER=") + odbcQuote(driver);
    parts << QStringLiteral("SERVER=") + odbcQuote(server);
    if (!port.isEmpty()) parts << QStringLiteral("PORT=") + odbcQuote(port);
    QString db = p.value(ADO_KEYS_DATABASE);
    if (!db.isEmpty()) parts << QStringLiteral("DATABASE=") + odbcQuote(db);
    parts << QStringLiteral("UID=") + odbcQuote(p.value(ADO_KEYS_USER));
    parts << QStringLiteral("PWD=") + odbcQuote(p.value(ADO_KEYS_PASSWORD));
    QString app = p.value({"Application Name"});
    if (!app.isEmpty()) parts << QStringLiteral("APP=") + odbcQuote(app);
    QString wsid = p.value({"Workstation ID"});
    if (!wsid.isEmpty()) parts << QStringLiteral("WSID=") + odbcQuote(wsid);
    parts << QStringLiteral("TDS_Version=") + odbcQuote(QStringLiteral("7.4"));
    parts << QStringLiteral("ClientCharset=") + odbcQuote(QStringLiteral("UTF-8"));
    QString timeout = p.value({"Connect Timeout", "Connection Timeout", "Timeout"});
    bool ok = false;
    int t = timeout.toInt(&ok);
    parts << QStringLiteral("LoginTimeout=") + odbcQuote(QString::number(ok && t > 0 ? t : loginTimeoutSeconds));
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString oracleOdbcString(const ConnectionParams& p) {
    QStringList parts;
    parts << QStringLiteral("DSN=") + odbcQuote(p.value({"Data Source", "Server"}));
    parts << QStringLiteral("UID=") + odbcQuote(p.value(ADO_KEYS_USER));
    parts << QStringLiteral("PWD=") + odbcQuote(p.value(ADO_KEYS_PASSWORD));
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString reportedConnectionString(const QString& text) {
    ConnectionParams p = ConnectionParams::parse(text);
    QString persist = p.value({"Persist Security Info"});
    if (persist.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        persist.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return text;
    QStringList parts;
    for (const auto& [key, value] : p.items()) {
        bool secret = false;
        for (const char* k : ADO_KEYS_PASSWORD) secret = secret || keyIs(key, k);
        if (key.contains(QLatin1String("Password"), Qt::CaseInsensitive)) secret = true;
        if (secret) continue;
        QString v = value;
        if (v.contains(QLatin1Char(';')) || v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\'')))
            v = QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        parts << key + QLatin1Char('=') + v;
    }
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString scrubSecret(QString text, const QString& secret) {
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("****"));
    return text;
}

}  // namespace ado
