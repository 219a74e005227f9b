#include "platform/report/consulta.h"

#include "platform/report/errores.h"

#include <algorithm>

namespace report {

// Operands a run writes flat before it is cut into groups, and how deep the
// brackets of the WHERE may go. Both keep the statement inside what the
// embedded engine parses: at most about a hundred symbols on its parser
// stack (three or four per bracket level) and an expression depth of a
// thousand (a flat run is as deep as it is long).
constexpr size_t kCadenaPlana = 32;
constexpr int kParentesisSql = 20;

// Resolves fields to quoted columns and collects the selected ones.
class ArmadoConsulta {
public:
    ArmadoConsulta(const Plantilla& p, FuenteDatos& f) : p_(p), fuente_(f), columnas_(p.tablas.size()) {}

    // "t<i>.[Column]" for the field; raises errCampo when it does not exist.
    QString columna(const CampoFormula& c) {
        const int t = p_.tabla(c.alias);
        if (t < 0) Fallar(errCampo, QStringLiteral("El campo %1 nombra una tabla que el reporte no tiene").arg(c.texto()));
        if (!columnas_[t]) columnas_[t] = fuente_.Columnas(p_.tablas[t].tabla);
        for (const QString& real : *columnas_[t])
            if (real.compare(c.campo, Qt::CaseInsensitive) == 0)
                return QStringLiteral("t%1.").arg(t) + Citar(real);
        Fallar(errCampo, QStringLiteral("El campo %1 no existe en la tabla %2").arg(c.texto(), p_.tablas[t].tabla));
    }

    void seleccionar(const CampoFormula& c) {
        const QString expr = columna(c);
        const QString clave = c.alias.toUpper() + QLatin1Char('.') + c.campo.toUpper();
        if (consulta_.indices_.contains(clave)) return;
        int indice = int(lista_.indexOf(expr));
        if (indice < 0) {
            indice = int(lista_.size());
            lista_ << expr;
        }
        consulta_.indices_.insert(clave, indice);
    }

