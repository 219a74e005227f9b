// Parts of the program built as modules of their own, beside the executable,
// and opened the first time they are needed: the libraries only they use
// (print support, serial ports) are then not loaded and relocated at every
// start, before the first window.
#pragma once

#include <QString>

namespace rt {

// Opens the module file `archivo` (a file name) from the executable's folder,
// or else at `rutaCompilacion`, where the build left it. An opened module
// stays open. Returns null and the reason in `error` when it cannot be opened.
void* AbrirModulo(const QString& archivo, const QString& rutaCompilacion, QString* error);

// The function `nombre` of an opened module; null when it has none.
void* FuncionDeModulo(void* modulo, const char* nombre);

}  // namespace rt
