/*
 * Searches and replaces statement text while leaving quoted literals alone. MascaraLiterales marks
 * the literals once per text, and the searches built on IndiceSinMayusculas drop hits whose first
 * character is marked. A mask is valid only for the exact text it was made from, so it must be
 * rebuilt after any edit.
 */
#include "db/sql_text.h"

#include <algorithm>

namespace db::sqltext {

namespace {

char16_t minuscula(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

bool esAscii(const QString& s) { return QtPrivate::isAscii(QStringView(s)); }

}  // namespace

int IndiceSinMayusculas(const QString& s, const QString& what, int from) {
    // Signed sizes matter: when what is longer than s, n - m is negative and the scan below simply
    // does not run.
    const qsizetype n = s.size(), m = what.size();
    // Beyond ASCII, Qt's case folding decides (a few letters fold onto ASCII).
    if (m == 0 || from < 0 || !esAscii(what) || !esAscii(s)) return int(s.indexOf(what, from, Qt::CaseInsensitive));
    const char16_t* t = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* w = reinterpret_cast<const char16_t*>(what.constData());
    const char16_t primera = minuscula(w[0]);
    // Holding both cases of the first letter lets the scan reject most positions without folding
    // the text's characters.
    const char16_t otra = primera >= u'a' && primera <= u'z' ? char16_t(primera - (u'a' - u'A')) : primera;
    for (qsizetype i = from; i <= n - m; ++i) {
        if (t[i] != primera && t[i] != otra) continue;
        qsizetype k = 1;
        while (k < m && minuscula(t[i + k]) == minuscula(w[k])) ++k;
        if (k == m) return int(i);
    }
    return -1;
}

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
            // A doubled apostrophe is skipped as a pair: in 'it''s' the scan stops at 3, jumps to
            // 5 and closes at 6, masking 0 to 6. An empty '' closes at once.
            if (fin + 1 < n && c[fin + 1] == QLatin1Char('\'')) {
                fin += 2;
                continue;
            }
            break;
        }
        // An unclosed literal leaves fin at n or beyond, so the end is held to the last character.
        const int ultimo = std::min(fin, n - 1);
        for (int k = i; k <= ultimo; ++k) dentro[size_t(k)] = true;
        i = ultimo + 1;
    }
    return dentro;
}

int IndiceFuera(const QString& s, const QString& what, int from, const std::vector<bool>& dentro) {
    if (what.isEmpty()) return -1;
    // Advances by one, not by the length of what, so a hit starting inside a literal cannot hide
    // an overlapping one outside.
    for (int p = IndiceSinMayusculas(s, what, from); p >= 0; p = IndiceSinMayusculas(s, what, p + 1)) {
        if (!dentro[size_t(p)]) return p;
    }
    return -1;
}

int IndiceFuera(const QString& s, const QString& what, int from) {
    if (what.isEmpty()) return -1;
    // The literals are only worth masking once there is an occurrence at all.
    const int p = IndiceSinMayusculas(s, what, from);
    if (p < 0) return -1;
    return IndiceFuera(s, what, p, MascaraLiterales(s));
}

QString ReemplazarFuera(const QString& s, const QString& what, const QString& with) {
    if (what.isEmpty()) return s;
    int p = IndiceSinMayusculas(s, what, 0);
    if (p < 0) return s;
    // The mask and all positions belong to the source s; the result is built apart, so inserted
    // text is never searched again.
    const auto dentro = MascaraLiterales(s);
    QString out;
    out.reserve(s.size());
    int copiado = 0;
    while (p >= 0) {
        if (dentro[size_t(p)]) {
            p = IndiceSinMayusculas(s, what, p + 1);
            continue;
        }
        out += QStringView(s).mid(copiado, p - copiado);
        out += with;
        // Skips the whole match: in "A GO B", replacing " GO " finds 1, resumes at 5 and gives "A
        // B".
        copiado = p + int(what.size());
        p = IndiceSinMayusculas(s, what, copiado);
    }
    out += QStringView(s).mid(copiado);
    return out;
}

QString QuitarMarcador(const QString& s) { return ReemplazarFuera(s, kMarcadorAdmin, QString()); }

bool EsCaracterNombre(QChar c) {
    // The letter test follows Unicode, so Ñ or an accented letter continues a name as well.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
           c == QLatin1Char('$');
}

int IndicePalabra(const QString& s, const QString& word, int from) {
    int p = IndiceFuera(s, word, from);
    if (p < 0) return -1;
    const auto dentro = MascaraLiterales(s);
    for (; p >= 0; p = IndiceFuera(s, word, p + 1, dentro)) {
        // Both neighbours must be outside a name: searching TOP in "STOP TOP" rejects 1 and
        // returns 5.
        const bool antes = p == 0 || !EsCaracterNombre(s[p - 1]);
        const int fin = p + int(word.size());
        const bool despues = fin >= s.size() || !EsCaracterNombre(s[fin]);
        if (antes && despues) return p;
    }
    return -1;
}

// Expects open to be on a "(" outside the literals, which takes the depth to 1. For "(a,(b))" from
// 0 the depth goes 1, 2, 1, 0 and the answer is 6.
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
