// The module of the report printer that uses the toolkit's print support
// (see impresora_modulo.h).
#include "platform/report/impresora_modulo.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace report::impresora {
namespace {

void VistaPrevia(const QString& titulo, const Preparar& preparar, const Pintar& pintar) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(titulo);
    preparar(impresora);
    QPrintPreviewDialog vista(&impresora);
    vista.setWindowTitle(titulo);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&pintar](QPrinter* p) { pintar(*p); });
    // As large as the screen allows, the page shown at its width: readable
    // without zooming.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) vista.setGeometry(pantalla->availableGeometry());
    vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
    if (QAction* ancho = vista.findChild<QAction*>(QStringLiteral("fitWidthAction"))) ancho->trigger();
    vista.exec();
}

Resultado Imprimir(const QString& nombre, const QString& titulo, const Preparar& preparar, const Pintar& pintar,
                   QString* usada) {
    const QPrinterInfo info = nombre.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nombre);
    if (info.isNull()) return Resultado::SinImpresora;
    if (usada) *usada = info.printerName();
    QPrinter impresora(info, QPrinter::HighResolution);
    impresora.setDocName(titulo);
    preparar(impresora);
    return pintar(impresora) ? Resultado::Impreso : Resultado::NoSePudoPintar;
}

const Funciones kFunciones{&VistaPrevia, &Imprimir};

}  // namespace
}  // namespace report::impresora

extern "C" __attribute__((visibility("default"))) const report::impresora::Funciones* planta_impresora_funciones() {
    return &report::impresora::kFunciones;
}
