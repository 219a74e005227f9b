// The document print: one document (or every document of a type) through
// its report templates, to the destination, printer and number of copies the
// workstation's settings give for the type.
//
// Steps, in order: the type checks (documents of an accounting type print
// their journal entries instead, and nothing else runs); the company data of
// the document's business unit; the run's formulas (company, tax, the
// caller's); the printer settings; the copies (electronic documents take the
// "copias_efactura" setting, UnaCopia forces one); the selection formula and
// the templates per type; the payment footer of invoices. Then the formulas
// go to the report printer, the destination and the printer are settled, the
// copies print with their captions ("ORIGINAL", "DUPLICADO", "TRIPLICADO"),
// order notes print again per category printer, and the print run ends.
//
// TC is compared as received (letter case ignored) except where a step
// trims it. Every value written into a selection formula or a statement is a
// quoted literal with its apostrophes doubled.
//
// A failing statement shows the error dialog under "ImprimirComprobante":
// Retry runs it again, Ignore goes on with the next one, any other answer
// ends the print at once (without ending the print run). The terms that
// restrict the selection to the document and this workstation are not
// passed over: when one cannot be built (a complement that is no whole
// number), the print ends whatever the answer.
//
// A caller's FormulaSeleccion is put in parentheses before the first term is
// added to it with " AND ", so that an OR in it keeps its meaning.
#pragma once

#include "db/by_ref.h"

#include <QString>
#include <QStringList>

// OrdenCampos: element 0 is the sort field handed to the report printer.
// FormulaSeleccion: extended (or replaced) as the type asks; the caller sees
// the final text. FormulasExtra: its elements from 1 on are added to the
// run's formulas. Destino: -1 takes the configured default destination; the
// caller sees the code used. ImprimeTodos non-zero: every document of the
// type. Formulario: "Todos" or empty prints the standard copies; another text
// names one template file; "Asientos con Centro de Costo" picks the
// cost-centre journal report. EsContable: set when the type is an accounting
// type (a true value on entry prints the journal entries).
void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& NombreCpte, db::Ref<QStringList> OrdenCampos,
                         db::Ref<QString> FormulaSeleccion, db::Ref<QStringList> FormulasExtra, db::Ref<int> Destino,
                         db::Ref<int> ImprimeTodos, db::Ref<QString> Fecha, db::Ref<QString> Formulario,
                         db::Ref<int> EsContable, db::Ref<int> UnaCopia);
