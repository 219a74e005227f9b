// Paints a document model on a paged device: a PDF writer, a printer or the
// printer a print-preview window hands over.
#pragma once

#include "platform/report/documento.h"

class QPagedPaintDevice;

namespace report {

// Sets the device's page size, orientation and margins to the document's.
void PrepararDispositivo(const Documento& doc, QPagedPaintDevice& dispositivo);

// Paints every page (the device must be prepared); false when the device
// cannot be painted on.
bool Pintar(const Documento& doc, QPagedPaintDevice& dispositivo);

// Writes the document as a PDF file, whole or not at all (through a
// temporary file renamed over `ruta`); raises errSalida naming the file and
// the reason when it cannot.
void EscribirPdf(const Documento& doc, const QString& ruta);

}  // namespace report
