// Export of the codes pending transmission (table mv_transmisionescodigos) to
// the scanner folder: one text file per zone, each line the code, "," and the
// code's date as dd/mm/yyyy, in the ANSI code page with CR LF line ends.
//
// A file is written under a temporary name in the folder and renamed once it
// is complete on the disk, and the folder is synced after the rename (so that
// after a power cut the folder cannot show the old file of codes already
// marked); only then are its rows marked processed, by key, all in one
// transaction at the end of the run. A file that cannot be written (a full
// disk, say) leaves the old file as it was and its rows pending, and so does
// a folder that cannot be synced, the new file in place; the operator is
// asked once per cause, and the next run writes them. Zones whose file names
// coincide (also in letter case alone) share one file. Rows that cannot go
// into a file (no zone, a zone that gives no usable file name, no date) stay
// pending and are reported once per run. Each run first removes from the
// folder the temporary files a run that never ended left there.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The file name ("<name>.txt") of a zone: blanks around it dropped; control
// characters, folder separators and characters no file name may hold removed;
// blanks, "." and "," turned into "_". Empty when nothing usable remains.
QString NombreArchivoZona(const QString& zona);

struct FilaTransmision {
    std::int64_t id = 0;
    std::optional<QString> zona;  // nullopt: Null
    QString codigo;
    std::optional<QDate> fecha;   // nullopt: Null or not a date
};

struct ArchivoZona {
    QString nombre;                 // file name in the folder
    QStringList lineas;             // without line ends
    std::vector<std::int64_t> ids;  // rows the file accounts for
};

struct PlanExportacion {
    std::vector<ArchivoZona> archivos;  // in the order their first row came
    int sinZona = 0;                    // rows with a blank or Null zone
    QStringList zonasInvalidas;         // zones that give no usable file name
    int sinFecha = 0;                   // rows with a code but no date
};

// Groups the rows (in query order) into zone files.
PlanExportacion ArmarArchivosZona(const std::vector<FilaTransmision>& filas);

// Writes the pending codes of the configured scanner folder and marks them.
void GeneraTxt_TransmisionesCodigos();
