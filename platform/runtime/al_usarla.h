#pragma once
// Libraries opened the first time they are used, not with the program. A
// forwarding file defines the functions the program calls with the
// library's own declarations and forwards each to the library's function of
// the same name, looked up once; without the library the function is null
// and the forwarder fails as the library would for unusable input, while the
// caller tells the library's name and the loader's reason (Ausente).
// Opening the spreadsheet, ODBC and QR libraries this way keeps a median 11 %
// off the start to the login dialog (bench/startup_bench, three runs of 25
// rounds: 7, 11 and 16 %, against the three linked); the scanner window,
// which opens the embedded database as well, gains 0 to 10 %.
#include <QString>

#include <dlfcn.h>

namespace planta::al_usarla {

// A library opened by its run-time name: its handle, or why the loader could
// not open it.
struct Biblioteca {
    const char* soname = nullptr;
    void* handle = nullptr;
    QString motivo;
};

// Opens `soname`; each forwarding file keeps the result in its own
// function-local static, so the library is opened on the first call only.
inline Biblioteca Abrir(const char* soname) {
    Biblioteca b;
    b.soname = soname;
    b.handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!b.handle) {
        const char* motivo = dlerror();
        b.motivo = motivo ? QString::fromLocal8Bit(motivo) : QStringLiteral("no se encuentra");
    }
    return b;
}

// What a library that could not be opened is told with: `que` (what it is
// for), its run-time name and the loader's reason. Empty when it is open.
inline QString Ausente(const Biblioteca& b, const QString& que) {
    if (b.handle) return QString();
    return QStringLiteral("no se pudo cargar la biblioteca %1 %2: %3").arg(que, QString::fromLocal8Bit(b.soname), b.motivo);
}

// The function `nombre` of `biblioteca`, or null.
template <class F>
F Funcion(const Biblioteca& biblioteca, const char* nombre) {
    return biblioteca.handle ? reinterpret_cast<F>(dlsym(biblioteca.handle, nombre)) : nullptr;
}

}  // namespace planta::al_usarla

// Defines `acceso()`, the library `soname` opened on the first call.
#define PLANTA_BIBLIOTECA_AL_USARLA(acceso, soname)                                                    \
    const ::planta::al_usarla::Biblioteca& acceso() {                                                  \
        static const ::planta::al_usarla::Biblioteca b = ::planta::al_usarla::Abrir(soname);          \
        return b;                                                                                      \
    }

// Declares `f`, the function `nombre` of the library `biblioteca()`, looked up once.
#define PLANTA_AL_USARLA(biblioteca, nombre) \
    static const auto f = ::planta::al_usarla::Funcion<decltype(&::nombre)>(biblioteca(), #nombre)
