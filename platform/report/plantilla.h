// A report template: a small JSON document kept in a file named ".rpt".
//
// {
//   "titulo": "Remito",
//   "pagina": {"tamano": "A4", "orientacion": "vertical",
//              "margenes": {"izquierdo": 15, "superior": 12, "derecho": 15, "inferior": 12}},
//   "fuente": {"familia": "DejaVu Sans", "puntos": 9},
//   "tablas": [{"alias": "Aux_MV_CPte", "tabla": "AUX_MV_CPTE"},
//              {"alias": "V_MV_CPTE", "tabla": "V_MV_CPTE", "union": "izquierda",
//               "en": [["V_MV_CPTE.TC", "Aux_MV_CPte.TC"]]}],
//   "orden": ["+{Aux_MV_CPte.ID}"],
//   "encabezado": [lines], "detalle": [lines], "resumen": [lines], "pie": [lines],
//   "totales": [{"nombre": "Debe", "campo": "MV_ASIENTOS.IMPORTE", "cuando": "<formula>"}],
//   "subreportes": [{"numero": 1, "vinculos": [["RP_CPTESER.IDCOMPROBANTE", "V_MV_CPTE.IDCOMPROBANTE"]]}]
// }
//
// A line: {"alto": 5, "cuando": "<selection formula>", "raya": "arriba" | "abajo",
//          "celdas": [{"x": 0, "ancho": 40, "texto": "...", "alineacion": "izquierda" | "centro" | "derecha",
//                      "negrita": true, "puntos": 10, "formato": "#,##0.00"}]}
// Lengths are millimetres, from 0 to 1000; font sizes ("puntos") go from 1 to
// 200 points (a cell's 0 or none: the template's size); the margins leave
// room on the page; a sub-report "numero" is 1, 2 or 3. A number outside its
// range is a template error naming it. Cell texts hold placeholders: {Alias.Campo} a
// field, {@Nombre} a formula value, {=Nombre} a total, {#PAGINA} and
// {#PAGINAS} the page number and count; "formato" formats the fields and
// totals of its cell. Aliases are matched without regard to letter case, so
// {AUX_MV_CPTE.ID} and {Aux_Mv_Cpte.ID} name one field.
//
// The encabezado prints at the top of every page (fields from the page's first
// record), the pie at the bottom (fields from the page's last record), the
// detalle once per record (each line only where its "cuando" holds), then the
// sub-reports named by the call, then the resumen once.
#pragma once

#include "platform/report/seleccion.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <optional>

namespace report {

struct Segmento {
    enum class Tipo { Texto, Campo, Formula, Total, Pagina, Paginas };
    Tipo tipo = Tipo::Texto;
    QString texto;       // Texto: the text; Formula / Total: the name
    CampoFormula campo;  // Campo
};

struct CeldaPlantilla {
    double x = 0, ancho = 0;
    QList<Segmento> segmentos;
    Qt::Alignment alineacion = Qt::AlignLeft;
    bool negrita = false;
    double puntos = 0;  // 0: the template's size
    QString formato;
};

struct LineaPlantilla {
    double alto = 5;
    std::optional<NodoSeleccion> cuando;
    bool rayaArriba = false, rayaAbajo = false;
    QList<CeldaPlantilla> celdas;
};

using ParCampos = QPair<CampoFormula, CampoFormula>;

struct TablaPlantilla {
    QString alias;
    QString tabla;
    bool izquierda = false;  // LEFT JOIN; otherwise INNER
    QList<ParCampos> en;     // equal fields of the join
};

struct TotalPlantilla {
    QString nombre;
    CampoFormula campo;
    std::optional<NodoSeleccion> cuando;
};

struct SubreportePlantilla {
    int numero = 1;             // 1 to 3: the call's SubReporte1..3
    QList<ParCampos> vinculos;  // sub-report field = main field of the first record
};

struct Plantilla {
    QString titulo;
    QPageSize tamano{QPageSize::A4};
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenes{15, 12, 15, 12};
    QString familia = QStringLiteral("DejaVu Sans");
    double puntos = 9;
    QList<TablaPlantilla> tablas;
    QList<CampoOrden> orden;
    QList<LineaPlantilla> encabezado, detalle, resumen, pie;
    QList<TotalPlantilla> totales;
    QList<SubreportePlantilla> subreportes;

    // Index of the table with this alias (letter case ignored); -1 if none.
    int tabla(const QString& alias) const;
};

// Reads a template; raises errPlantilla naming `nombre` when it is not one.
Plantilla LeerPlantilla(const QByteArray& json, const QString& nombre);
// Reads the template file at `ruta`; raises errArchivoReporte when it cannot
// be read.
Plantilla CargarPlantilla(const QString& ruta);

// The placeholders of a cell text.
QList<Segmento> LeerSegmentos(const QString& texto);

}  // namespace report
