/*
 * Holds the standard Spanish descriptions of the runtime's error numbers and throws the
 * RuntimeError that carries them. Raise looks a description up only when its caller gives none, so
 * a caller can name a more exact cause under the same number.
 */
#include "platform/runtime/err.h"

namespace rt {

QString StandardDescription(long number) {
    switch (number) {
    case errInvalidCall: return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case errOverflow: return QStringLiteral("Desbordamiento");
    case errDivisionByZero: return QStringLiteral("División por cero");
    case errSubscript: return QStringLiteral("El subíndice está fuera del intervalo");
    case errTypeMismatch: return QStringLiteral("No coinciden los tipos");
    case errFileNotFound: return QStringLiteral("No se ha encontrado el archivo");
    case errFileAlreadyOpen: return QStringLiteral("El archivo ya está abierto");
    case errDiskFull: return QStringLiteral("Disco lleno");
    case errBadFileName: return QStringLiteral("Nombre de archivo incorrecto");
    case errPermissionDenied: return QStringLiteral("Permiso denegado");
    case errPathFileAccess: return QStringLiteral("Error de acceso a la ruta o el archivo");
    case errPathNotFound: return QStringLiteral("No se ha encontrado la ruta de acceso");
    case errInvalidUseOfNull: return QStringLiteral("Uso no válido de Null");
    case errObjectRequired: return QStringLiteral("Se requiere un objeto");
    // Numbers without a text of their own, errUser among them, give an empty string; raised
    // without a description, they reach the catcher with only the number and source.
    default: return QString();
    }
}

void Raise(long number, const QString& description, const QString& source) {
    throw RuntimeError(number, description.isEmpty() ? StandardDescription(number) : description, source);
}

}  // namespace rt
