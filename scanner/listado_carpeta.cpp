#include "scanner/listado_carpeta.h"

#include "platform/runtime/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// File times carry milliseconds; the listing has always compared and shown
// whole seconds.
QDateTime segundos(QDateTime t) {
    if (!t.isValid()) return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    t = t.toLocalTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

}  // namespace

QString CarpetaLocal(const QString& texto) {
    if (texto.trimmed().isEmpty()) return {};
    return rt::NormalizePath(texto.trimmed());
}

std::vector<ArchivoCarpeta> LeerArchivosCarpeta(const QString& carpeta, const AvisoListado& aviso, bool& cancelado) {
    cancelado = false;
    std::vector<ArchivoCarpeta> archivos;
    if (carpeta.isEmpty()) return archivos;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System);
    int cuenta = 0;
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        if (fi.isDir()) continue;
        ++cuenta;
        if (aviso && aviso(cuenta, fi.fileName())) {
            cancelado = true;
            break;
        }
        archivos.push_back({fi.fileName(), segundos(fi.lastModified())});
    }
    return archivos;
}

void OrdenarMasNuevosPrimero(std::vector<ArchivoCarpeta>& a) {
    const size_t n = a.size();
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (a[j].fecha > a[i].fecha) std::swap(a[i], a[j]);
}

std::vector<ArchivoCarpeta> LeerEntradasCarpeta(const QString& carpeta) {
    std::vector<ArchivoCarpeta> entradas;
    if (carpeta.isEmpty()) return entradas;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        const QDateTime creado = fi.birthTime().isValid() ? fi.birthTime() : fi.lastModified();
        entradas.push_back({fi.fileName(), segundos(creado)});
    }
    return entradas;
}

QString FormatoFechaArchivo(const QDateTime& fecha) {
    return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
