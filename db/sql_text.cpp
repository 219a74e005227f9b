#include "db/sql_text.h"

#include <algorithm>

namespace db::sqltext {

std::vector<bool> MascaraLiterales(const QString& s) {
    const int n = int(s.size());
    std::vector<bool> dentro(size_t(n), false);
    const QChar* c = s.constData();
    int i = 0;
    while (i < n) {
        if (c[i] != QLatin1Char('\'')) {
            ++i;
            continue;
        }
        // From the opening apostrophe to the closing one, doubled ones inside.
        int fin = i + 1;
        for (;;) {
            while (fin < n && c[fin] != QLatin1Char('\'')) ++fin;
            if (fin + 1 < n && c[fin + 1] == QLatin1Char('\'')) {
                fin += 2;
                continue;
            }
            break;
        }
        const int ultimo = std::min(fin, n - 1);
        for (int k = i; k <= ultimo; ++k) dentro[size_t(k)] = true;
        i = ultimo + 1;
    }
    return dentro;
}

int IndiceFuera(const QString& s, const QString& what, int from, const std::vector<bool>& dentro) {
    if (what.isEmpty()) return -1;
    for (int p = s.indexOf(what, from, Qt::CaseInsensitive); p >= 0; p = s.indexOf(what, p + 1, Qt::CaseInsensitive)) {
        if (!dentro[size_t(p)]) return p;
    }
    return -1;
}

int IndiceFuera(const QString& s, const QString& what, int from) {
    if (what.isEmpty()) return -1;
    // The literals are only worth masking once there is an occurrence at all.
    const int p = s.indexOf(what, from, Qt::CaseInsensitive);
    if (p < 0) return -1;
    return IndiceFuera(s, what, p, MascaraLiterales(s));
}

QString ReemplazarFuera(const QString& s, const QString& what, const QString& with) {
    if (what.isEmpty()) return s;
    int p = s.indexOf(what, 0, Qt::CaseInsensitive);
    if (p < 0) return s;
    const auto dentro = MascaraLiterales(s);
    QString out;
    out.reserve(s.size());
    int copiado = 0;
    while (p >= 0) {
        if (dentro[size_t(p)]) {
            p = s.indexOf(what, p + 1, Qt::CaseInsensitive);
            continue;
        }
        out += QStringView(s).mid(copiado, p - copiado);
        out += with;
        copiado = p + int(what.size());
        p = s.indexOf(what, copiado, Qt::CaseInsensitive);
    }
    out += QStringView(s).mid(copiado);
    return out;
}

QString QuitarMarcador(const QString& s) { return ReemplazarFuera(s, kMarcadorAdmin, QString()); }

bool EsCaracterNombre(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

int IndicePalabra(const QString& s, const QString& word, int from) {
    int p = IndiceFuera(s, word, from);
    if (p < 0) return -1;
    const auto dentro = MascaraLiterales(s);
    for (; p >= 0; p = IndiceFuera(s, word, p + 1, dentro)) {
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
