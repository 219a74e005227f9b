#include "output/imprimir_por_tipo.h"

#include "frame/config.h"
#include "output/impresion_documento.h"
#include "output/imprimir_comprobante.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"
#include "printtables/invoices/genera_auxiliar_comprobantes.h"
#include "printtables/receipts/genera_auxiliar_recibo.h"

namespace {

void Avisar(const QString& texto) { ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Atención")); }

QString Documento(const QString& tc, const QString& comprobante) {
    return QStringLiteral("%1 %2").arg(tc.trimmed(), comprobante.trimmed());
}

}  // namespace

void ImprimirPorTipoComprobante(QString& TC, QString& Comprobante, QString& Cuenta, QString& Fecha) {
    // 1. The type trimmed, the number cut into its parts.
    TC = TC.trimmed();
    const QString sucursal = Comprobante.mid(0, 4);
    const QString numero = Comprobante.mid(4, 8);
    const QString letra = Comprobante.mid(12, 1);

    QStringList ordenCampos{QString()};
    QStringList formulasExtra{QString()};
    QStringList formulasRecibo{QString()};
    QString seleccion;
    int destino = 0, imprimeTodos = 0, esContable = 0, unaCopia = 0;
    QString fechaVacia, formulario;

    // 2-4. Receipts and payment orders.
    const bool recibo = EsUnoDe(TC, {"CB", "CBCT", "CBFP"});
    const bool pago = EsUnoDe(TC, {"PG", "PGFP", "OPG"});
    if (recibo || pago) {
        const std::int32_t renglones = suite::gUtilidades().ValorEntero(Cfg(QStringLiteral("CobranzasItems"), QString(),
                                                                            QStringLiteral("DATOS")));
        switch (GeneraAuxiliarRecibo_PagoCobranza(TC, sucursal, numero, letra, Cuenta, formulasRecibo, 1, renglones)) {
        case ResultadoRecibo::Completo: break;
        case ResultadoRecibo::SinDatos:
            Avisar(QStringLiteral("El comprobante %1 no tiene datos para imprimir.").arg(Documento(TC, Comprobante)));
            return;
        case ResultadoRecibo::Abandonado:
            Avisar(QStringLiteral("El comprobante %1 no se imprime: la preparación de sus datos de impresión se "
                                  "interrumpió.")
                       .arg(Documento(TC, Comprobante)));
            return;
        case ResultadoRecibo::BaseOcupada: return;  // the builder told the operator
        case ResultadoRecibo::FallaBase: return;    // the database class told the operator
        }
        ImprimirComprobante(TC, Comprobante, QStringLiteral("0"), pago ? QStringLiteral("LiqOPG") : TC.trimmed(),
                            ordenCampos, seleccion, formulasRecibo, destino, imprimeTodos, fechaVacia, formulario,
                            esContable, unaCopia);
        return;
    }

    // 5. Purchase invoices: no work table, the account selects.
    if (EsUnoDe(TC, {"FCC"})) {
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= ") + EntreApostrofes(Cuenta.trimmed());
        ImprimirComprobante(TC, Comprobante, QStringLiteral("0"), TC, ordenCampos, seleccion, formulasExtra, destino,
                            imprimeTodos, Fecha, formulario, esContable, unaCopia);
        return;
    }

    // 6. Every other type: the invoice builder, then the print with the type
    // trimmed (the selection pads it again for the work rows).
    switch (GeneraAuxiliarComprobantes(TC, sucursal, numero, letra, QStringLiteral("0"), 3, QString(), QString(),
                                       QString(), QString(), QString(), QString(), QString(), false)) {
    case ResultadoComprobantes::Listo: break;
    case ResultadoComprobantes::SinComprobantes:
        Avisar(QStringLiteral("No se encontró el comprobante %1: no hay nada que imprimir.").arg(Documento(TC, Comprobante)));
        return;
    case ResultadoComprobantes::Abandonado:   // the operator chose to cancel
    case ResultadoComprobantes::BaseOcupada:  // the builder told the operator
    case ResultadoComprobantes::FallaBase:    // the database class told the operator
        return;
    }
    ImprimirComprobante(TC.trimmed(), Comprobante, QStringLiteral("0"), TC.trimmed(), ordenCampos, seleccion,
                        formulasExtra, destino, imprimeTodos, fechaVacia, formulario, esContable, unaCopia);
}
