#include "app/fuentes.h"

#ifdef PLANTA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

LecturaFuentes::LecturaFuentes() {
#ifdef PLANTA_FONTCONFIG
    // The toolkit's font database asks for the same configuration and finds
    // it ready; read twice at once, one of the two copies is dropped.
    hilo_ = std::thread([] { FcInit(); });
#endif
}

LecturaFuentes::~LecturaFuentes() { Esperar(); }

void LecturaFuentes::Esperar() {
    if (hilo_.joinable()) hilo_.join();
}
