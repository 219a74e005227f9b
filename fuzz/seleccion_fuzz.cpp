// Feeds arbitrary text to the report formulas as a caller hands them over: a
// selection formula (read, its fields listed, evaluated on a record and
// turned into the query's WHERE over tables that have every field it
// names), a sort field and formula assignments (one a line). A formula may
// be refused with the report printer's error; nothing may crash, hang or
// leak, and a formula that reads cleanly always gives a query.
#include "fuzz/fuzz_support.h"
#include "platform/report/consulta.h"
#include "platform/report/errores.h"
#include "platform/report/formulas.h"
#include "platform/report/plantilla.h"
#include "platform/report/seleccion.h"

#include <QHash>
#include <QSet>

namespace {

class FuenteTodo : public report::FuenteDatos {
public:
    QStringList columnas;
    QStringList Columnas(const QString&) override { return columnas; }
    report::TablaDatos Consultar(const QString&, const std::vector<rt::Variant>&) override { return {}; }
};

// A value for every field, from its name: texts, numbers and Null.
rt::Variant valorDe(const report::CampoFormula& c) {
    switch (qHash(c.campo.toUpper()) % 4) {
    case 0: return QStringLiteral("RM  ");
    case 1: return 12.5;
    case 2: return 0;
    default: return rt::Variant::null();
    }
}

void seleccion(const QString& texto) {
    std::optional<report::NodoSeleccion> arbol;
    try {
        arbol = report::LeerSeleccion(texto);
    } catch (const rt::RuntimeError&) {
        return;  // refused with its error
    }
    if (!arbol) return;
    const QList<report::CampoFormula> campos = report::CamposDe(*arbol);
    (void)report::Evaluar(*arbol, valorDe);

    // A template with one table per alias the formula names.
    report::Plantilla plantilla;
    QSet<QString> alias, columnas;
    plantilla.tablas.append({QStringLiteral("V_MV_CPTE"), QStringLiteral("V_MV_CPTE"), false, {}});
    alias.insert(QStringLiteral("V_MV_CPTE"));
    FuenteTodo fuente;
    for (const report::CampoFormula& c : campos) {
        if (!alias.contains(c.alias.toUpper())) {
            alias.insert(c.alias.toUpper());
            plantilla.tablas.append({c.alias, c.alias, true, {}});
        }
        if (!columnas.contains(c.campo.toUpper())) {
            columnas.insert(c.campo.toUpper());
            fuente.columnas << c.campo;
        }
    }
    try {
        const report::ConsultaReporte consulta = report::ArmarConsulta(plantilla, arbol, {}, {}, fuente);
        fuzz::Exigir(!consulta.sql.isEmpty());
    } catch (const rt::RuntimeError&) {
        // a field the query cannot name is an error, never a wider selection
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::Entorno entorno(false);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    seleccion(texto);
    try {
        (void)report::LeerOrden(texto);
    } catch (const rt::RuntimeError&) {
    }
    try {
        const QList<report::AsignacionFormula> leidas = report::LeerAsignaciones(texto.split(QLatin1Char('\n')));
        QList<report::AsignacionFormula> formulas;
        for (const report::AsignacionFormula& f : leidas) {
            report::Combinar(formulas, f);
            bool hallada = false;
            fuzz::Exigir(report::ValorFormula(formulas, f.nombre, &hallada) == f.valor && hallada);
        }
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
