// Printing one document named by its type code and its 13-character number
// (branch 4, number 8, letter 1), with everything else defaulted: the right
// builder fills the print work table for the document, then the document
// print chooses template, printer, destination and copies from the settings.
#pragma once

#include <QString>

// TC is trimmed in place. Receipts ("CB", "CBCT", "CBFP") and payment orders
// ("PG", "PGFP", "OPG", report key "LiqOPG") are built by the receipt
// builder for the account Cuenta; purchase invoices ("FCC") build nothing and
// select the account; every other type is built by the invoice builder (which
// leaves TC padded to four characters) and printed with its type trimmed.
// Fecha reaches the print only for "FCC". The number is cut into its parts by
// position; a shorter one gives shorter or empty parts.
//
// The document prints even when a step of its builder failed (the failure is
// in the error log). It does not print when the builder found no document or
// no data for it (the operator is told), when the operator abandoned the
// preparation (Abort at a receipt's error, Yes to the cancel question), or
// when the database stayed locked (the builder told the operator).
void ImprimirPorTipoComprobante(QString& TC, QString& Comprobante, QString& Cuenta, QString& Fecha);
