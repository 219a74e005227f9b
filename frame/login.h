// The login: the session user is checked against the users table TA_USUARIOS;
// when the check fails the operator gets three tries in the connection dialog.
#pragma once

#include <QString>
#include <functional>

// True when the user has a row for this program's system codes and the
// password matches (letters compared without regard to case). A found row
// also sets gUsuarioActual to the name given. A failing query raises.
bool ValidaUsuario(const QString& Usuario, const QString& Password);

// The login loop of start-up. When the operator picks another database or
// server in the dialog, `reconectar(database, server)` connects to it and the
// check runs on that database. A cancelled dialog or a third failed try ends
// the program. Returns whether the connection dialog was shown (the session
// user may have changed).
bool CicloLogin(const std::function<void(const QString& dbName, const QString& servidor)>& reconectar);
