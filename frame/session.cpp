#include "frame/session.h"

Sesion& gSesion() {
    static Sesion s;
    return s;
}
