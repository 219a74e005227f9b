// Feeds arbitrary bytes to the scanner window as a scanner file: the text is
// decoded as the window decodes it, split into lines, and every line read as
// a scanned code whose view and statement are built. Nothing may crash,
// hang or leak, and every statement ends with the code's record id.
#include "fuzz/fuzz_support.h"
#include "platform/runtime/ansi.h"
#include "scanner/codigo_escaneado.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Entorno entorno(false);
    for (const QString& linea : rt::SplitLines(TextoArchivoEscaner(fuzz::Bytes(data, size)))) {
        const CodigoEscaneado c = LeerCodigoEscaneado(linea);
        if (!c.cuenta) continue;
        const QString vista = ElegirVista(c.letra);
        const QString sql = SentenciaVista(vista, c.letra, c.id);
        fuzz::Exigir(sql.endsWith(QLatin1Char(' ') + QString::number(c.id)));
        (void)EsLetra(c.letra, QLatin1Char('C'));
    }
    return 0;
}
