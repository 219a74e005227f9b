// Starting other programs of the suite with the session's command line, so
// they open on the same database with the same user.
#pragma once

#include "db/by_ref.h"

#include <QString>
#include <cstdint>

// Starts processes; the program's runner uses QProcess, tests install one that
// records instead of starting.
class EjecutorProcesos {
public:
    virtual ~EjecutorProcesos() = default;
    // Starts `programa` with the whole command line as its one argument and
    // returns the process number; raises a runtime error when it cannot start.
    virtual std::int64_t Iniciar(const QString& programa, const QString& lineaComando) = 0;
};

// The runner in force; nullptr restores the real one.
EjecutorProcesos& ejecutorProcesos();
void instalarEjecutorProcesos(EjecutorProcesos* ejecutor);

// The session command line handed to a started program.
QString LineaComandoHijo(const QString& ParametroAdicional);

// Starts the program ("SHELL:" followed by its name, or a path) with the
// session command line. An extra parameter holding a blank is cut to the text
// after its first blank (also in the caller's variable). Resultado receives
// the process number, 0 when nothing was started. A value of the command line
// (server, database, user, password, till or extra parameter) holding ";" is
// refused with a message.
void MenuExes(const QString& Programa, db::Ref<QString> ParametroAdicional, db::Ref<std::int32_t> Resultado);
