// The configuration table TA_CONFIGURACION: key/value settings of the suite,
// read and written by key (and group) in the main database, and the twins on
// the statistics database. No value is cached: every read is one query.
#pragma once

#include "db/by_ref.h"
#include "platform/runtime/variant.h"

#include <QString>

// The VALOR of the key. With the group "DATOS" (any letter case) the key is
// found in whatever group it lies; another group filters on GRUPO. A missing
// key reads as " " (one blank) with ValorAux emptied; a closed main
// connection or a failed read gives the empty text. "THEME" reads "1" when
// missing or blank.
QString Cfg(const QString& Clave, db::Ref<QString> ValorAux = QString(), const QString& Grupo = QStringLiteral("DATOS"));

// The valoraux of the key (and of the value, when Valor is not empty); " "
// when missing.
QString CfgAux(const QString& Clave, const QString& Valor = QString());

// Inserts or updates the row of the key (stored trimmed and in upper case), or
// deletes it when Borrar is set. An empty ValorAux keeps the stored one. The
// write is all or nothing: a failing step leaves the table as it was.
void GrabaDfg(const QString& Clave, const rt::Variant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool TrimValor = true,
              bool Borrar = false);

// The twins on the statistics database (gDBEstadisticas): lookup by key
// alone, table always TA_CONFIGURACION.
QString CfgQS(const QString& Clave, db::Ref<QString> ValorAux = QString());
void GrabaCfgQS(const QString& Clave, const rt::Variant& Valor, const QString& ValorAux = QString(),
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool TrimValor = true);
