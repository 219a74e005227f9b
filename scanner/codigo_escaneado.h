// Scanned codes: one line of a scanner file gives a code letter and a record
// id; the letter chooses the tropa view that holds the record, and the view's
// statement fetches the rows the result list shows.
#pragma once

#include "platform/runtime/variant.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct CodigoEscaneado {
    bool cuenta = false;  // the line has at least two comma-separated fields
    QString letra;        // the code letter; the code itself when it is blank
    std::int32_t id = 0;  // the record id; 0 for a blank code or one out of range
};

// The text of a scanner file: Windows-1252, except a file that starts with the
// UTF-8 byte-order mark and decodes as UTF-8 throughout, which is read as
// UTF-8 (without the mark).
QString TextoArchivoEscaner(const QByteArray& contenido);

// Reads one line of a scanner file: field 1 without any "*" is the code; its
// first character is the letter and the rest, read as a number rounded half to
// even, the record id.
CodigoEscaneado LeerCodigoEscaneado(const QString& linea);

// The view of a code letter ("C", "M", "E"; any other, and a blank code, the
// slaughter view), letters compared without regard to case.
QString ElegirVista(const QString& letra);

// The statement that fetches the records of a code from `vista`, as a query
// of one form: "?" for the letter (the side of the stock row, a text) in the
// slaughter and quartering views, then "?" for the record id. ValoresVista
// gives the values of one code in that order; SentenciaVista the statement
// with them written in (the letter as a text literal, the id in digits).
QString ConsultaVista(const QString& vista);
std::vector<rt::Variant> ValoresVista(const QString& vista, const QString& letra, std::int32_t id);
QString SentenciaVista(const QString& vista, const QString& letra, std::int32_t id);

// Whether the letter is `c`, without regard to case.
bool EsLetra(const QString& letra, QChar c);
