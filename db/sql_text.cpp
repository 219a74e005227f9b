#include "db/sql_text.h"

namespace db::sqltext {

std::vector<bool> MascaraLiterales(const QString& s) {
    std::vector<bool> dentro(size_t(s.size()), false);
    bool enLiteral = false;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\'')) {
            if (!enLiteral) {
                enLiteral = true;
                dentro[size_t(i)] = true;
                continue;
            }
            dentro[size_t(i)] = true;
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {  // doubled: still inside
                dentro[size_t(i + 1)] = true;
                ++i;
                continue;
            }
            enLiteral = false;
            continue;
        }
        dentro[size_t(i)] = enLiteral;
    }
    return dentro;
}

int IndiceFuera(const QString& s, const QString& what, int from) {
    if (what.isEmpty()) return -1;
    const auto dentro = MascaraLiterales(s);
    for (int p = s.indexOf(what, from, Qt::CaseInsensitive); p >= 0; p = s.indexOf(what, p + 1, Qt::CaseInsensitive)) {
        if (!dentro[size_t(p)]) return p;
    }
    return -1;
}

QString ReemplazarFuera(const QString& s, const QString& what, const QString& with) {
    if (what.isEmpty()) return s;
    const auto dentro = MascaraLiterales(s);
    QString out;
    out.reserve(s.size());
    int i = 0;
    while (i < s.size()) {
        if (!dentro[size_t(i)] && QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0) {
            out += with;
            i += int(what.size());
        } else {
            out += s[i++];
        }
    }
    return out;
}

QString QuitarMarcador(const QString& s) { return ReemplazarFuera(s, kMarcadorAdmin, QString()); }

bool EsCaracterNombre(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

int IndicePalabra(const QString& s, const QString& word, int from) {
    for (int p = IndiceFuera(s, word, from); p >= 0; p = IndiceFuera(s, word, p + 1)) {
        const bool antes = p == 0 || !EsCaracterNombre(s[p - 1]);
        const int fin = p + int(word.size());
        const bool despues = fin >= s.size() || !EsCaracterNombre(s[fin]);
        if (antes && despues) return p;
    }
    return -1;
}

int ParentesisDeCierre(const QString& s, int open) {
    const auto dentro = MascaraLiterales(s);
    int depth = 0;
    for (int i = open; i < s.size(); ++i) {
        if (dentro[size_t(i)]) continue;
        if (s[i] == QLatin1Char('(')) ++depth;
        else if (s[i] == QLatin1Char(')') && --depth == 0) return i;
    }
    return -1;
}

}  // namespace db::sqltext
