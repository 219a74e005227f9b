// The open-file dialog: set the title and the filter ("description|pattern"),
// call MostrarAbrir, then read ArchivoElegido and FueCancelado. The dialog is
// shown by the current operator (platform/ui), so tests answer it.
#pragma once

#include <QString>

namespace suite {

class DialogoArchivo {
public:
    QString TituloDialogo;
    QString FiltroArchivos;
    QString CarpetaInicial;  // folder the dialog opens in; empty: the operator's choice
    QString ArchivoElegido;  // the chosen path; empty after a cancel
    bool FueCancelado = false;

    // Shows the dialog modally and returns when the operator closes it.
    void MostrarAbrir();
};

}  // namespace suite
