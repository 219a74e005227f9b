// What the report printer asks of the toolkit's print support: the preview
// window and the system's printers. It lives in a module of its own (built
// from impresora/), opened the first time a report goes to the screen or to a
// printer, so that the print-support library is not loaded with the program.
// Only toolkit types cross between the program and the module.
#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace report::impresora {

// Sets a device up for the document (page size, orientation, margins).
using Preparar = std::function<void(QPagedPaintDevice&)>;
// Paints the document's pages on a prepared device; false when it cannot.
using Pintar = std::function<bool(QPagedPaintDevice&)>;

enum class Resultado { Impreso, SinImpresora, NoSePudoPintar };

struct Funciones {
    // Shows the preview window of the document titled `titulo`, as large as
    // the screen allows with the page shown at its width, and returns when the
    // operator closes it.
    void (*vistaPrevia)(const QString& titulo, const Preparar& preparar, const Pintar& pintar);
    // Prints the document on the printer `nombre`, the default printer when
    // `nombre` is empty; a named printer that does not exist is never
    // replaced by another. `impresora` gets the name of the printer used.
    Resultado (*imprimir)(const QString& nombre, const QString& titulo, const Preparar& preparar,
                          const Pintar& pintar, QString* impresora);
};

}  // namespace report::impresora

// The module's one entry: its functions.
extern "C" const report::impresora::Funciones* planta_impresora_funciones();
