#include "frame/startup_lookup.h"

namespace frame {
namespace {
ProveedorServicioConsultas gProveedor = nullptr;
}

void InstalarServicioConsultas(ProveedorServicioConsultas proveedor) { gProveedor = proveedor; }
ProveedorServicioConsultas ServicioConsultasInstalado() { return gProveedor; }

}  // namespace frame
