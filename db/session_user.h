// The session values the database class reads: the application user and
// password of the session (prefill of the connection dialog, the user whose
// administrator flag is read) and the confidentiality switch. Start-up, the
// login and the connection dialog write them; the frame's session object
// refers to these same variables.
#pragma once

#include <QString>

// Application user of the session.
extern QString gUsuarioActual;
// Application password of the session (held in clear, never logged).
extern QString gPasswordUsuario;
// True when the configuration key "SS_CONFIDENCIALIDAD" reads "SI".
extern bool gSSConfidencialidad;
