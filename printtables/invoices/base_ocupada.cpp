#include "printtables/invoices/base_ocupada.h"

#include "platform/ui/operator.h"

namespace {

bool EsTiempoAgotado(const QString& sqlState) { return sqlState.compare(QLatin1String("HYT00"), Qt::CaseInsensitive) == 0; }

}  // namespace

bool EsBaseOcupada(const ado::ErrorItem& error) {
    return error.NativeError == kNativoBloqueo || EsTiempoAgotado(error.SQLState);
}

bool EsBaseOcupada(const rt::RuntimeError& error) {
    const auto* ado = dynamic_cast<const ado::AdoError*>(&error);
    return ado && EsBaseOcupada(ado->item());
}

void AvisarBaseOcupada() {
    ui::MsgBox(QStringLiteral("La base de datos está ocupada por otro programa y no respondió a tiempo.\n\n"
                              "No se imprimió nada: intente de nuevo en unos momentos."),
               ui::vbExclamation, QStringLiteral("Base de datos ocupada"));
}
