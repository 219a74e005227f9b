// The QR-code library is opened the first time a QR symbol is made, not with
// the program. The functions the symbol is made with are defined here with
// the library's own declarations and forward to it; without the library no
// symbol is made, and BibliotecaQRAusente says why.
#include "platform/qr/imagen_qr.h"

#include <qrencode.h>

#include <cerrno>

#include "platform/runtime/al_usarla.h"

#ifndef PLANTA_QRENCODE_SONAME
#define PLANTA_QRENCODE_SONAME "libqrencode.so"
#endif

namespace {

PLANTA_BIBLIOTECA_AL_USARLA(biblioteca, PLANTA_QRENCODE_SONAME)

}  // namespace

QString qr::BibliotecaQRAusente() { return planta::al_usarla::Ausente(biblioteca(), QStringLiteral("de códigos QR")); }

extern "C" {

QRcode* QRcode_encodeData(int size, const unsigned char* data, int version, QRecLevel level) {
    PLANTA_AL_USARLA(biblioteca, QRcode_encodeData);
    if (f) return f(size, data, version, level);
    errno = ENOSYS;
    return nullptr;
}

void QRcode_free(QRcode* qrcode) {
    PLANTA_AL_USARLA(biblioteca, QRcode_free);
    if (f) f(qrcode);
}

}  // extern "C"
