#pragma once
// Libraries opened the first time they are used, not with the program. A
// forwarding file defines the functions the program calls with the
// library's own declarations and forwards each to the library's function of
// the same name, looked up once; without the library the function is null
// and the forwarder fails as the library would for unusable input.
#include <dlfcn.h>

namespace planta::al_usarla {

// The library `soname`, opened on the first call (null when it cannot be).
// Each forwarding file keeps the handle in its own function-local static.
inline void* Abrir(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// The function `nombre` of `biblioteca`, or null.
template <class F>
F Funcion(void* biblioteca, const char* nombre) {
    return biblioteca ? reinterpret_cast<F>(dlsym(biblioteca, nombre)) : nullptr;
}

}  // namespace planta::al_usarla

// Declares `f`, the function `nombre` of the library `biblioteca()`, looked up once.
#define PLANTA_AL_USARLA(biblioteca, nombre) \
    static const auto f = ::planta::al_usarla::Funcion<decltype(&::nombre)>(biblioteca(), #nombre)
