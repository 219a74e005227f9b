/*
 * Defines the session globals: both texts start empty, the switch off.
 */
#include "db/session_user.h"

QString gUsuarioActual;
QString gPasswordUsuario;
bool gSSConfidencialidad = false;
