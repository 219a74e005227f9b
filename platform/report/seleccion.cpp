/*
 * Reads the text of a selection formula into a tree of comparisons and evaluates that tree on one
 * record; it also reads single sort fields. Lector cuts the text into symbols and keeps one of
 * them read ahead, and Analizador descends by precedence, asking Lector for the current symbol to
 * choose each branch. The resulting NodoSeleccion owns its children and copies of its fields and
 * values, so it outlives both helpers. Evaluation walks the same tree, fetching field values
 * through a callback and carrying "unknown" as an empty optional until Evaluar turns the result
 * into a plain bool. Text that does not read raises errSeleccion.
 */
#include "platform/report/seleccion.h"

#include "platform/report/errores.h"

namespace report {
namespace {

// One symbol of the formula. The type says which member counts: campo for Campo, valor for Texto
// and Numero, comparador for Comparador; in the rest they keep their defaults.
struct Simbolo {
    enum class Tipo { Fin, Campo, Texto, Numero, Comparador, Y, O, No, Abre, Cierra };
    Tipo tipo = Tipo::Fin;
    qsizetype posicion = 0;  // 1-based, for messages
    CampoFormula campo;
    rt::Variant valor;
    Comparador comparador = Comparador::Igual;
};

// Reads one symbol ahead: s_ is the symbol the parser is looking at and i_ already stands after
// it. The constructor reads the first symbol, so it can raise too.
class Lector {
public:
    explicit Lector(const QString& texto) : t_(texto) { avanzar(); }

    const Simbolo& actual() const { return s_; }
    // The copy is taken first because avanzar overwrites s_. A misspelt following symbol raises
    // here, before the caller has handled the one it took.
    Simbolo tomar() {
        Simbolo s = s_;
        avanzar();
        return s;
    }
    [[noreturn]] void error(const QString& motivo, qsizetype posicion) const {
        // The reason goes in last: it may quote formula text, and a "%1" in that text would
        // otherwise be taken as a place for the next argument.
        Fallar(errSeleccion, QStringLiteral("La fórmula de selección no es válida (posición %1): %2").arg(posicion).arg(motivo));
    }

private:
    void avanzar() {
        while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
        // Starting from a fresh symbol keeps values of the previous one from leaking in. At the
        // end of the text it stays Fin, placed one past the last character, and further calls give
        // Fin again.
        s_ = Simbolo();
        s_.posicion = i_ + 1;
        if (i_ >= t_.size()) return;
        const QChar c = t_[i_];
        if (c == QLatin1Char('{')) return campo();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) return texto(c);
        if (c.isDigit() || (c == QLatin1Char('.') && i_ + 1 < t_.size() && t_[i_ + 1].isDigit())) return numero(false);
        // There is no subtraction in a formula, so a minus can be just the sign of a number and
        // must touch it: "-5" and "-.5" read, "- 5" is an unexpected character. The position noted
        // before the step remains that of the sign.
        if (c == QLatin1Char('-') && i_ + 1 < t_.size() && (t_[i_ + 1].isDigit() || t_[i_ + 1] == QLatin1Char('.'))) {
            ++i_;
            return numero(true);
        }
        if (c == QLatin1Char('(')) return simple(Simbolo::Tipo::Abre);
        if (c == QLatin1Char(')')) return simple(Simbolo::Tipo::Cierra);
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) return comparador();
        if (c.isLetter()) return palabra();
        error(QStringLiteral("carácter inesperado \"%1\"").arg(c), s_.posicion);
    }

    void simple(Simbolo::Tipo tipo) {
        s_.tipo = tipo;
        ++i_;
    }

