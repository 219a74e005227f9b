// The one SELECT of a report: the template's tables and joins, the fields the
// template and the formula use, the selection formula as a WHERE with every
// value apart (a "?" mark each), and the sort fields. Every field is checked
// against the real columns of its table and written quoted, with the column
// name the database gives; an alias or a column that the report does not
// have raises errCampo. A long run of AND or OR is written flat or in a few
// levels of groups, comparisons of one field with values as one IN list; a
// statement that would nest deeper than the database parses raises
// errSeleccion before anything is queried.
#pragma once

#include "platform/report/fuente_datos.h"
#include "platform/report/plantilla.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace report {

class ConsultaReporte {
public:
    QString sql;
    std::vector<rt::Variant> valores;

    // Column of the result that holds the field; -1 when the query does not
    // select it.
    int indice(const CampoFormula& campo) const;

private:
    friend class ArmadoConsulta;
    QHash<QString, int> indices_;  // "<alias upper>.<column upper>" -> column
};

// Builds the query. `campos` are the fields to select (besides those the
// selection and the sort name). The real columns are asked of `fuente` once
// per table.
ConsultaReporte ArmarConsulta(const Plantilla& plantilla, const std::optional<NodoSeleccion>& seleccion,
                              const QList<CampoOrden>& orden, const QList<CampoFormula>& campos,
                              FuenteDatos& fuente);

// The fields a template prints or tests: cell placeholders, line conditions,
// totals and sub-report links (main side).
QList<CampoFormula> CamposDePlantilla(const Plantilla& plantilla);

}  // namespace report
