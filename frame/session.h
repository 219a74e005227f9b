// The session values: written once by start-up and the session loader, read
// by every part of the program afterwards. The application user and password
// and the confidentiality switch are the database layer's own variables
// (db/session_user.h); every other session value lives in the one object
// returned by gSesion().
#pragma once

#include "db/session_user.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <cstdint>

struct Sesion {
    // ---- start-up ----------------------------------------------------------
    std::int32_t gColorLetra = 0;
    std::int32_t gColorFondo = 0;
    QString gClaveEquipo;          // NOMBREPC|USUARIO, upper case, at most 50 characters
    double gFlatToolbars = 0;
    QString gParametroAdicional;
    QString gMenu;
    QString gCaja;
    std::int16_t gTimeOut = 0;
    QString gConexionReportes;

    // ---- session settings --------------------------------------------------
    QString gTablaConfiguracion;
    bool gMostrarStockenConsultas = false;
    QString gTituloClientes;
    QString gTituloProveedores;
    QString gArchivoDocTareas;
    bool gExigeClaveConsultaLikeArticulos = false;
    bool gUsaConsultaLike = false;
    QString gCantidadDecimales;
    bool gUsaMultilesMonedas = false;
    bool gUsaFacturaProforma = false;
    bool gUsaCCosto = false;
    bool gUsaStkStockUdKg = false;
    QString gUNegocio;
    QString gClasePUsa;
    QString gUnidadDeMedidaM3;
    QString gUnidadDeMedidaBL;
    QString gUnidadDeMedidaKG;
    std::int16_t gPeriodo = 0;
    bool gRazonSocialPorUneg = false;
    bool gValidaCodigoBarra = false;
    bool gColoresConfigurados = false;
    bool gModuloOrdenDeTrabajo = false;
    bool gVModificaCPrecio = false;
    bool gCModificaCPrecio = false;
    bool gMaderera = false;
    QString gMadTiras;
    QString gMadP2;
    QString gMadML;
    QString gMadM2;
    QString gMadHojas;
    QString gMadMLP2;
    QString gMadM2P2;
    QString gMadMLM2;
    QString gCuentaCtroDist;
    rt::Currency gMaxDto;
    rt::Currency gMaxDtoProforma;
    bool gPideClaveStockNeg = false;
    bool gPideClaveMarkUpBase = false;
    bool gPideClaveLimiteCredito = false;
    bool gSSBloqueoActivo = false;
    bool gUtilizarFechaDia = false;
    bool gAsignacionAutomaticaDeLoteING = false;
    bool gAsignacionAutomaticaDeLoteINGOP = false;
    std::int16_t gCondIva = 0;
    QString gCondicionIvaTexto;
    QString gTopDefault;
};

// The session of the running program.
Sesion& gSesion();
