// The selection formula of a report: comparisons of report fields written in
// braces ({Alias.Campo}, names may hold blanks: {MV_ASIENTOS.NUMERO ASIENTO})
// with texts between apostrophes ('' inside stands for one), texts between
// double quotes, numbers, or other fields; joined by AND, OR and NOT in any
// letter case, with parentheses. A blank formula selects every record.
//
// LeerSeleccion turns the text into a tree; a text that does not read as a
// formula raises errSeleccion naming the position, so a bad formula never
// selects more than it says. The tree is turned into SQL by consulta.h and
// evaluated on rows in memory by Evaluar (band conditions of a template).
//
// A run of one operator (A OR B OR C ...) is one node holding every operand,
// however long the run: a selection of a hundred thousand terms reads,
// evaluates and becomes SQL without the stack growing per term. Only
// parentheses and NOT nest, and no deeper than kNivelesSeleccion.
#pragma once

#include "platform/runtime/variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace report {

// A field as the formula writes it.
struct CampoFormula {
    QString alias;
    QString campo;
    QString texto() const { return QLatin1Char('{') + alias + QLatin1Char('.') + campo + QLatin1Char('}'); }
};

struct Operando {
    enum class Tipo { Campo, Valor };
    Tipo tipo = Tipo::Valor;
    CampoFormula campo;  // Campo
    rt::Variant valor;   // Valor: text or number
};

enum class Comparador { Igual, Distinto, Menor, Mayor, MenorIgual, MayorIgual };

struct NodoSeleccion {
    enum class Tipo { Comparacion, Y, O, No };
    Tipo tipo = Tipo::Comparacion;
    Operando izquierdo, derecho;
    Comparador comparador = Comparador::Igual;
    std::vector<NodoSeleccion> hijos;  // Y and O: two or more, in the order written; No: one
};

// How deep parentheses and NOT may nest in a formula.
inline constexpr int kNivelesSeleccion = 16;

// nullopt for a blank formula. Raises errSeleccion for anything that is not a
// formula of the form above, and for one nested deeper than
// kNivelesSeleccion.
std::optional<NodoSeleccion> LeerSeleccion(const QString& formula);

// Every field the tree names, in the order written.
QList<CampoFormula> CamposDe(const NodoSeleccion& nodo);

// Evaluates the tree on one record as the database would: numbers compare
// as numbers, texts without regard to letter case or trailing blanks; a
// comparison with Null is unknown (so is its NOT), and only a true whole
// selects.
using ValorDeCampo = std::function<rt::Variant(const CampoFormula&)>;
bool Evaluar(const NodoSeleccion& nodo, const ValorDeCampo& valor);

// One sort field: "+{A.F}" ascending, "-{A.F}" descending ("{A.F}" alone is
// ascending). nullopt for a blank text; anything else raises errSeleccion.
struct CampoOrden {
    CampoFormula campo;
    bool descendente = false;
};
std::optional<CampoOrden> LeerOrden(const QString& texto);

}  // namespace report
