// The connection dialog frmAcceso as the database class drives it. The frame
// implements it with its window and installs it at start; tests install a
// scripted one. With no dialog installed the dialog step counts as cancelled.
#pragma once

#include <QString>

namespace db {

// The boxes the caller fills and reads back.
struct CamposAcceso {
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB = 0;  // list index: 0 "SQL Server", above 0 Oracle
};

class DialogoAcceso {
public:
    virtual ~DialogoAcceso() = default;
    // Loads the window and fills its boxes.
    virtual void Cargar(const CamposAcceso& campos) = 0;
    // Shows it modally; returns when it closes.
    virtual void MostrarModal() = 0;
    // True when it was closed with "Conectar" (acceptance also sets the
    // session user and password).
    virtual bool Aceptar() const = 0;
    // The boxes as the operator left them.
    virtual CamposAcceso Campos() const = 0;
    // Hides / unloads the window.
    virtual void Ocultar() = 0;
};

// The installed dialog (not owned); nullptr when none.
DialogoAcceso* dialogoAcceso();
void setDialogoAcceso(DialogoAcceso* dialogo);

}  // namespace db
