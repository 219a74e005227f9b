// Fixed-width numbers and the tax authority's codes of the invoice QR.
#pragma once

#include <QString>

// A number written in the session's decimal convention as a fixed-width
// digit text with implied decimals: the whole part with at least Enteros
// digits (zero-filled, never cut, "-" in front of a negative number or of
// a negative amount above -1), then exactly Decimales decimal digits (cut,
// not rounded, or zero-filled), no separator. With Enteros 13 and
// Decimales 2: "12,5" -> "000000000001250", "1234" -> "000000000123400",
// "-5" -> "-000000000000500", "-0,5" -> "-000000000000050".
QString FormateaNroAS400(const QString& Texto, int Enteros, int Decimales);

// The authority's voucher type of a document and its code of the receiver's
// document type, taken from the codes the document stores: the voucher code
// CodCpteAfip and the receiver's documentotipo. A code is its whole number
// when the text, trimmed, is made of digits alone ("006" is 6); an empty
// text, any other text and a number past the Integer range give 0.
int TipoComprobanteAFIP(const QString& CodCpteAfip);
int TipoDocumentoAFIP(const QString& documentotipo);
