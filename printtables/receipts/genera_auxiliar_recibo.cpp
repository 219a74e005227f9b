#include "printtables/receipts/genera_auxiliar_recibo.h"

#include "db/db_dll.h"
#include "db/falla_base.h"
#include "frame/config.h"
#include "platform/suite/utilidades.h"
#include "printtables/invoices/base_ocupada.h"
#include "printtables/invoices/clave_equipo.h"
#include "printtables/receipts/clasificar_asiento.h"
#include "printtables/receipts/columnas_aplicado.h"
#include "printtables/receipts/cuenta_iva_df.h"
#include "printtables/receipts/estado_recibo.h"
#include "printtables/receipts/formulas_recibo.h"
#include "printtables/receipts/recibo_valores.h"
#include "printtables/receipts/renglones_finales.h"

using namespace recibo;

namespace {

void Preparar(Recibo& r) {
    ManejadorRecibo& m = r.manejador;
    m.paso([&] { r.incluirCuitLibrador = Igual(Cfg(QStringLiteral("IncluirCuitLibrador")), QStringLiteral("SI")); });
    r.esCobranza = EsUnoDe(r.TC, {"CB", "CBFP", "CBCT"});
    m.paso([&] { CuentaIVADF(r.cuentaIVA, r.cuentaIIBB, r.cuentaGanancias, r.cuentaDescuento, r.esCobranza); });
}

void Limpiar(Recibo& r) {
    QString sql = QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ") + Literal(r.clave);
    r.manejador.paso([&] {
        if (gDB().EjecutaConsultaSQL(sql) || gDB().gCnn.Errors().Count() == 0) return;
        const ado::ErrorItem& e = gDB().gCnn.Errors().Item(0);
        if (EsBaseOcupada(e)) r.manejador.baseOcupada(e.Description);
        r.manejador.aviso(QStringLiteral("No se borraron los renglones anteriores: ") + e.Description);
    });
    QString aux = QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE ");
    r.manejador.paso([&] { gDB().AbrirRecordset(aux, r.rsAux, nullptr, ado::adOpenDynamic, ado::adLockOptimistic); });
}

long Contar(Recibo& r, ado::Recordset& rs, QString sql) {
    long cantidad = 0;
    r.manejador.paso([&] {
        gDB().AbrirRecordset(sql, rs);
        if (rs.State() == ado::adStateOpen && !rs.EOF()) {
            rs.MoveLast();
            cantidad = rs.RecordCount();
            rs.MoveFirst();
        }
    });
    return cantidad;
}

void AbrirListas(Recibo& r) {
    r.cantidadAplic = Contar(
        r, r.rsAplic,
        QStringLiteral("SELECT CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                       "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN FROM MV_APLICACION with(nolock) "
                       "WHERE TC_PRINT = ") +
            Literal(r.tcFormateado) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + Literal(r.documento) +
            QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"));
    r.cantidadAsientos =
        Contar(r, r.rsAsientos,
               QStringLiteral("SELECT * FROM MV_ASIENTOS with(nolock) WHERE TC = ") + Literal(r.tcFormateado) +
                   QStringLiteral(" AND SUCURSAL = ") + Literal(r.Sucursal) + QStringLiteral(" AND NUMERO = ") + Literal(r.Numero) +
                   QStringLiteral(" AND LETRA = ") + Literal(r.Letra));
}

// One row per pass: the applied document on the left, the next journal line
// of a known kind on the right. The loop lasts while either list has an item
// left, so that no applied document is dropped when the journal lines run
// out first; each list moves past the item its row used.
void Emparejar(Recibo& r) {
    ManejadorRecibo& m = r.manejador;
    r.guia = ElegirGuia(r.cantidadAplic, r.cantidadAsientos);
    while (r.hayAplicacion() || r.hayAsiento()) {
        r.nuevoRenglon();
        const bool conAplicacion = r.hayAplicacion();
        ColumnasAplicacion(r);
        if (r.hayAsiento()) ClasificarAsiento(r);
        r.grabarRenglon();
        if (conAplicacion && !m.paso([&] { r.rsAplic.MoveNext(); })) break;
        if (r.hayAsiento() && !m.paso([&] { r.rsAsientos.MoveNext(); })) break;
    }
}

}  // namespace

ResultadoRecibo GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                                  const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                                  std::int32_t Copias, std::int32_t Renglones) {
    Recibo r;
    r.TC = TC;
    r.Sucursal = Sucursal;
    r.Numero = Numero;
    r.Letra = Letra;
    r.Cuenta = Cuenta;
    r.Copias = Copias;
    r.Renglones = Renglones;
    r.tcFormateado = suite::gUtilidades().FormatoCodigo(TC.trimmed(), 4);
    r.documento = Sucursal + Numero + Letra;
    r.clave = ClaveEquipoImpresion();
    try {
        Preparar(r);
        Limpiar(r);
        AbrirListas(r);
        if (r.cantidadAplic == 0 && r.cantidadAsientos == 0) return ResultadoRecibo::SinDatos;
        Emparejar(r);
        RenglonesFinales(r);
        AgregarFormulas(r, Formulas);
    } catch (const ReciboAbandonado&) {
        if (db::AccionDetenida()) return ResultadoRecibo::FallaBase;
        return ResultadoRecibo::Abandonado;
    } catch (const ReciboBaseOcupada&) {
        AvisarBaseOcupada();
        return ResultadoRecibo::BaseOcupada;
    }
    // A fault of the database met by a step that passed it over still leaves
    // nothing to print.
    if (db::AccionDetenida()) return ResultadoRecibo::FallaBase;
    return ResultadoRecibo::Completo;
}
