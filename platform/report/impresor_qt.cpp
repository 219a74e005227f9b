#include "platform/report/impresor_qt.h"

#include "platform/report/consulta.h"
#include "platform/report/errores.h"
#include "platform/report/maquetado.h"
#include "platform/report/render.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <deque>

namespace report {
namespace {

bool esNombreSolo(const QString& archivo) {
    return !archivo.contains(QLatin1Char('/')) && !archivo.contains(QLatin1Char('\\')) &&
           !archivo.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive);
}

// Selection of a sub-report: each of its linked fields equals the main
// field's value in the first record.
std::optional<NodoSeleccion> vinculos(const SubreportePlantilla& s, const DatosReporte& principal) {
    NodoSeleccion y;
    y.tipo = NodoSeleccion::Tipo::Y;
    for (const ParCampos& par : s.vinculos) {
        NodoSeleccion c;
        c.izquierdo.tipo = Operando::Tipo::Campo;
        c.izquierdo.campo = par.first;
        const int i = principal.consulta.indice(par.second);
        c.derecho.valor = i >= 0 ? principal.datos.filas.front()[size_t(i)] : rt::Variant::null();
        y.hijos.push_back(std::move(c));
    }
    if (y.hijos.empty()) return std::nullopt;
    if (y.hijos.size() == 1) return std::move(y.hijos.front());
    return y;
}

}  // namespace

bool HayPantalla() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString plataforma = QGuiApplication::platformName();
    return plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal");
}

QString ImpresorQt::Carpeta() const {
    const QString c = CarpetaAplicacion().trimmed();
    if (c.isEmpty()) return rt::ProgramFolder();
    const QString n = rt::NormalizePath(c);
    return n.endsWith(QLatin1Char('/')) ? n : n + QLatin1Char('/');
}

QString ImpresorQt::CarpetaVistaPrevia() const { return Carpeta() + QStringLiteral("data/preview/"); }
QString ImpresorQt::CarpetaCorreo() const { return Carpeta() + QStringLiteral("data/outbox/"); }

QString ImpresorQt::ResolverArchivo(const QString& archivo) const {
    const QString nombre = archivo.trimmed();
    QString ruta;
    if (nombre.isEmpty()) {
        Fallar(errArchivoReporte, QStringLiteral("No se indicó el reporte a imprimir"));
    } else if (esNombreSolo(nombre)) {
        ruta = rt::FindFileNoCase(Carpeta(), nombre + QStringLiteral(".rpt"));
    } else {
        QString n = rt::NormalizePath(nombre);
        if (QFileInfo(n).isRelative()) n = Carpeta() + n;
        ruta = rt::ResolvePathNoCase(n);
    }
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        Fallar(errArchivoReporte, QStringLiteral("No se encuentra el reporte %1").arg(nombre));
    return ruta;
}

Documento ImpresorQt::Preparar(const PedidoReporte& pedido, const QList<AsignacionFormula>& formulas) {
    FuenteDatos* fuente = fuente_ ? fuente_ : FuenteDatosInstalada();
    if (!fuente) Fallar(errDatos, QStringLiteral("No hay una conexión de datos para los reportes"));

    // Everything is read and checked before anything is queried.
    const Plantilla plantilla = CargarPlantilla(ResolverArchivo(pedido.Archivo));
    const std::optional<NodoSeleccion> seleccion = LeerSeleccion(pedido.FormulaSeleccion);
    QList<CampoOrden> orden;
    for (const QString& o : pedido.OrdenCampos)
        if (std::optional<CampoOrden> c = LeerOrden(o)) orden << *c;
    orden << plantilla.orden;
    std::deque<Plantilla> plantillasSub;
    std::vector<const SubreportePlantilla*> huecos;
    for (const SubreportePlantilla& s : plantilla.subreportes) {
        const QString nombre = pedido.SubReportes[size_t(s.numero - 1)].trimmed();
        if (nombre.isEmpty()) continue;
        plantillasSub.push_back(CargarPlantilla(ResolverArchivo(nombre)));
        huecos.push_back(&s);
    }

    DatosReporte principal{&plantilla, ArmarConsulta(plantilla, seleccion, orden, CamposDePlantilla(plantilla), *fuente), {}};
    principal.datos = fuente->Consultar(principal.consulta.sql, principal.consulta.valores);

    std::vector<DatosReporte> subreportes;
    for (size_t i = 0; i < huecos.size(); ++i) {
        if (principal.datos.filas.empty()) break;
        const Plantilla& p = plantillasSub[i];
        DatosReporte d{&p, ArmarConsulta(p, vinculos(*huecos[i], principal), p.orden, CamposDePlantilla(p), *fuente), {}};
        d.datos = fuente->Consultar(d.consulta.sql, d.consulta.valores);
        subreportes.push_back(std::move(d));
    }
    return Maquetar(principal, subreportes, formulas);
}

