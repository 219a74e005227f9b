// The QR symbol of a text as its module matrix and as an image, at error
// correction level M (the level the tax authority asks for), on libqrencode.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace qr {

// The modules of the symbol, row by row; true is a dark module. Empty when
// the data does not fit in a symbol.
using MatrizQR = std::vector<std::vector<bool>>;
MatrizQR CodificarQR(const QByteArray& datos);

// The symbol drawn black on white, `pixeles` pixels per module and a quiet
// zone of `margen` modules on every side. A null image when the data does
// not fit in a symbol.
QImage ImagenQR(const QByteArray& datos, int pixeles = 4, int margen = 4);

// Why the QR-code library, opened with the first symbol, could not be opened
// (naming it); empty when it is open.
QString BibliotecaQRAusente();

}  // namespace qr
