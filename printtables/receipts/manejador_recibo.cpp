#include "printtables/receipts/manejador_recibo.h"

#include "db/error_log.h"
#include "frame/error_dialog.h"
#include "platform/ado/ado.h"
#include "platform/ui/operator.h"
#include "printtables/invoices/base_ocupada.h"

namespace recibo {

namespace {

constexpr long kVentanaNoModal = 401;

void Registrar(const QString& mensaje) {
    errlog::AgregarLinea(errlog::RutaLogErrores(),
                         errlog::LineaLog(ui::Now(), QStringLiteral(" - ") + ManejadorRecibo::rutina(), mensaje, ui::vbIgnore));
}

}  // namespace

const QString& ManejadorRecibo::rutina() {
    static const QString nombre = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");
    return nombre;
}

void ManejadorRecibo::aviso(const QString& texto) const { Registrar(QStringLiteral("Aviso: ") + texto); }

void ManejadorRecibo::baseOcupada(const QString& descripcion) const {
    Registrar(QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(kNativoBloqueo) + QStringLiteral(") ") +
              descripcion.trimmed());
    throw ReciboBaseOcupada{};
}

int ManejadorRecibo::responder(const rt::RuntimeError& e) const {
    if (EsBaseOcupada(e)) baseOcupada(e.Description);
    if (e.Number == ado::DB_E_ERRORSINCOMMAND || e.Number == kVentanaNoModal) {
        Registrar(QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(e.Number) + QStringLiteral(") ") +
                  e.Description.trimmed());
        return db::kRespuestaIgnorar;
    }
    return MostrarErrorOperador(e, std::nullopt, rutina());
}

}  // namespace recibo