void ImpresorQt::imprimir(const PedidoReporte& pedido, const QList<AsignacionFormula>& formulas) {
    SalidaReporte salida;
    salida.destino = Destino();
    salida.documento = Preparar(pedido, formulas);
    salida_ = std::move(salida);
    if (salida_.destino == DestinoImpresora()) enImpresora(salida_.documento);
    else if (salida_.destino == DestinoEmail()) porCorreo(salida_.documento);
    else enPantalla(salida_.documento);
}

QString ImpresorQt::pdfNuevo(const QString& carpeta, const QString& titulo) const {
    static const QRegularExpression noValidos(QStringLiteral("[^\\w.-]+"), QRegularExpression::UseUnicodePropertiesOption);
    QString base = QString(titulo).replace(noValidos, QStringLiteral("_"));
    if (base.isEmpty()) base = QStringLiteral("reporte");
    base += QLatin1Char('_') + ui::Now().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz"));
    QString ruta = carpeta + base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = carpeta + base + QStringLiteral("_%1.pdf").arg(n);
    if (!QDir().mkpath(carpeta)) Fallar(errSalida, QStringLiteral("No se puede crear la carpeta %1").arg(carpeta));
    return ruta;
}

void ImpresorQt::enPantalla(const Documento& doc) {
    if (!HayPantalla()) {
        const QString ruta = pdfNuevo(CarpetaVistaPrevia(), doc.titulo);
        EscribirPdf(doc, ruta);
        salida_.archivo = ruta;
        return;
    }
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(doc.titulo);
    PrepararDispositivo(doc, impresora);
    QPrintPreviewDialog vista(&impresora);
    vista.setWindowTitle(doc.titulo);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&doc](QPrinter* p) { Pintar(doc, *p); });
    // As large as the screen allows, the page shown at its width: readable
    // without zooming.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) vista.setGeometry(pantalla->availableGeometry());
    vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
    if (QAction* ancho = vista.findChild<QAction*>(QStringLiteral("fitWidthAction"))) ancho->trigger();
    vista.exec();
}

void ImpresorQt::enImpresora(const Documento& doc) {
    QString nombre = NombreImpresora().trimmed();
    if (nombre.isEmpty()) nombre = DispositivoImpresora().trimmed();
    const QPrinterInfo info = nombre.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nombre);
    if (info.isNull())
        Fallar(errImpresora, nombre.isEmpty() ? QStringLiteral("No hay una impresora predeterminada")
                                              : QStringLiteral("La impresora \"%1\" no existe").arg(nombre));
    salida_.impresora = info.printerName();
    salida_.puerto = PuertoImpresora();
    QPrinter impresora(info, QPrinter::HighResolution);
    impresora.setDocName(doc.titulo);
    PrepararDispositivo(doc, impresora);
    if (!Pintar(doc, impresora))
        Fallar(errImpresora, QStringLiteral("No se pudo imprimir en la impresora \"%1\"").arg(info.printerName()));
}

void ImpresorQt::porCorreo(const Documento& doc) {
    const QString ruta = pdfNuevo(CarpetaCorreo(), doc.titulo);
    EscribirPdf(doc, ruta);  // the log line only for a PDF written whole
    salida_.archivo = ruta;
    rt::AppendLine(CarpetaCorreo() + QStringLiteral("correo.log"),
                   ui::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                       QStringLiteral(" No enviado (no hay servicio de correo): ") + salida_.archivo);
}

// ---- the program's printer --------------------------------------------------

namespace {
ImpresorReportes* gInstalado = nullptr;
}

ImpresorReportes& gImpresorReportes() {
    if (gInstalado) return *gInstalado;
    static ImpresorQt impresor;
    return impresor;
}

void InstalarImpresor(ImpresorReportes* impresor) { gInstalado = impresor; }

}  // namespace report
