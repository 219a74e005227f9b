#include "lookup/lib_cls_cons3.h"

#include "db/failing_step.h"

#include "frame/config.h"
#include "lookup/mask_file.h"
#include "platform/ui/operator.h"

#include <exception>

namespace lookup {
namespace {

std::unique_ptr<Lib_ClsCons3>& instancia() {
    static std::unique_ptr<Lib_ClsCons3> p;
    return p;
}

rt::Variant nivelStock(const QString& clave) {
    const QString v = Cfg(clave);
    return v.isEmpty() ? rt::Variant(0) : rt::Variant(v);
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3() {
    CmpsDevueltos = std::make_shared<QList<rt::Variant>>();
    Valores = std::make_shared<QList<rt::Variant>>();
    db::PasarPorAlto([&] { MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas")); });
    db::PasarPorAlto([&] { StkNivel1 = nivelStock(QStringLiteral("Stk_Nivel1")); });
    db::PasarPorAlto([&] { StkNivel2 = nivelStock(QStringLiteral("Stk_Nivel2")); });
    db::PasarPorAlto([&] { StkNivel3 = nivelStock(QStringLiteral("Stk_Nivel3")); });
    db::PasarPorAlto([&] { StkNivel4 = nivelStock(QStringLiteral("Stk_Nivel4")); });
    db::PasarPorAlto([&] {
        usarConsultaLike_ = Cfg(QStringLiteral("UsaConsultaLike")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    });
}

void Lib_ClsCons3::GenerarMascarasConsultas() { EscribirMascarasDefault(gRutaMascaraConsultas); }

Lib_ClsCons3& gConsultas() {
    auto& p = instancia();
    if (!p) p = std::make_unique<Lib_ClsCons3>();
    return *p;
}

bool gConsultasCreado() { return instancia() != nullptr; }

void ReiniciarConsultas() { instancia().reset(); }

frame::ServicioConsultasInicio& ProveedorInicio() { return gConsultas(); }

void GenerarMascarasConsultas() { gConsultas().GenerarMascarasConsultas(); }

}  // namespace lookup
