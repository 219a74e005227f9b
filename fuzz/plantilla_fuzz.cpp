// Feeds arbitrary bytes to the report printer as a template file (".rpt"):
// the template is read, and one that reads cleanly is printed as the printer
// prints it (query built over a data source that has every column the
// template names, pages laid out with three records and its own template as
// each sub-report, pages painted into a PDF in memory). A template may be
// refused with the report printer's error; nothing may crash, hang or leak.
#include "fuzz/fuzz_support.h"
#include "platform/report/consulta.h"
#include "platform/report/errores.h"
#include "platform/report/formulas.h"
#include "platform/report/impresor_qt.h"
#include "platform/report/plantilla.h"
#include "platform/report/render.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSet>

namespace {

// Every table has every column the template names; each query gives three
// records of mixed values (texts, numbers, dates, Null).
class FuenteTodo : public report::FuenteDatos {
public:
    QStringList columnas;

    QStringList Columnas(const QString&) override { return columnas; }
    report::TablaDatos Consultar(const QString&, const std::vector<rt::Variant>&) override {
        report::TablaDatos t;
        t.columnas = columnas;
        for (int r = 0; r < 3; ++r) {
            std::vector<rt::Variant> fila;
            // A query selects each named column at most once.
            for (int c = 0; c <= columnas.size(); ++c) {
                switch ((r + c) % 4) {
                case 0: fila.emplace_back(QStringLiteral("Texto %1 ").arg(r)); break;
                case 1: fila.emplace_back(1234.5 * (r - 1)); break;
                case 2: fila.emplace_back(rt::Date{45728.0 + r}); break;  // 12/03/2025 on
                default: fila.push_back(rt::Variant::null());
                }
            }
            t.filas.push_back(std::move(fila));
        }
        return t;
    }
};

void agregar(QSet<QString>& campos, const report::CampoFormula& c) { campos.insert(c.campo.toUpper()); }

QStringList camposNombrados(const report::Plantilla& p) {
    QSet<QString> campos;
    for (const report::CampoFormula& c : report::CamposDePlantilla(p)) agregar(campos, c);
    for (const report::CampoOrden& o : p.orden) agregar(campos, o.campo);
    for (const report::TablaPlantilla& t : p.tablas)
        for (const report::ParCampos& par : t.en) {
            agregar(campos, par.first);
            agregar(campos, par.second);
        }
    for (const report::SubreportePlantilla& s : p.subreportes)
        for (const report::ParCampos& par : s.vinculos) {
            agregar(campos, par.first);
            agregar(campos, par.second);
        }
    return QStringList(campos.begin(), campos.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Entorno entorno(true);
    const QString ruta = entorno.escribir(QStringLiteral("fuzz.rpt"), data, size);

    report::Plantilla plantilla;
    try {
        plantilla = report::LeerPlantilla(fuzz::Bytes(data, size), QStringLiteral("fuzz.rpt"));
    } catch (const rt::RuntimeError&) {
        return 0;  // not a template: refused with its error
    }

    FuenteTodo fuente;
    fuente.columnas = camposNombrados(plantilla);
    report::ImpresorQt impresor(&fuente);
    const report::PedidoReporte pedido{ruta, {}, QString(), {}, {ruta, ruta, ruta}};
    const QList<report::AsignacionFormula> formulas =
        report::LeerAsignaciones({QStringLiteral("Encabezado = 'Remito'"), QStringLiteral("Total = '12,50'")});
    try {
        const report::Documento doc = impresor.Preparar(pedido, formulas);
        QBuffer salida;
        salida.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&salida);
        report::PrepararDispositivo(doc, pdf);
        report::Pintar(doc, pdf);
    } catch (const rt::RuntimeError&) {
        // a template may still be refused while it is printed
    }
    return 0;
}
