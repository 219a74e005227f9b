// The INI-file reader. Files hold "[section]" headers and "key=value" lines
// in the Windows ANSI code page (a UTF-8 or UTF-16 byte-order mark switches
// to that encoding). As on Windows: sections and keys are compared without
// regard to letter case; names and values are trimmed and one pair of
// enclosing quotes ('...' or "...") is dropped from a value; lines starting
// with ";" and lines that are neither a header nor hold "=" are skipped;
// lines before the first header belong to no section. When a key appears
// more than once (also in repeated sections of one name) the first one in
// the file wins. A missing file, section or key, or a file that cannot be
// read, gives the default.
#pragma once

#include "platform/runtime/variant.h"

#include <QString>

namespace suite {

class ArchivoIni {
public:
    // A file name without a folder is looked for in the program folder
    // (rt::ProgramFolder) without regard to the letter case of its name; a
    // path with folders ("\" accepted) is used as given, each part matched
    // without regard to case. The default is returned as text (Null and
    // Empty as "").
    QString LeerValor(const QString& Archivo, const QString& Seccion, const QString& Clave,
                      const rt::Variant& PorDefecto = rt::Variant()) const;
};

// The program-wide instance, created on first use.
ArchivoIni& gArchivoIni();

}  // namespace suite
