// The issuing company's data for a business unit, and the account test of
// the account master MA_CUENTAS. Neither catches a failure: it reaches the
// caller.
#pragma once

#include "platform/ado/ado.h"

#include <QString>

// Fills the seven outputs for the business unit (empty unit: the company-wide
// data) and stores the IVA condition in gCondicionIvaTexto and its whole
// number in gCondIva; a condition that is not a whole number raises error 13
// once everything else has been written.
void DatosEmpresaUNegocio(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                          QString& IngresosBrutos, QString& CondicionIva, QString& PDV, QString& Domicilio);

// Looks the account up by its main code and by its optional code (which
// first, BuscaCodigoOpcional says); on success Cuenta becomes the main code
// when found through the optional one. LRCS is left open on the last query.
bool ExisteCuenta(QString& Cuenta, ado::Recordset& LRCS, bool SoloLectura, bool& BuscaCodigoOpcional);
