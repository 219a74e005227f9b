// The Qt report printer keeping every document it printed, and the detail
// lines of such a document.
#pragma once

#include "platform/report/impresor_qt.h"

#include <QStringList>
#include <vector>

class ImpresorQtConSalidas : public report::ImpresorQt {
public:
    std::vector<report::SalidaReporte> salidas;

protected:
    void imprimir(const report::PedidoReporte& p, const QList<report::AsignacionFormula>& f) override {
        ImpresorQt::imprimir(p, f);
        salidas.push_back(UltimaSalida());
    }
};

// The non-blank detail lines of a printed document, blanks folded.
inline QStringList DetalleImpreso(const report::SalidaReporte& s) {
    QStringList r;
    for (const report::Pagina& p : s.documento.paginas)
        for (const report::Linea& l : p.lineas)
            if (l.seccion == QLatin1String("detalle") && !l.texto().trimmed().isEmpty()) r << l.texto().simplified();
    return r;
}
