#include "platform/report/render.h"

#include "platform/report/errores.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {
namespace {

class Pintor {
public:
    Pintor(const Documento& doc, QPainter& p, double dpi) : doc_(doc), p_(p), escala_(dpi / 25.4) {}

    void pagina(const Pagina& pg) {
        const double ancho = doc_.areaUtil().width() * escala_;
        for (const Linea& l : pg.lineas) {
            const double y = l.y * escala_, alto = l.alto * escala_;
            if (l.rayaArriba) p_.drawLine(QPointF(0, y), QPointF(ancho, y));
            if (l.rayaAbajo) p_.drawLine(QPointF(0, y + alto), QPointF(ancho, y + alto));
            for (const Celda& c : l.celdas) {
                if (c.texto.isEmpty()) continue;
                p_.setFont(fuente(c));
                QRectF caja(c.x * escala_, y, c.ancho * escala_, alto);
                // Text set flush right keeps half a millimetre from the edge:
                // a cell ending at the margin would lose its last glyph's
                // overhang to the page's clip.
                if (c.alineacion & Qt::AlignRight) caja.adjust(0, 0, -0.5 * escala_, 0);
                p_.drawText(caja, int(c.alineacion | Qt::AlignVCenter | Qt::TextSingleLine), c.texto);
            }
        }
    }

private:
    const QFont& fuente(const Celda& c) {
        const int clave = int(c.puntos * 10) * 2 + (c.negrita ? 1 : 0);
        auto it = fuentes_.find(clave);
        if (it == fuentes_.end()) {
            QFont f(doc_.familia);
            f.setPointSizeF(c.puntos);
            f.setBold(c.negrita);
            it = fuentes_.insert(clave, f);
        }
        return *it;
    }

    const Documento& doc_;
    QPainter& p_;
    double escala_;
    QHash<int, QFont> fuentes_;
};

}  // namespace

void PrepararDispositivo(const Documento& doc, QPagedPaintDevice& dispositivo) {
    dispositivo.setPageLayout(doc.disposicion());
}

bool Pintar(const Documento& doc, QPagedPaintDevice& dispositivo) {
    QPainter painter;
    if (!painter.begin(&dispositivo)) return false;
    QPen pluma(Qt::black);
    pluma.setWidthF(dispositivo.logicalDpiX() / 254.0);  // 0.1 mm
    painter.setPen(pluma);
    Pintor pintor(doc, painter, dispositivo.logicalDpiX());
    for (qsizetype i = 0; i < doc.paginas.size(); ++i) {
        if (i > 0) dispositivo.newPage();
        pintor.pagina(doc.paginas[i]);
    }
    return painter.end();
}

// The PDF is made in memory, then written to a temporary file beside its
// final name and renamed over it only once every byte is written and the file
// closed without error: a full disk, a size limit or a program killed
// half-way never leaves a cut PDF under the name.
void EscribirPdf(const Documento& doc, const QString& ruta) {
    QSaveFile archivo(ruta);
    auto fallar = [&](const QString& motivo) {
        archivo.cancelWriting();
        Fallar(errSalida, QStringLiteral("No se puede escribir el archivo %1: %2").arg(ruta, motivo));
    };
    QByteArray bytes;
    {
        QBuffer memoria(&bytes);
        memoria.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&memoria);
        pdf.setResolution(300);
        pdf.setTitle(doc.titulo);
        pdf.setCreator(QStringLiteral("Planta"));
        PrepararDispositivo(doc, pdf);
        if (!Pintar(doc, pdf)) fallar(QStringLiteral("no se pudo dibujar el documento"));
    }
    if (bytes.isEmpty()) fallar(QStringLiteral("el documento quedó vacío"));
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta)) fallar(QStringLiteral("no se puede crear la carpeta %1").arg(carpeta));
    // Unbuffered: every write reaches the system here, where its failure is
    // seen. A write the system cuts short is tried again for the rest, so
    // that the error names its reason (a size limit, a full disk).
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fallar(archivo.errorString());
    for (qsizetype hecho = 0; hecho < bytes.size();) {
        const qint64 n = archivo.write(bytes.constData() + hecho, bytes.size() - hecho);
        if (n <= 0) fallar(archivo.errorString());
        hecho += qsizetype(n);
    }
    if (archivo.error() != QFileDevice::NoError || !archivo.commit()) fallar(archivo.errorString());
}

}  // namespace report
