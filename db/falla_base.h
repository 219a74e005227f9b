// A fault of the database itself (ado::isDatabaseFault: its file cannot be
// written, its disk is full, reading or writing it failed; SQL Server's
// read-only database) ends the operator's action. The operator is told once,
// in one message naming the database and the cause; the open transaction of
// the connection that failed is rolled back, so nothing stays half-written;
// and until the action ends, every later statement of the database class
// fails at once with the same fault and no error box is shown.
//
// The action ends when control is back in the event loop, waiting for the
// operator (its event dispatcher is about to block), or at TerminarAccion.
#pragma once

#include "platform/ado/ado.h"
#include "platform/runtime/err.h"

class DB_Dll;

namespace db {

// Whether error is a fault of the database itself. The first such fault of
// an action rolls back the transaction of the connection that raised it
// (base's own when the error does not name one that still exists), tells
// the operator, naming that connection's database, and stops the action.
bool DetenerPorFallaDeBase(const rt::RuntimeError& error, DB_Dll& base);

// Whether a fault has stopped the operator's action.
bool AccionDetenida();

// A statement about to run on conn: when the action is stopped, the fault
// that stopped it is put in conn's errors and raised, and nothing runs.
void ExigirAccionEnCurso(ado::Connection& conn);

// The operator's action is over: statements run again.
void TerminarAccion();

}  // namespace db
