#include "platform/runtime/modulos.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace rt {

void* AbrirModulo(const QString& archivo, const QString& rutaCompilacion, QString* error) {
    QStringList rutas;
    if (QCoreApplication::instance()) rutas << QCoreApplication::applicationDirPath() + QLatin1Char('/') + archivo;
    rutas << rutaCompilacion;
    QStringList motivos;
    for (const QString& ruta : rutas) {
        if (ruta.isEmpty() || !QFileInfo::exists(ruta)) continue;
        if (void* modulo = dlopen(QFile::encodeName(ruta).constData(), RTLD_NOW | RTLD_LOCAL)) return modulo;
        motivos << QString::fromLocal8Bit(dlerror());
    }
    if (error)
        *error = motivos.isEmpty() ? QStringLiteral("no se encuentra el módulo %1").arg(archivo) : motivos.join(QStringLiteral("; "));
    return nullptr;
}

void* FuncionDeModulo(void* modulo, const char* nombre) { return modulo ? dlsym(modulo, nombre) : nullptr; }

}  // namespace rt
