// The error handling of the receipt builder. Every statement of the builder
// and of its steps runs as one step through paso():
//   - a statement the database rejects (0x80040E14) and error 401 are passed
//     over without a dialog, with a line in the error log;
//   - any other error goes to the program's error dialog under the builder's
//     name: Retry runs the step again, Ignore goes on with the next step, any
//     other answer abandons the receipt (paso() then throws ReciboAbandonado,
//     which the builder catches).
//   - a database kept locked past the command time-out (base_ocupada.h) is
//     written to the error log and throws ReciboBaseOcupada at once.
// Ordinary missing data is no error: aviso() writes a warning line to the
// error log and the step goes on as Ignore would have.
#pragma once

#include "db/failing_step.h"
#include "platform/runtime/err.h"

#include <QString>

namespace recibo {

struct ReciboAbandonado {};
struct ReciboBaseOcupada {};

class ManejadorRecibo {
public:
    // Runs step; true when it ran, false when it failed and was passed over.
    template <class Step>
    bool paso(Step&& step) {
        const db::Paso r = db::EjecutarPaso(std::forward<Step>(step), [this](const rt::RuntimeError& e) { return responder(e); });
        if (r == db::Paso::Salir) throw ReciboAbandonado{};
        return r == db::Paso::Hecho;
    }

    void aviso(const QString& texto) const;
    // A statement of the builder that failed on a locked database: logged,
    // then ReciboBaseOcupada.
    [[noreturn]] void baseOcupada(const QString& descripcion) const;

    static const QString& rutina();

private:
    int responder(const rt::RuntimeError& e) const;
};

}  // namespace recibo
