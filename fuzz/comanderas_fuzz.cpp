// Feeds arbitrary bytes to the kitchen printer assignments as the file
// "Comanderas.cfg" of the program folder: every record is read, the
// workstation's printer is looked for (any printer, then each record's own
// description), and a ticket of each kind is built with each record's print
// options. Nothing may crash, hang or leak; every whole record is read and
// written back in exactly its 910 bytes.
#include "frame/startup_suite.h"
#include "fuzz/fuzz_support.h"
#include "output/comanderas.h"
#include "output/ticket_cocina.h"

namespace {

output::TicketComanda ticket(const output::RegistroComandera& registro, bool cocina, bool barra) {
    output::TicketComanda t;
    t.registro = registro;
    t.tc = QStringLiteral("NP");
    t.idComprobante = QStringLiteral("0001000000042A");
    t.esCocina = cocina;
    t.esBarra = barra;
    t.encabezado1Defecto = QStringLiteral("Frigorífico");
    t.encabezado2Defecto = QStringLiteral("Ruta 5 km 12 - Pergamino");
    t.momento = QDateTime(QDate(2025, 3, 12), QTime(12, 30));
    t.mesa = QStringLiteral(" 7 ");
    t.mozo = QStringLiteral("Juan Pérez de los Santos");
    t.cliente = QStringLiteral("Consumidor final");
    t.total = rt::Currency{1250000};
    t.items.append({QStringLiteral("Bife de chorizo"), rt::Currency{62500}, rt::Currency{20000}, rt::Currency{125000}});
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Entorno entorno(false);
    static const bool equipo = (frame::setEquipoPrueba(QStringLiteral("CAJA1"), QStringLiteral("operador")), true);
    (void)equipo;
    const QString ruta = entorno.escribir(output::kArchivoComanderas, data, size);

    const QList<output::RegistroComandera> registros = output::LeerComanderas(ruta);
    fuzz::Exigir(registros.size() == qsizetype(size / output::kLargoRegistroComandera));

    bool habilitada = false;
    output::ComandaHabilitada(habilitada, QString());
    for (const output::RegistroComandera& r : registros) {
        fuzz::Exigir(output::RegistroComanderaBytes(r).size() == output::kLargoRegistroComandera);
        bool esta = false;
        output::ComandaHabilitada(esta, output::TextoComandera(r.ImpresoraComandera));
        (void)output::RegistroComanderaActual();
        for (const auto& [cocina, barra] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}})
            (void)output::ArmarTicketComanda(ticket(r, cocina, barra));
    }
    return 0;
}
