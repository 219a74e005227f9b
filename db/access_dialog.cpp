/*
 * Keeps one process-wide dialog pointer, null until installed, replaced without deletion.
 */
#include "db/access_dialog.h"

namespace db {

namespace {
DialogoAcceso* gDialogo = nullptr;
}

DialogoAcceso* dialogoAcceso() { return gDialogo; }
void setDialogoAcceso(DialogoAcceso* dialogo) { gDialogo = dialogo; }

}  // namespace db
