// Lib_ClsCons3: the lookup service. One global instance, gConsultas(),
// created on first use (its creation reads a few configuration keys, so the
// first use comes after the database connection is open). Start-up sets its
// connection string, switches the lookup masks on and names the mask file.
#pragma once

#include "frame/startup_lookup.h"
#include "platform/runtime/variant.h"

#include <QList>
#include <QString>
#include <memory>

namespace lookup {

// A collection of values; a null pointer is "nothing".
using Coleccion = std::shared_ptr<QList<rt::Variant>>;

class Lib_ClsCons3 : public frame::ServicioConsultasInicio {
public:
    // Reads "MostrarStockenConsultas", "Stk_Nivel1".."Stk_Nivel4" and
    // "UsaConsultaLike" (group "DATOS"); a failing step is passed over.
    Lib_ClsCons3();

    rt::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;
    Coleccion CmpsDevueltos;
    Coleccion Valores;
    Coleccion Cantidades;  // nothing until the first list lookup
    bool Checks = false;
    rt::Variant ValorDevuelto;
    QString gConnString;
    QString gRutaMascaraConsultas;
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    bool UsarConsultaLike() const { return usarConsultaLike_; }

    // Does nothing.
    void GrabaConsultaDefault() {}

    // ---- what start-up sets -------------------------------------------------
    void setConnString(const QString& connString) override { gConnString = connString; }
    void setUsarMascarasConsultas(bool usar) override { gUsarMascarasConsultas = usar; }
    void setRutaMascaraConsultas(const QString& ruta) override { gRutaMascaraConsultas = ruta; }
    QString rutaMascaraConsultas() const override { return gRutaMascaraConsultas; }
    void GenerarMascarasConsultas() override;

private:
    bool usarConsultaLike_ = false;
};

// The global lookup service, created on first use.
Lib_ClsCons3& gConsultas();
// Whether gConsultas() has been created (tests).
bool gConsultasCreado();
// Drops the global instance so the next use creates a new one (tests).
void ReiniciarConsultas();

// The provider start-up uses (see frame/startup_lookup.h).
frame::ServicioConsultasInicio& ProveedorInicio();

// Appends the eleven default masks to the file named by
// gConsultas().gRutaMascaraConsultas. Failures raise rt::RuntimeError.
void GenerarMascarasConsultas();

}  // namespace lookup
