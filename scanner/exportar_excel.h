// Export of a report-style list to a spreadsheet file: one header row (white
// on blue) and one sheet row per list row, each column wide enough for its
// texts and dates. The workbook is written as .xlsx and opened with the
// program the desktop associates with it (through the suite's
// EjecutarArchivo); when the desktop has none, the operator is told where the
// file was saved.
#pragma once

#include "scanner/list_view.h"

#include <QString>
#include <functional>

// Writes the list to a workbook and opens it. ColumnaExcluida names a 1-based
// column to leave empty (0 or any other number: none). ColorearFilas fills each
// data cell with its row's text colour. ArchivoDestino is the file to save; an
// empty name saves under a fresh name in the user's documents folder, in a
// folder named for the program. A cell whose text is a number as the session
// writes it is a number cell.
// Returns the file written, or "" when the export failed (the operator has
// been told and no partial file remains).
// Whether the desktop has a program for a file: asked of xdg-mime when it is
// installed; without it the opener's own answer decides. Tests replace it; an
// empty function restores the desktop's answer.
using ConsultaPrograma = std::function<bool(const QString& archivo)>;
void SetConsultaPrograma(ConsultaPrograma consulta);

QString ExportarListViewAExcel(const ListViewModel& Lista, short ColumnaExcluida, bool ColorearFilas,
                               const QString& ArchivoDestino);
