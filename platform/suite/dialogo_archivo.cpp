#include "platform/suite/dialogo_archivo.h"

#include "platform/ui/operator.h"

namespace suite {

void DialogoArchivo::MostrarAbrir() {
    const ui::FileChoice choice = ui::current().OpenFileDialog(TituloDialogo, FiltroArchivos, CarpetaInicial);
    FueCancelado = choice.cancelled || choice.path.isEmpty();
    ArchivoElegido = FueCancelado ? QString() : choice.path;
}

}  // namespace suite
