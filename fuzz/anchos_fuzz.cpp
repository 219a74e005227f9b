// Feeds arbitrary bytes to the list window's column widths as the file
// "CONSULTASLEN.VQX" of the program folder: every line is read, each table's
// widths are taken as the window takes them, and new widths are saved for
// one table. Nothing may crash, hang or leak, and the widths just saved are
// the ones read back.
#include "fuzz/fuzz_support.h"
#include "lookup/ancho_columnas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Entorno entorno(false);
    const QString ruta = entorno.escribir(QString::fromLatin1(lookup::kArchivoAnchos), data, size);
    fuzz::Exigir(lookup::RutaArchivoAnchos() == ruta);

    const QList<lookup::LineaAnchos> lineas = lookup::LeerArchivoAnchos(ruta);
    for (const lookup::LineaAnchos& l : lineas) {
        const std::optional<QString> anchos = lookup::AnchosDeTabla(lineas, l.Tabla);
        fuzz::Exigir(anchos.has_value());
        for (int w : lookup::AnchosDeTexto(*anchos, 64)) fuzz::Exigir(w >= 0);
        (void)lookup::LeerLineaAnchos(lookup::EscribirLineaAnchos(l));
    }

    const QList<int> nuevos{1500, 3000, 0, 1200};
    lookup::GrabarArchivoAnchos(ruta, QStringLiteral("VT_CLIENTES"), nuevos);
    const std::optional<QString> leidos =
        lookup::AnchosDeTabla(lookup::LeerArchivoAnchos(ruta), QStringLiteral("vt_clientes"));
    fuzz::Exigir(leidos && lookup::AnchosDeTexto(*leidos, 10) == nuevos);
    return 0;
}
