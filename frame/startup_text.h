// Small text rules shared by start-up, the login and the session loader.
#pragma once

#include <QString>

namespace frame {

// Leading and trailing blanks removed (blanks only, as the stored texts use).
inline QString Recortar(const QString& s) {
    qsizetype a = 0, z = s.size();
    while (a < z && s[a] == QLatin1Char(' ')) ++a;
    while (z > a && s[z - 1] == QLatin1Char(' ')) --z;
    return s.mid(a, z - a);
}

inline bool IgualSinMayusculas(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Doubles every apostrophe and wraps the text in apostrophes.
inline QString LiteralTexto(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace frame
