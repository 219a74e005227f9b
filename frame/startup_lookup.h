// What start-up sets on the lookup service. The lookup dialogs sit above the
// frame, so the frame owns this interface, the lookup service implements it,
// and the application wires the two at start:
//
//   frame::InstalarServicioConsultas(&lookup::ServicioConsultasInicio);
#pragma once

#include <QString>

namespace frame {

class ServicioConsultasInicio {
public:
    virtual ~ServicioConsultasInicio() = default;
    virtual void setConnString(const QString& connString) = 0;           // gConnString
    virtual void setUsarMascarasConsultas(bool usar) = 0;                // gUsarMascarasConsultas
    virtual void setRutaMascaraConsultas(const QString& ruta) = 0;       // gRutaMascaraConsultas
    virtual QString rutaMascaraConsultas() const = 0;
    // Appends the default masks to the file at rutaMascaraConsultas();
    // raises rt::RuntimeError when the file cannot be written.
    virtual void GenerarMascarasConsultas() = 0;
};

// Returns the global lookup service, creating it on first use (its creation
// reads configuration, so start-up calls it only once connected).
using ProveedorServicioConsultas = ServicioConsultasInicio& (*)();

// Installs the provider; nullptr removes it (start-up then skips the lookup
// service set-up).
void InstalarServicioConsultas(ProveedorServicioConsultas proveedor);
ProveedorServicioConsultas ServicioConsultasInstalado();

}  // namespace frame
