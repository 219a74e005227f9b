// The program's main connection (gDB) opened on a test database, and closed
// again, for fixtures that drive windows reading through it.
#pragma once

#include "db/db_dll.h"
#include "tests/support/fixture.h"

namespace support {

inline void CerrarConexionPrincipal() {
    DB_Dll& g = gDB();
    if (g.gCnn.State() == ado::adStateOpen) g.gCnn.Close();
    g.gOpenFlag = false;
}

inline void AbrirConexionPrincipal(const TempDatabase& db) {
    CerrarConexionPrincipal();
    DB_Dll& g = gDB();
    g.gServidor = db.server();
    g.gDBName = db.database();
    g.gCnn.Open(db.connectionString());
    g.gOpenFlag = true;
}

}  // namespace support
