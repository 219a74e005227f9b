#include "app/marco_grupo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QPixmapCache>
#include <QWidget>

namespace {

// Each byte of the value as two hexadecimal digits, the low one first, as
// the toolkit's pixmap loader writes the numbers of its cache names.
template <class T>
void AgregarHex(QString& texto, T valor) {
    static const char digitos[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&valor);
    for (size_t i = 0; i < sizeof(T); ++i) {
        texto += QLatin1Char(digitos[bytes[i] & 0xf]);
        texto += QLatin1Char(digitos[bytes[i] >> 4]);
    }
}

// The name under which the toolkit's pixmap loader caches a picture read
// from `archivo`: the file, its time, its size and the kind of pixmap.
QString NombreEnCache(const QFileInfo& archivo) {
    QString nombre = QStringLiteral("qt_pixmap") + archivo.absoluteFilePath();
    AgregarHex(nombre, quint32(archivo.lastModified().toSecsSinceEpoch()));
    AgregarHex(nombre, quint64(archivo.size()));
    AgregarHex(nombre, quint32(0));  // a pixmap, not a bitmap
    return nombre;
}

}  // namespace

QString ArchivoMarcoDeGrupo() { return QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"); }

QPixmap LeerMarcoDeGrupo(const QWidget& ventana) {
    if (!ventana.findChild<QGroupBox*>()) return QPixmap();
    const QFileInfo archivo(ArchivoMarcoDeGrupo());
    if (!archivo.exists()) return QPixmap();
    const QString nombre = NombreEnCache(archivo);
    QPixmap marco;
    if (QPixmapCache::find(nombre, &marco)) return marco;
    QImageReader lector(archivo.filePath(), "png");
    lector.setAutoDetectImageFormat(false);
    marco = QPixmap::fromImage(lector.read());
    if (marco.isNull()) return marco;  // the toolkit reads it its own way
    QPixmapCache::insert(nombre, marco);
    return marco;
}
