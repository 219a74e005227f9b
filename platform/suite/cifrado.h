// The cipher of stored passwords (Utilidades::Encriptar / Desencriptar).
//
// Values are sealed with XSalsa20-Poly1305 (libsodium secretbox) under the
// installation key, 32 random bytes kept in the file "planta.key" of the
// program folder. The file is created with owner-only permissions (0600) the
// first time a key is needed; an existing file is never replaced, since
// every stored value depends on it. An enciphered value is the text "v1:"
// followed by the base-64 form of nonce (24 bytes) and sealed text; each
// call draws a fresh nonce, so the same password enciphers differently each
// time and values must be compared after deciphering.
//
// The empty text enciphers and deciphers to the empty text. A value that
// cannot be authenticated (altered, sealed under another key, not in the
// "v1:" form) raises errCifradoInvalido; a key file that cannot be read,
// created or has the wrong size raises errArchivoClave.
#pragma once

#include "platform/runtime/err.h"

#include <QString>

namespace suite {

enum CifradoError : long {
    errCifradoInvalido = rt::errUser + 100,
    errArchivoClave = rt::errUser + 101,
};

// Name of the installation key file inside the program folder.
inline constexpr const char* kArchivoClave = "planta.key";

QString Encriptar(const QString& texto);
QString Desencriptar(const QString& texto);

}  // namespace suite
