// A step of a test run in a child process (a limit on file sizes, another
// user, a mount of its own: what the test's own process must not keep).
#pragma once

#include <QByteArray>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace support {

struct SalidaDelHijo {
    int codigo = -1;      // the child's exit code; -1 when it died of a signal
    int senal = 0;        // the signal it died of
    QByteArray texto;     // what the step handed back
};

// Runs paso() in a forked child; paso returns its exit code and a text,
// which comes back through a pipe.
template <class Paso>
SalidaDelHijo EnOtroProceso(Paso paso) {
    SalidaDelHijo salida;
    int canal[2];
    if (::pipe(canal) != 0) return salida;
    const pid_t hijo = ::fork();
    if (hijo < 0) return salida;
    if (hijo == 0) {
        ::close(canal[0]);
        const std::pair<int, QByteArray> r = paso();
        const bool escrito = ::write(canal[1], r.second.constData(), size_t(r.second.size())) == r.second.size();
        ::_exit(escrito ? r.first : 125);
    }
    ::close(canal[1]);
    char bloque[512];
    for (ssize_t n; (n = ::read(canal[0], bloque, sizeof bloque)) > 0;) salida.texto.append(bloque, n);
    ::close(canal[0]);
    int estado = 0;
    if (::waitpid(hijo, &estado, 0) != hijo) return salida;
    if (WIFEXITED(estado)) salida.codigo = WEXITSTATUS(estado);
    else if (WIFSIGNALED(estado)) salida.senal = WTERMSIG(estado);
    return salida;
}

}  // namespace support