    // Writes the selection into `sql`. Values are taken in the order
    // written. A run of one operator is written flat (A OR B OR C), up to
    // kCadenaPlana operands; a longer run is cut into bracketed groups of
    // groups, so neither the brackets nor the expression depth the database
    // parses grow per operand. Recursion follows the brackets only.
    void condicion(const NodoSeleccion& n, QString& sql, int niveles) {
        switch (n.tipo) {
        case NodoSeleccion::Tipo::Comparacion: {
            static const char* const ops[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
            sql += operando(n.izquierdo);
            sql += QLatin1String(ops[int(n.comparador)]);
            sql += operando(n.derecho);
            return;
        }
        case NodoSeleccion::Tipo::No:
            sql += QLatin1String("NOT ");
            abrir(sql, niveles);
            condicion(n.hijos[0], sql, niveles + 1);
            sql += QLatin1Char(')');
            return;
        case NodoSeleccion::Tipo::Y:
        case NodoSeleccion::Tipo::O: {
            const std::vector<Pieza> p = piezas(n);
            return cadena(n.tipo == NodoSeleccion::Tipo::Y, p, 0, p.size(), sql, niveles);
        }
        }
    }

    QString operando(const Operando& o) {
        if (o.tipo == Operando::Tipo::Campo) return columna(o.campo);
        consulta_.valores.push_back(o.valor);
        return QStringLiteral("?");
    }

    // An operand of a run as written: a node, or the comparisons of one
    // field with values gathered into one list. "F = a OR F = b" is
    // "F IN (a, b)" and "F <> a AND F <> b" is "F NOT IN (a, b)", Null
    // included; the database reads a list in one piece, where a long run of
    // comparisons costs it time by the square of their number.
    struct Pieza {
        const NodoSeleccion* nodo = nullptr;
        QString columna;                       // a list: the field's column
        std::vector<const rt::Variant*> valores;  // a list: its values, in the order written
    };

    std::vector<Pieza> piezas(const NodoSeleccion& n) {
        const Comparador enLista = n.tipo == NodoSeleccion::Tipo::O ? Comparador::Igual : Comparador::Distinto;
        std::vector<Pieza> r;
        r.reserve(n.hijos.size());
        QHash<QString, size_t> listas;
        for (const NodoSeleccion& h : n.hijos) {
            const bool campoValor = h.izquierdo.tipo == Operando::Tipo::Campo && h.derecho.tipo == Operando::Tipo::Valor;
            const bool valorCampo = h.izquierdo.tipo == Operando::Tipo::Valor && h.derecho.tipo == Operando::Tipo::Campo;
            if (h.tipo != NodoSeleccion::Tipo::Comparacion || h.comparador != enLista || (!campoValor && !valorCampo)) {
                r.push_back({&h, {}, {}});
                continue;
            }
            const QString col = columna(campoValor ? h.izquierdo.campo : h.derecho.campo);
            const rt::Variant* valor = campoValor ? &h.derecho.valor : &h.izquierdo.valor;
            const auto it = listas.constFind(col);
            if (it != listas.constEnd()) {
                r[*it].valores.push_back(valor);
                continue;
            }
            listas.insert(col, r.size());
            r.push_back({&h, col, {valor}});
        }
        return r;
    }

    // Pieces [desde, hasta) of a run.
    void cadena(bool y, const std::vector<Pieza>& p, size_t desde, size_t hasta, QString& sql, int niveles) {
        const QLatin1String op(y ? " AND " : " OR ");
        const size_t cuantos = hasta - desde;
        if (cuantos <= kCadenaPlana) {
            for (size_t i = desde; i < hasta; ++i) {
                if (i > desde) sql += op;
                pieza(y, p[i], sql, niveles);
            }
            return;
        }
        size_t grupo = kCadenaPlana;  // pieces per group, so that there are at most kCadenaPlana groups
        while ((cuantos + grupo - 1) / grupo > kCadenaPlana) grupo *= kCadenaPlana;
        for (size_t i = desde; i < hasta; i += grupo) {
            if (i > desde) sql += op;
            abrir(sql, niveles);
            cadena(y, p, i, std::min(hasta, i + grupo), sql, niveles + 1);
            sql += QLatin1Char(')');
        }
    }

    void pieza(bool y, const Pieza& p, QString& sql, int niveles) {
        if (p.valores.size() > 1) {
            sql += p.columna;
            sql += y ? QLatin1String(" NOT IN (") : QLatin1String(" IN (");
            for (size_t i = 0; i < p.valores.size(); ++i) {
                if (i > 0) sql += QLatin1String(", ");
                sql += QLatin1Char('?');
                consulta_.valores.push_back(*p.valores[i]);
            }
            sql += QLatin1Char(')');
            return;
        }
        const NodoSeleccion& h = *p.nodo;
        if (h.tipo != NodoSeleccion::Tipo::Y && h.tipo != NodoSeleccion::Tipo::O) return condicion(h, sql, niveles);
        abrir(sql, niveles);
        condicion(h, sql, niveles + 1);
        sql += QLatin1Char(')');
    }

    static void abrir(QString& sql, int niveles) {
        if (niveles >= kParentesisSql)
            Fallar(errSeleccion, QStringLiteral("La fórmula de selección no es válida: escrita como consulta pasa de %1 "
                                                "niveles de paréntesis")
                                     .arg(kParentesisSql));
        sql += QLatin1Char('(');
    }

    QString desde() {
        QString sql = Citar(p_.tablas[0].tabla) + QStringLiteral(" t0");
        for (int i = 1; i < p_.tablas.size(); ++i) {
            const TablaPlantilla& t = p_.tablas[i];
            QStringList en;
            for (const ParCampos& par : t.en) en << columna(par.first) + QStringLiteral(" = ") + columna(par.second);
            sql += (t.izquierda ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + Citar(t.tabla) +
                   QStringLiteral(" t%1 ON ").arg(i) + en.join(QStringLiteral(" AND "));
        }
        return sql;
    }

    static QString Citar(const QString& nombre) {
        return QLatin1Char('[') + QString(nombre).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    }

    ConsultaReporte consulta_;
    QStringList lista_;

private:
    const Plantilla& p_;
    FuenteDatos& fuente_;
    std::vector<std::optional<QStringList>> columnas_;
};

int ConsultaReporte::indice(const CampoFormula& campo) const {
    return indices_.value(campo.alias.toUpper() + QLatin1Char('.') + campo.campo.toUpper(), -1);
}

ConsultaReporte ArmarConsulta(const Plantilla& plantilla, const std::optional<NodoSeleccion>& seleccion,
                              const QList<CampoOrden>& orden, const QList<CampoFormula>& campos,
                              FuenteDatos& fuente) {
    if (plantilla.tablas.isEmpty()) Fallar(errPlantilla, QStringLiteral("El reporte %1 no nombra tablas").arg(plantilla.titulo));
    ArmadoConsulta a(plantilla, fuente);
    for (const CampoFormula& c : campos) a.seleccionar(c);
    const QString desde = a.desde();
    QString donde;
    if (seleccion) {
        donde = QStringLiteral(" WHERE ");
        a.condicion(*seleccion, donde, 0);
    }
    QStringList ordenSql;
    for (const CampoOrden& o : orden) ordenSql << a.columna(o.campo) + (o.descendente ? QStringLiteral(" DESC") : QString());

    QStringList lista;
    for (int i = 0; i < a.lista_.size(); ++i) lista << a.lista_[i] + QStringLiteral(" AS c%1").arg(i);
    if (lista.isEmpty()) lista << QStringLiteral("1 AS c0");
    a.consulta_.sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + desde +
                      donde + (ordenSql.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordenSql.join(QStringLiteral(", ")));
    return a.consulta_;
}

QList<CampoFormula> CamposDePlantilla(const Plantilla& p) {
    QList<CampoFormula> campos;
    for (const QList<LineaPlantilla>* seccion : {&p.encabezado, &p.detalle, &p.resumen, &p.pie}) {
        for (const LineaPlantilla& l : *seccion) {
            if (l.cuando) campos << CamposDe(*l.cuando);
            for (const CeldaPlantilla& c : l.celdas)
                for (const Segmento& s : c.segmentos)
                    if (s.tipo == Segmento::Tipo::Campo) campos << s.campo;
        }
    }
    for (const TotalPlantilla& t : p.totales) {
        campos << t.campo;
        if (t.cuando) campos << CamposDe(*t.cuando);
    }
    for (const SubreportePlantilla& s : p.subreportes)
        for (const ParCampos& par : s.vinculos) campos << par.second;
    return campos;
}

}  // namespace report
