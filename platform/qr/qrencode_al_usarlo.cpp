// The QR-code library is opened the first time a QR symbol is made, not with
// the program. The functions the symbol is made with are defined here with
// the library's own declarations and forward to it; without the library no
// symbol is made (as for data it cannot encode).
#include <qrencode.h>

#include <cerrno>
#include <dlfcn.h>

#ifndef PLANTA_QRENCODE_SONAME
#define PLANTA_QRENCODE_SONAME "libqrencode.so"
#endif

namespace {

void* biblioteca() {
    static void* const h = dlopen(PLANTA_QRENCODE_SONAME, RTLD_NOW | RTLD_LOCAL);
    return h;
}

template <class F>
F funcion(const char* nombre) {
    void* h = biblioteca();
    return h ? reinterpret_cast<F>(dlsym(h, nombre)) : nullptr;
}

}  // namespace

extern "C" {

QRcode* QRcode_encodeData(int size, const unsigned char* data, int version, QRecLevel level) {
    static const auto f = funcion<decltype(&::QRcode_encodeData)>("QRcode_encodeData");
    if (f) return f(size, data, version, level);
    errno = ENOSYS;
    return nullptr;
}

void QRcode_free(QRcode* qrcode) {
    static const auto f = funcion<decltype(&::QRcode_free)>("QRcode_free");
    if (f) f(qrcode);
}

}  // extern "C"
