// A database file put in a fault state for a test, and put back: the file
// or its folder made read-only, the file taken away, or every write past a
// few kilobytes failing, or every write at all (a file-size limit, its
// signal ignored).
//
// Tests run as root, whom permission bits do not stop; while a read-only
// fault is in force the process acts as the unprivileged user "nobody"
// (effective ids only, given back when the fault is undone), so that the
// kernel refuses the writes as it would refuse an operator's.
#pragma once

#include <QString>
#include <sys/resource.h>
#include <sys/stat.h>

namespace support {

enum class FallaArchivo { ArchivoSoloLectura, CarpetaSoloLectura, ArchivoAusente, ErrorDeEscritura, NingunaEscritura };

// Names for the test tables.
const char* NombreFalla(FallaArchivo falla);

class FallaDeBase {
public:
    FallaDeBase(FallaArchivo falla, const QString& archivo);
    ~FallaDeBase();
    FallaDeBase(const FallaDeBase&) = delete;
    FallaDeBase& operator=(const FallaDeBase&) = delete;

private:
    void sinPrivilegios();

    FallaArchivo falla_;
    QString archivo_, carpeta_;
    mode_t modoArchivo_ = 0, modoCarpeta_ = 0;
    bool cambioUsuario_ = false;
    rlimit limite_{};
    void (*senal_)(int) = nullptr;
};

// Control goes back to the event loop, which waits for the operator once:
// the operator's action is over.
void VolverAlBucleDeEventos();

}  // namespace support
