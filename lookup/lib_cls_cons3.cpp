#include "lookup/lib_cls_cons3.h"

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

template <class F>
void pasarPorAlto(F&& paso) {
    try {
        paso();
    } catch (const ui::ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
    }
}

rt::Variant nivelStock(const QString& clave) {
    const QString v = Cfg(clave);
    return v.isEmpty() ? rt::Variant(0) : rt::Variant(v);
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3() {
    CmpsDevueltos = std::make_shared<QList<rt::Variant>>();
    Valores = std::make_shared<QList<rt::Variant>>();
    pasarPorAlto([&] { MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas")); });
    pasarPorAlto([&] { StkNivel1 = nivelStock(QStringLiteral("Stk_Nivel1")); });
    pasarPorAlto([&] { StkNivel2 = nivelStock(QStringLiteral("Stk_Nivel2")); });
    pasarPorAlto([&] { StkNivel3 = nivelStock(QStringLiteral("Stk_Nivel3")); });
    pasarPorAlto([&] { StkNivel4 = nivelStock(QStringLiteral("Stk_Nivel4")); });
    pasarPorAlto([&] {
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
