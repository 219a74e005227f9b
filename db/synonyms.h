// The confidentiality rewrite: a statement of a user who is not an
// administrator reads the "SS_" synonyms of the seven confidential objects
// instead of the objects themselves. Names count as whole identifiers
// outside quoted literals; the marker "@Admin_" before a name keeps the real
// object at that place and is removed.
#pragma once

#include <QString>

namespace db {

struct OpcionesSinonimos {
    bool esAdmin = false;
    bool confidencialidad = false;  // configuration "SS_CONFIDENCIALIDAD" = "SI"
    QString programa;               // running program's executable name
};

QString ReescribirSinonimos(const QString& sql, const OpcionesSinonimos& opciones);

// False when no rewrite can change the text, whatever the options: it names
// none of the objects and holds no marker.
bool PuedeReescribirse(const QString& sql);

}  // namespace db
