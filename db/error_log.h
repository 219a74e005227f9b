// The lines of the error logs ("QSERR.LOG"): both error boxes, the database
// class's and the program's, append one line per answered dialog.
#pragma once

#include <QDateTime>
#include <QString>

namespace errlog {

// The word written for an answer ("Reintentar", "Ignorar", ...); "" for others.
QString PalabraRespuesta(int respuesta);

// One log line (without its CR LF): date as month-day-year, time, " Rutina: ",
// the routine part, " Mensaje ", the message, " Respondió : " and the answer
// word. Line breaks inside the texts become blanks, so one answered dialog
// stays one line.
QString LineaLog(const QDateTime& momento, const QString& parteRutina, const QString& mensaje, int respuesta);

// Appends one line with CR LF in the ANSI code page; false when the file
// cannot be opened.
bool AgregarLinea(const QString& ruta, const QString& linea);

}  // namespace errlog
