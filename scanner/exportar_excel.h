// Export of a report-style list to a spreadsheet file: one header row (white
// on blue) and one sheet row per list row. The workbook is written as .xlsx
// and opened with the program the desktop associates with it (through the
// suite's EjecutarArchivo).
#pragma once

#include "scanner/list_view.h"

#include <QString>

// Writes the list to a workbook and opens it. ColumnaExcluida names a 1-based
// column to leave empty (0 or any other number: none). ColorearFilas fills each
// data cell with its row's text colour. ArchivoDestino is the file to save; an
// empty name saves into the workstation's temporary folder under a fresh name.
// Returns the file written, or "" when the export failed (the operator has
// been told and no partial file remains).
QString ExportarListViewAExcel(const ListViewModel& Lista, short ColumnaExcluida, bool ColorearFilas,
                               const QString& ArchivoDestino);
