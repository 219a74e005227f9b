#include "platform/qr/componente_qr.h"

#include "platform/qr/imagen_qr.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace qr {

QString PyQR::CrearArchivo() {
    // A temporary folder that does not exist reads as an empty path: the file
    // would then land in the working folder.
    const QString carpeta = QDir::tempPath();
    QTemporaryFile archivo(QDir(carpeta).filePath(QStringLiteral("QR_XXXXXX.png")));
    archivo.setAutoRemove(false);
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir() || !archivo.open())
        rt::Raise(kErrorQR, QStringLiteral("No se pudo crear el archivo de la imagen QR en ") + QDir::tempPath());
    archivo_ = archivo.fileName();
    return archivo_;
}

QString PyQR::GenerarImagen(const ValoresQR& valores) {
    if (archivo_.isEmpty() || !QFile::exists(archivo_))
        rt::Raise(kErrorQR, QStringLiteral("No hay un archivo para la imagen QR"));
    const QString texto = TextoQR(valores);
    const QImage imagen = ImagenQR(texto.toUtf8());
    if (imagen.isNull()) {
        const QString ausente = BibliotecaQRAusente();
        rt::Raise(kErrorQR, ausente.isEmpty() ? QStringLiteral("El texto no cabe en un código QR")
                                              : QStringLiteral("No se pudo hacer el código QR: ") + ausente);
    }
    // The image is made in memory and the file replaced whole: a full disk
    // never leaves a cut image to be printed.
    QByteArray png;
    QBuffer memoria(&png);
    if (!memoria.open(QIODevice::WriteOnly) || !imagen.save(&memoria, "PNG"))
        rt::Raise(kErrorQR, QStringLiteral("No se pudo escribir la imagen QR en ") + archivo_);
    try {
        rt::SaveFileAtomic(archivo_, png);
    } catch (const rt::RuntimeError& e) {
        rt::Raise(kErrorQR, QStringLiteral("No se pudo escribir la imagen QR en ") + archivo_ + QStringLiteral(": ") +
                                e.Description);
    }
    return texto;
}

}  // namespace qr
