#include "db/tanda_lecturas.h"

#include "db/db_dll.h"

namespace db {

TandaLecturas::TandaLecturas(DB_Dll& base) : conexion_(base.gCnn) {
    conexion_.BeginReadRun();
    ui::addHold(this);
}

TandaLecturas::~TandaLecturas() {
    ui::removeHold(this);
    conexion_.EndReadRun();
}

void TandaLecturas::SetAside() { conexion_.EndReadRun(); }
void TandaLecturas::TakeUp() { conexion_.BeginReadRun(); }

}  // namespace db
