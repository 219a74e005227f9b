// Text helpers shared by the statement rewrites: where the quoted literals of
// a statement lie, searches that skip them, whole-identifier matching and the
// administrator marker.
#pragma once

#include <QString>
#include <vector>

namespace db::sqltext {

// The marker that asks for the real object instead of its synonym.
inline const QString kMarcadorAdmin = QStringLiteral("@Admin_");

// For every character of s: true when it lies inside a quoted literal (from an
// apostrophe to the next apostrophe that is not doubled, both included). An
// unclosed literal runs to the end of the text.
std::vector<bool> MascaraLiterales(const QString& s);

// Position of the first case-insensitive occurrence of what at or after from
// whose first character lies outside the literals; -1 when none.
int IndiceFuera(const QString& s, const QString& what, int from = 0);
// The same with the literals of s already masked (dentro = MascaraLiterales(s)),
// for callers that search one text several times.
int IndiceFuera(const QString& s, const QString& what, int from, const std::vector<bool>& dentro);
inline bool ContieneFuera(const QString& s, const QString& what) { return IndiceFuera(s, what) >= 0; }

// Replaces every case-insensitive occurrence of what that starts outside the
// literals by with.
QString ReemplazarFuera(const QString& s, const QString& what, const QString& with);

// Removes every marker that stands outside the literals.
QString QuitarMarcador(const QString& s);

// Letters, digits, "_", "@", "#" and "$": characters that continue a name.
bool EsCaracterNombre(QChar c);

// Position of the next whole-word occurrence (case ignored) of word at or
// after from, outside the literals; -1 when none.
int IndicePalabra(const QString& s, const QString& word, int from = 0);

// Index of the ")" that closes the "(" at open, skipping literals; -1 when
// it is never closed.
int ParentesisDeCierre(const QString& s, int open);

// Position of the first occurrence of what at or after from, letter case
// ignored: QString::indexOf(what, from, Qt::CaseInsensitive), answered with
// a plain scan when both texts are ASCII (the statements the system writes).
int IndiceSinMayusculas(const QString& s, const QString& what, int from = 0);

// Case-insensitive containment (the plain test the class uses on whole texts).
inline bool Contiene(const QString& s, const QString& what) {
    return what.isEmpty() || IndiceSinMayusculas(s, what) >= 0;
}

}  // namespace db::sqltext
