// Feeds arbitrary bytes to the lookup masks as the file "consultas.VQX": the
// mask of each view the records name (and of one view most files hold) is
// looked up and turned into the lookup's statement, then the default masks
// are appended as start-up appends them. Nothing may crash, hang or leak;
// a default mask is found once written.
#include "fuzz/fuzz_support.h"
#include "lookup/mask_file.h"
#include "lookup/sentencia_consulta.h"

#include <QStringList>

namespace {

void buscar(const QString& ruta, const QString& vista) {
    const std::optional<lookup::MascaraEncontrada> m = lookup::BuscarMascara(ruta, vista);
    if (!m) return;
    for (const QString& where : {QString(), lookup::EnvolverCondicion(QStringLiteral("IDARTICULO = 'A''1'"))}) {
        QString campo;
        (void)lookup::SentenciaMascara(*m, 1000, where, campo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Entorno entorno(false);
    const QString ruta = entorno.escribir(QStringLiteral("consultas.VQX"), data, size);
    const QByteArray bytes = fuzz::Bytes(data, size);

    QStringList vistas{QStringLiteral("VT_CLIENTES")};
    for (qsizetype desde = 0; desde < bytes.size() && vistas.size() < 9; desde += lookup::kLargoRegistroMascara)
        vistas << lookup::LeerRegistroMascara(bytes.mid(desde, lookup::kLargoRegistroMascara)).Vista;
    for (const QString& v : vistas) buscar(ruta, v);

    lookup::EscribirMascarasDefault(ruta);
    fuzz::Exigir(lookup::BuscarMascara(ruta, QStringLiteral("v_ta_deposito")).has_value());
    return 0;
}
