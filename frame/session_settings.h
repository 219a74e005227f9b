// The session settings: about fifty configuration keys, the session user's
// row of the users table and the company data of the user's business unit,
// loaded once into the session object (gSesion()) at start-up.
#pragma once

#include "platform/runtime/currency.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Loads every session setting. RutaPrograma is the program folder ending in a
// separator. A step that fails is skipped and the next one runs.
void CargaVariablesGlobales(const QString& RutaPrograma);

// The settings that depend on the session user (gUsuarioActual): business
// unit, class list, the proforma permission and the company's IVA condition.
// Start-up runs it again for the user who passed the login, so nothing of an
// earlier user stays; a NULL permission grants nothing.
void CargaVariablesUsuario();

// The executable names of the sales programs, which take their number of
// decimals from "CantidadDecimalesVentas" (compared without regard to case).
// A setting of the installation; empty by default.
QStringList ProgramasDeVenta();
void setProgramasDeVenta(const QStringList& nombres);

namespace frame {
// The conversions of configuration texts (a missing key reads as " ").
bool FlagSI(const QString& v);              // untrimmed value equals "SI"
bool FlagSIRecortado(const QString& v);     // trimmed value equals "SI"
bool FlagNOApagado(const QString& v);       // False for blank or "NO" (untrimmed), True otherwise
bool FlagNoNO(const QString& v);            // False only for trimmed "NO"
rt::Currency NumeroCfg(const QString& v);   // lenient number, 0 when not a number
std::int16_t EnteroCfg(const QString& v);   // leading number, half to even; raises error 6 out of range
}  // namespace frame
