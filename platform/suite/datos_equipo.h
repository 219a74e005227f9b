// The identity of the workstation: computer name, logged-on user, a folder
// for temporary files, and opening a document or web address with the
// program associated with it.
#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>

namespace suite {

class DatosEquipo {
public:
    // The computer's host name.
    QString NombrePC() const;
    // The login user: $USER, else $LOGNAME, else the account of the process.
    QString UsuarioWindows() const;
    // The system's folder for temporary files (no trailing separator).
    QString CarpetaTemporal() const;
    // Opens `Archivo` with its associated program, as the shell's execute
    // call does. Archivo may be a web address (scheme://..., mailto:...,
    // www....) or a file path (enclosing double quotes and "\" separators
    // accepted; a relative path is taken from Carpeta when given).
    // Operation, parameters and show mode have no counterpart here and are
    // ignored. Returns 33 when the opener accepted it, 2 when the file does
    // not exist, 31 when no program could open it (the shell's codes: more
    // than 32 is success).
    long EjecutarArchivo(qintptr VentanaPadre, const QString& Operacion, const QString& Archivo,
                         const QString& Parametros, const QString& Carpeta, int ModoMostrar) const;

    // What actually opens an address; tests put a recorder here. An empty
    // function restores the desktop's opener.
    using Abridor = std::function<bool(const QUrl&)>;
    static void SetAbridor(Abridor abridor);
};

// The program-wide instance, created on first use.
DatosEquipo& gDatosEquipo();

}  // namespace suite
