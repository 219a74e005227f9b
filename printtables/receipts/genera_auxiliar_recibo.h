// The print work table of one collection receipt ("CB", "CBCT", "CBFP") or
// payment order ("PG", "PGFP", "OPG"): the workstation's rows of AUX_MV_CPTE
// are replaced by the receipt's rows, each pairing an applied document (left
// half) with a payment line of the receipt's journal entry (right half),
// followed by the documents used as payment, filler rows and copies; the
// receipt's totals are appended to Formulas as report formulas 1 to 12.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

enum class ResultadoRecibo {
    Completo,    // every row written and the twelve formulas appended
    SinDatos,    // neither applied documents nor journal lines: no row, no formula
    Abandonado,  // the operator left at an error: the rows are partial, print nothing
    BaseOcupada, // a statement found the database locked past the command time-out: the
                 // builder stopped there and told the operator; print nothing
    FallaBase,   // a fault of the database itself stopped the builder; the operator was
                 // told once (falla_base.h); print nothing
};

// Sucursal, Numero and Letra are the three parts of the 13-character number;
// Cuenta (blank for none) restricts the lookups to one account; Formulas
// keeps its element 0 and receives elements 1 to 12; Copias counts the
// copies to prepare; Renglones is the number of body rows of a page (-1: no
// filler rows).
//
// A statement that fails because another program kept the database locked
// past the command time-out stops the builder at once (no error dialog, no
// wait at each later statement): the operator is told once that nothing was
// printed.
ResultadoRecibo GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                                  const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                                  std::int32_t Copias, std::int32_t Renglones);
