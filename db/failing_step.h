// How every error handler of the program answers a failing step: the
// operator's answer 4 (Retry) runs the step again, 5 (Ignore) goes on with
// the next step, anything else leaves the routine. Handlers that reconnect
// first answer 4 themselves to repeat the step silently.
#pragma once

#include "platform/runtime/err.h"
#include "platform/ui/operator.h"

#include <exception>

#include <utility>

namespace db {

enum class Paso {
    Hecho,     // the step ran
    Saltado,   // it failed and the answer was Ignore: go on with the next step
    Salir,     // it failed and the answer was any other: leave the routine
};

inline constexpr int kRespuestaReintentar = 4;
inline constexpr int kRespuestaIgnorar = 5;

// Runs step(); when it raises a runtime error (data-access errors included),
// asks onError(error) for an answer and acts on it. Other exceptions (the
// program ending, for one) pass through untouched.
template <class Step, class Handler>
Paso EjecutarPaso(Step&& step, Handler&& onError) {
    for (;;) {
        try {
            std::forward<Step>(step)();
            return Paso::Hecho;
        } catch (const rt::RuntimeError& e) {
            const int answer = onError(e);
            if (answer == kRespuestaReintentar) continue;
            return answer == kRespuestaIgnorar ? Paso::Saltado : Paso::Salir;
        }
    }
}

// Runs step() and passes over any failure of it, the way routines without a
// handler skip a failing step; the program ending passes through.
template <class Step>
void PasarPorAlto(Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const ui::ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
    }
}

}  // namespace db
