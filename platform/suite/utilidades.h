// The suite's text, number and folder utilities, its error box and the
// cipher of stored passwords. The class keeps no state; gUtilidades() is the
// program-wide instance, and any routine may hold an instance of its own.
//
// Rules this implementation fixes:
// - AlinearIzquierda / AlinearDerecha: exactly Largo characters; a longer
//   text keeps its first Largo characters (both sides); Largo <= 0 gives "".
// - ValorNumerico: the whole text must be one number in the session's
//   regional form (rt::ParseLocaleNumber: blanks around it ignored, one sign
//   in front, regional decimal separator, thousands separators only where
//   they group by three, a lone "." read as a decimal point when it cannot
//   be a thousands separator, an optional exponent). Anything else, the
//   empty text included, is 0. More than four decimals round half to even.
//   A number beyond the Currency range raises error 6.
// - ValorEntero: ValorNumerico rounded half to even to a whole number;
//   beyond 32 bits raises error 6.
// - CantidadPalabras: runs of characters other than blanks, tabs and line
//   breaks.
// - QuitarCaracteres: each non-empty argument is removed wherever it occurs
//   (an argument of several characters is removed as a whole).
// - LimpiarTexto: apostrophes and double quotes are removed (so the text can
//   stand between apostrophes), so are the characters * ? < > | that no file
//   name may hold; control characters (line breaks, tabs, ...) become one
//   blank each. Folder separators and the drive colon are kept; nothing else
//   changes, and the text is not trimmed.
// - NormalizarTexto: control characters and non-breaking spaces become
//   blanks and runs of blanks fold into one; letters are left as they are.
// - FormatoCodigo: the code trimmed and padded with blanks on the right to
//   Largo; a longer code is kept whole (never cut into another code); with
//   no Largo (0) the trimmed code.
// - CarpetaConBarra: one separator at the end: "\" for a folder written with
//   backslashes only, "/" otherwise; an empty folder stays empty (so a file
//   name joined to it stays relative instead of pointing at the root).
// - EstaEnLista: numbers compare as numbers; otherwise texts compare without
//   regard to letter case or trailing blanks (codes are stored padded). Null
//   is in no list.
// - TextoCampoFijo: the text up to its first NUL, without trailing blanks.
// - Encriptar / Desencriptar: see cifrado.h.
#pragma once

#include "platform/runtime/err.h"
#include "platform/runtime/variant.h"
#include "platform/ui/operator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace suite {

class Utilidades {
public:
    QString AlinearDerecha(const QString& Texto, int Largo) const;
    QString AlinearIzquierda(const QString& Texto, int Largo) const;
    rt::Currency ValorNumerico(const QString& Texto) const;
    std::int32_t ValorEntero(const QString& Texto) const;
    // Null and Empty read as the empty text; every other value as it is.
    rt::Variant ValorSinNulo(const rt::Variant& Valor) const;
    int CantidadPalabras(const QString& Texto) const;
    QString QuitarCaracteres(const QString& Texto, const QString& c1 = QString(), const QString& c2 = QString(),
                             const QString& c3 = QString()) const;
    QString Reemplazar(const QString& Texto, const QString& Buscar, const QString& Reemplazo) const;
    QString ReemplazarCadena(const QString& Texto, const QString& Buscar, const QString& Reemplazo) const;
    // Keeps the window inside the free area of its screen; Opcion True also
    // centres it there.
    void AjustarFormulario(QWidget* Formulario, bool Opcion = false) const;
    QString LimpiarTexto(const QString& Texto) const;
    QString FormatoCodigo(const QString& Texto, int Largo = 0) const;
    QString NormalizarTexto(const QString& Texto) const;
    // The library's own error box: the critical icon and the given buttons
    // (Abort, Retry, Ignore by default); the text names the error number,
    // the description and, when given, the routine. Returns the answer
    // (4 retry, 5 ignore, anything else: leave).
    int MostrarError(const rt::RuntimeError& Error, int Botones = ui::vbAbortRetryIgnore,
                     const QString& Rutina = QString()) const;
    QString Encriptar(const QString& Texto) const;
    QString Desencriptar(const QString& Texto) const;
    QString CarpetaConBarra(const QString& Carpeta) const;
    bool EstaEnLista(const rt::Variant& Valor, const QList<rt::Variant>& Lista) const;
    bool EstaEnLista(const QString& Valor, const QStringList& Lista) const;
    QString TextoCampoFijo(const QString& Texto) const;
};

// The program-wide instance, created on first use.
Utilidades& gUtilidades();

}  // namespace suite
