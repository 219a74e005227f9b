// The invoice print-table builder: fills the print work tables AUX_MV_CPTE
// (and, through its QR step, AUX_MV_CPTEQR) with the printed lines of
// invoices, credit and debit notes, delivery notes, proformas, work orders
// and the other documents that are not receipts, for this workstation.
//
// The workstation's earlier rows are deleted first unless Acumular is true.
// Then, for each selected document, in the order the database returns them:
// header row, QR row, tasks, items, pending order-note items (delivery notes
// "RM" when the setting "RETAIL" reads "SI"), other concepts, footer row, and
// the amount in words, header text and payment terms stamped into every row
// of the document.
//
// TC is replaced by its four-character form (under a "Todo" selection by the
// type of the first document printed). IdTarea prints that task alone,
// without header, items, other concepts and footer.
//
// No error is shown: a failing step is passed over and written to the error
// log under "GeneraAuxiliarComprobantes", and the documents are printed
// without what it would have written (a QR row without its picture, an item
// row left out). Item rows that could not be written are told once, after
// the rows are committed. Answering Yes to the cancel question leaves at
// once, keeping the rows written until then.
//
// The rows are written one statement each inside one transaction of the main
// connection, committed before any question to the operator and at the end.
// A statement that fails because another program kept the database locked
// past the command time-out ends the run at once: the transaction is rolled
// back and the operator is told, once, that nothing was printed.
#pragma once

#include "db/by_ref.h"

#include <QString>
#include <cstdint>

// How a run ended, and whether its documents are to be printed.
enum class ResultadoComprobantes {
    Listo,            // the selected documents are in the work tables: print them
    SinComprobantes,  // the selection found no document: nothing to print
    Abandonado,       // the operator answered Yes to the cancel question: print nothing
    BaseOcupada,      // the database stayed locked: rolled back, the operator told; print nothing
    FallaBase,        // a fault of the database itself: rolled back, the operator told once; print nothing
};

ResultadoComprobantes GeneraAuxiliarComprobantes(db::Ref<QString> TC, const QString& SucursalDesde,
                                                 const QString& NumeroDesde, const QString& LetraDesde,
                                                 const QString& IdComplementoDesde, std::int16_t RenglonesTitulo,
                                                 const QString& SucursalHasta, const QString& NumeroHasta,
                                                 const QString& LetraHasta,
                                                 const QString& IdComplementoHasta, const QString& ListaIds,
                                                 const QString& ListaComprobantes, const QString& IdTarea,
                                                 bool Acumular = false);