    void campo() {
        const qsizetype cierre = t_.indexOf(QLatin1Char('}'), i_ + 1);
        if (cierre < 0) error(QStringLiteral("falta la llave de cierre"), s_.posicion);
        const QString dentro = t_.mid(i_ + 1, cierre - i_ - 1);
        // The first point separates alias and column, so {A.B.C} is column "B.C" of alias "A".
        // Blanks inside a name stay; those around it are trimmed.
        const qsizetype punto = dentro.indexOf(QLatin1Char('.'));
        if (punto < 0) error(QStringLiteral("el campo {%1} no nombra tabla y columna").arg(dentro), s_.posicion);
        s_.tipo = Simbolo::Tipo::Campo;
        s_.campo.alias = dentro.left(punto).trimmed();
        s_.campo.campo = dentro.mid(punto + 1).trimmed();
        // An opening brace inside means an earlier field was left unclosed: in "{A.B = {C.D}" the
        // first closing brace found belongs to the second field.
        if (s_.campo.alias.isEmpty() || s_.campo.campo.isEmpty() || dentro.contains(QLatin1Char('{')))
            error(QStringLiteral("el campo {%1} no es válido").arg(dentro), s_.posicion);
        i_ = cierre + 1;
    }

    void texto(QChar comilla) {
        QString valor;
        ++i_;
        for (;;) {
            if (i_ >= t_.size()) error(QStringLiteral("falta la comilla de cierre"), s_.posicion);
            if (t_[i_] == comilla) {
                // A doubled quote stands for one and the text goes on: 'O''Higgins' gives
                // O'Higgins, and '' alone is an empty text. Just the quote that opened the text
                // counts, so the other kind needs no doubling.
                if (i_ + 1 < t_.size() && t_[i_ + 1] == comilla) {
                    valor += comilla;
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            valor += t_[i_++];
        }
        s_.tipo = Simbolo::Tipo::Texto;
        s_.valor = rt::Variant(valor);
    }

    void numero(bool negativo) {
        const qsizetype desde = i_;
        bool punto = false;
        while (i_ < t_.size() && (t_[i_].isDigit() || (t_[i_] == QLatin1Char('.') && !punto))) {
            if (t_[i_] == QLatin1Char('.')) punto = true;
            ++i_;
        }
        // A number must end cleanly. This rejects 1.2.3 and 1e5, and also 12AND, which would
        // otherwise split into a number and an operator.
        if (i_ < t_.size() && (t_[i_].isLetter() || t_[i_] == QLatin1Char('.')))
            error(QStringLiteral("número mal escrito"), s_.posicion);
        const QString digitos = (negativo ? QStringLiteral("-") : QString()) + t_.mid(desde, i_ - desde);
        bool ok = false;
        s_.tipo = Simbolo::Tipo::Numero;
        // Without a point the value stays a 64-bit integer, which is exact. One too large for
        // that, such as 9223372036854775808, falls through and is read as a double.
        if (!punto) {
            const qlonglong entero = digitos.toLongLong(&ok);
            if (ok) {
                s_.valor = rt::Variant(entero);
                return;
            }
        }
        const double d = digitos.toDouble(&ok);
        if (!ok) error(QStringLiteral("número mal escrito"), s_.posicion);
        s_.valor = rt::Variant(d);
    }

    void comparador() {
        const QChar c = t_[i_];
        // At the end of the text this is a null character, which matches none of the second
        // characters tested below.
        const QChar d = i_ + 1 < t_.size() ? t_[i_ + 1] : QChar();
        s_.tipo = Simbolo::Tipo::Comparador;
        i_ += 1;
        // Tested first, so "=" never joins what follows: "=>" gives two comparators, and the
        // parser then rejects the second for standing where an operand should be.
        if (c == QLatin1Char('=')) {
            s_.comparador = Comparador::Igual;
        } else if (c == QLatin1Char('<') && d == QLatin1Char('>')) {
            s_.comparador = Comparador::Distinto;
            ++i_;
        } else if (d == QLatin1Char('=')) {
            s_.comparador = c == QLatin1Char('<') ? Comparador::MenorIgual : Comparador::MayorIgual;
            ++i_;
        } else {
            s_.comparador = c == QLatin1Char('<') ? Comparador::Menor : Comparador::Mayor;
        }
    }

    void palabra() {
        const qsizetype desde = i_;
        while (i_ < t_.size() && (t_[i_].isLetterOrNumber() || t_[i_] == QLatin1Char('_'))) ++i_;
        // The whole word is compared, so ORDEN is an unknown word and not OR followed by
        // something. Capitals serve the comparison; the error quotes the word as written.
        const QString p = t_.mid(desde, i_ - desde).toUpper();
        if (p == QLatin1String("AND")) s_.tipo = Simbolo::Tipo::Y;
        else if (p == QLatin1String("OR")) s_.tipo = Simbolo::Tipo::O;
        else if (p == QLatin1String("NOT")) s_.tipo = Simbolo::Tipo::No;
        else error(QStringLiteral("palabra desconocida \"%1\"").arg(t_.mid(desde, i_ - desde)), s_.posicion);
    }

    // A reference, not a copy: the formula text must live as long as the reader.
    const QString& t_;
    qsizetype i_ = 0;
    Simbolo s_;
};

// formula := o ; o := y (OR y)* ; y := no (AND no)* ; no := NOT no | primario
// primario := "(" o ")" | operando comparador operando
// The parser recurses only into parentheses and NOT (at most
// kNivelesSeleccion deep); the operands of a run are read in a loop.
class Analizador {
public:
    explicit Analizador(const QString& texto) : l_(texto) {}

    NodoSeleccion formula() {
        NodoSeleccion n = o(0);
        // Without this check "{A.B} = 1 {C.D} = 2" would be accepted with its second comparison
        // silently dropped.
        if (l_.actual().tipo != Simbolo::Tipo::Fin) l_.error(QStringLiteral("sobra texto al final"), l_.actual().posicion);
        return n;
    }

private:
    // OR is the outer level and AND the inner one, so AND binds tighter: A OR B AND C becomes O[A,
    // Y[B, C]]. The level passes through unchanged because neither operator nests.
    NodoSeleccion o(int nivel) { return cadena(NodoSeleccion::Tipo::O, Simbolo::Tipo::O, nivel); }

    NodoSeleccion y(int nivel) { return cadena(NodoSeleccion::Tipo::Y, Simbolo::Tipo::Y, nivel); }

    // Operands joined by one operator: one node with all of them, or the
    // operand alone.
    NodoSeleccion cadena(NodoSeleccion::Tipo tipo, Simbolo::Tipo separador, int nivel) {
        NodoSeleccion primero = tipo == NodoSeleccion::Tipo::O ? y(nivel) : no(nivel);
        if (l_.actual().tipo != separador) return primero;
        NodoSeleccion n;
        n.tipo = tipo;
        n.hijos.push_back(std::move(primero));
        while (l_.actual().tipo == separador) {
            l_.tomar();
            n.hijos.push_back(tipo == NodoSeleccion::Tipo::O ? y(nivel) : no(nivel));
        }
        return n;
    }

    NodoSeleccion no(int nivel) {
        const Simbolo::Tipo t = l_.actual().tipo;
        // The level counts the parentheses and NOTs open around this point, so "NOT (" uses two.
        // Levels 0 to 15 may open another; the seventeenth nested one raises before any further
        // recursion. Groups side by side do not add up.
        if ((t == Simbolo::Tipo::No || t == Simbolo::Tipo::Abre) && nivel >= kNivelesSeleccion)
            l_.error(QStringLiteral("pasa de %1 niveles de paréntesis y NOT").arg(kNivelesSeleccion), l_.actual().posicion);
        if (t == Simbolo::Tipo::No) {
            l_.tomar();
            NodoSeleccion n;
            n.tipo = NodoSeleccion::Tipo::No;
            // NOT takes just the next comparison, group or NOT: NOT A AND B becomes Y[No[A], B].
            n.hijos.push_back(no(nivel + 1));
            return n;
        }
        if (t == Simbolo::Tipo::Abre) {
            l_.tomar();
            // Parentheses leave no node of their own; their effect is the shape of the tree. (A OR
            // B) OR C keeps the inner group as a child: O[O[A, B], C].
            NodoSeleccion n = o(nivel + 1);
            if (l_.actual().tipo != Simbolo::Tipo::Cierra) l_.error(QStringLiteral("falta \")\""), l_.actual().posicion);
            l_.tomar();
            return n;
        }
        NodoSeleccion n;
        n.izquierdo = operando();
        if (l_.actual().tipo != Simbolo::Tipo::Comparador)
            l_.error(QStringLiteral("se esperaba una comparación"), l_.actual().posicion);
        n.comparador = l_.tomar().comparador;
        n.derecho = operando();
        return n;
    }

    Operando operando() {
        // The symbol is already consumed when its type is examined, so errors use its own position
        // and not that of the current symbol.
        const Simbolo s = l_.tomar();
        Operando op;
        switch (s.tipo) {
        case Simbolo::Tipo::Campo:
            op.tipo = Operando::Tipo::Campo;
            op.campo = s.campo;
            return op;
        case Simbolo::Tipo::Texto:
        case Simbolo::Tipo::Numero:
            op.valor = s.valor;
            return op;
        default:
            l_.error(s.tipo == Simbolo::Tipo::Fin ? QStringLiteral("la fórmula termina antes de tiempo")
                                                  : QStringLiteral("se esperaba un campo o un valor"),
                     s.posicion);
        }
    }

    Lector l_;
};

// Adds the fields depth first, left operand before right. A field used twice is added twice.
void juntarCampos(const NodoSeleccion& n, QList<CampoFormula>& campos) {
    if (n.tipo == NodoSeleccion::Tipo::Comparacion) {
        if (n.izquierdo.tipo == Operando::Tipo::Campo) campos << n.izquierdo.campo;
        if (n.derecho.tipo == Operando::Tipo::Campo) campos << n.derecho.campo;
        return;
    }
    for (const NodoSeleccion& h : n.hijos) juntarCampos(h, campos);
}

// Drops trailing spaces, so "abc" and "abc  " compare equal. Leading blanks and trailing tabs
// still count.
QString textoComparable(const rt::Variant& v) {
    QString t = v.toString();
    qsizetype fin = t.size();
    while (fin > 0 && t[fin - 1] == QLatin1Char(' ')) --fin;
    t.truncate(fin);
    return t;
}

// Gives the value as a number, false if it has none. Booleans and dates (by their serial) count as
// numbers; a text counts if all of it, blanks at the ends aside, reads as one.
bool comoNumero(const rt::Variant& v, double& d) {
    if (v.isNumeric() || v.kind() == rt::Variant::Kind::Bool) {
        d = v.toDouble();
        return true;
    }
    if (v.kind() == rt::Variant::Kind::Date) {
        d = v.toDate().serial;
        return true;
    }
    if (!v.isText()) return false;
    bool ok = false;
    d = v.toString().trimmed().toDouble(&ok);
    return ok;
}

// <0, 0, >0; nullopt when either side is Null.
std::optional<int> comparar(const rt::Variant& a, const rt::Variant& b) {
    if (a.isNull() || b.isNull()) return std::nullopt;
    double x = 0, y = 0;
    const bool numeroA = !a.isText() || a.isNumeric();
    const bool numeroB = !b.isText() || b.isNumeric();
    // Compares as numbers when at least one side is a number and both convert: 10 against the text
    // "9" gives 1, though as texts "10" would come first. If a conversion fails, as with 10
    // against "abc", both are compared as texts.
    if ((numeroA || numeroB) && comoNumero(a, x) && comoNumero(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
    // The result may be other than -1 or 1, so callers must look at its sign alone.
    return QString::compare(textoComparable(a), textoComparable(b), Qt::CaseInsensitive);
}

}  // namespace

std::optional<NodoSeleccion> LeerSeleccion(const QString& formula) {
    // Empty here means "no condition", which callers must keep apart from a bad formula; that one
    // raises.
    if (formula.trimmed().isEmpty()) return std::nullopt;
    return Analizador(formula).formula();
}

QList<CampoFormula> CamposDe(const NodoSeleccion& nodo) {
    QList<CampoFormula> campos;
    juntarCampos(nodo, campos);
    return campos;
}

namespace {

// Three-valued, as SQL: a comparison with Null is unknown, NOT unknown is
// unknown, and a record is selected only when the whole is true.
std::optional<bool> evaluar(const NodoSeleccion& n, const ValorDeCampo& valor) {
    switch (n.tipo) {
    case NodoSeleccion::Tipo::Y:
    case NodoSeleccion::Tipo::O: {
        // AND: false as soon as one operand is false; OR: true as soon as one
        // is true. Otherwise unknown when any operand was unknown.
        const bool decide = n.tipo == NodoSeleccion::Tipo::O;
        bool desconocido = false;
        for (const NodoSeleccion& h : n.hijos) {
            const std::optional<bool> r = evaluar(h, valor);
            // An unknown operand does not end the loop, since a later one can still decide:
            // unknown OR true is true, unknown AND false is false.
            if (!r) desconocido = true;
            else if (*r == decide) return decide;
        }
        if (desconocido) return std::nullopt;
        // No operand decided and none was unknown: for AND all were true, for OR all were false.
        return !decide;
    }
    case NodoSeleccion::Tipo::No: {
        // Relies on the single child the parser gives a NOT node; a node built by hand must have
        // it too.
        const std::optional<bool> a = evaluar(n.hijos[0], valor);
        if (!a) return std::nullopt;
        return !*a;
    }
    case NodoSeleccion::Tipo::Comparacion: break;
    }
    // Field values are asked for when a comparison is reached, so operands after a deciding one
    // cause no call.
    auto de = [&](const Operando& o) { return o.tipo == Operando::Tipo::Campo ? valor(o.campo) : o.valor; };
    const std::optional<int> r = comparar(de(n.izquierdo), de(n.derecho));
    // This comes before the comparator is looked at, so even {A.B} <> 5 does not select a record
    // where the field is Null.
    if (!r) return std::nullopt;
    switch (n.comparador) {
    case Comparador::Igual: return *r == 0;
    case Comparador::Distinto: return *r != 0;
    case Comparador::Menor: return *r < 0;
    case Comparador::Mayor: return *r > 0;
    case Comparador::MenorIgual: return *r <= 0;
    case Comparador::MayorIgual: return *r >= 0;
    }
    return std::nullopt;
}

}  // namespace

// Comparing with true makes both false and unknown give false. Testing the optional by itself
// would ask whether it holds a value, and would select records whose result is false.
bool Evaluar(const NodoSeleccion& n, const ValorDeCampo& valor) { return evaluar(n, valor) == true; }

std::optional<CampoOrden> LeerOrden(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    CampoOrden orden;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        orden.descendente = t.startsWith(QLatin1Char('-'));
        // Blanks between the sign and the brace are accepted. A sign alone leaves an empty text,
        // which fails the check below.
        t = t.mid(1).trimmed();
    }
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // The first closing brace must also be the last character, so "{A.B},{C.D}" raises instead of
    // becoming one odd column name. With both braces in place the point lies between them, and the
    // lengths below cannot be negative.
    if (!t.startsWith(QLatin1Char('{')) || !t.endsWith(QLatin1Char('}')) || punto < 0 ||
        t.indexOf(QLatin1Char('}')) != t.size() - 1)
        Fallar(errSeleccion, QStringLiteral("El campo de orden \"%1\" no es válido").arg(texto));
    orden.campo.alias = t.mid(1, punto - 1).trimmed();
    // The 2 leaves out the point and the closing brace: in "{A.F}" the size is 5 and the point is
    // at 2, so one character, "F", is taken from position 3.
    orden.campo.campo = t.mid(punto + 1, t.size() - punto - 2).trimmed();
    if (orden.campo.alias.isEmpty() || orden.campo.campo.isEmpty())
        Fallar(errSeleccion, QStringLiteral("El campo de orden \"%1\" no es válido").arg(texto));
    return orden;
}

}  // namespace report
