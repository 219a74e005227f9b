#include "printtables/invoices/genera_auxiliar_comprobantes.h"

#include "db/db_dll.h"
#include "db/falla_base.h"
#include "frame/config.h"
#include "frame/startup_suite.h"
#include "printtables/invoices/base_ocupada.h"
#include "printtables/invoices/clave_equipo.h"
#include "printtables/invoices/encabezado_pie.h"
#include "printtables/invoices/impresion_comprobantes.h"
#include "printtables/invoices/pasos_filas.h"
#include "printtables/invoices/seleccion_comprobantes.h"
#include "printtables/invoices/valores_documento.h"

namespace {

bool EsSiSinRecortar(const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// The row steps of one document, in print order.
void PasosDocumento(ImpresionComprobantes& imp, bool retail) {
    imp.Paso(QStringLiteral("InsertaEncabezado"), [&] { InsertaEncabezado(imp); });
    imp.Paso(QStringLiteral("GeneraQR"), [&] { GeneraQR(imp); });
    imp.Paso(QStringLiteral("InsertaTareas"), [&] { InsertaTareas(imp); });
    imp.Paso(QStringLiteral("InsertaItems"), [&] { InsertaItems(imp); });
    if (retail && EsTipo(imp.TC, {"RM"})) imp.Paso(QStringLiteral("InsertaItemsNP"), [&] { InsertaItemsNP(imp); });
    imp.Paso(QStringLiteral("InsertaOtrosConceptos"), [&] { InsertaOtrosConceptos(imp); });
    imp.Paso(QStringLiteral("InsertaPieDePagina"), [&] { InsertaPieDePagina(imp); });
    imp.Paso(QStringLiteral("ActualizaImporteEnLetras"), [&] { ActualizaImporteEnLetras(imp); });
    imp.Paso(QStringLiteral("ActualizaEncabezado"), [&] { ActualizaEncabezado(imp); });
    imp.Paso(QStringLiteral("ActualizaFormaDePago"), [&] { ActualizaFormaDePago(imp); });
}

}  // namespace

ResultadoComprobantes GeneraAuxiliarComprobantes(db::Ref<QString> TC, const QString& SucursalDesde,
                                                 const QString& NumeroDesde, const QString& LetraDesde,
                                                 const QString& IdComplementoDesde, std::int16_t RenglonesTitulo,
                                                 const QString& SucursalHasta, const QString& NumeroHasta,
                                                 const QString& LetraHasta,
                                                 const QString& IdComplementoHasta, const QString& ListaIds,
                                                 const QString& ListaComprobantes, const QString& IdTarea,
                                                 bool Acumular) {
    ImpresionComprobantes imp;
    imp.RenglonesTitulo = RenglonesTitulo;
    imp.IdTarea = IdTarea;
    imp.ClaveEquipo = ClaveEquipoImpresion();
    const bool todo = EsSeleccionTodo(*TC);

    long documentosImpresos = 0;
    try {
        // 1. Settings of the call: logo position (per document under "Todo"),
        //    hidden work-order hours, the retail section of delivery notes.
        if (!todo) imp.Paso(QStringLiteral("PosicionLogo"), [&] { imp.PosicionLogo = PosicionLogo(*TC, false); });
        imp.NoMostrarImportesEnOT = imp.Condicion(QStringLiteral("NoMostrarImportesEnOT"), [] {
            return EsSiSinRecortar(Cfg(QStringLiteral("NoMostrarImportesEnOT")));
        });
        const bool retail =
            imp.Condicion(QStringLiteral("RETAIL"), [] { return EsSiSinRecortar(Cfg(QStringLiteral("RETAIL"))); });

        // 2. The type code in its four-character form.
        *TC = frame::FormatoCodigo(*TC, 4);
        imp.TC = *TC;

        imp.IniciarTransaccion();

        // 3-4. The documents of the selection.
        SeleccionComprobantes s{*TC,         SucursalDesde, NumeroDesde, LetraDesde, IdComplementoDesde, SucursalHasta,
                                NumeroHasta, LetraHasta,    IdComplementoHasta, ListaIds, ListaComprobantes};
        ado::Recordset documentos;
        imp.Paso(QStringLiteral("Seleccion"), [&] {
            QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE ") + CondicionSeleccion(s);
            gDB().AbrirRecordset(sql, documentos);
            if (documentos.State() != ado::adStateOpen)
                rt::Raise(3704, QStringLiteral("No se pudieron leer los comprobantes a imprimir"));
        });

        // 5. The workstation's earlier rows.
        if (!Acumular)
            imp.Ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ") +
                             ImpresionComprobantes::Literal(imp.ClaveEquipo),
                         QStringLiteral("BorrarAuxiliar"));

        // 6. Document by document.
        const QString tcLlamada = *TC;
        while (imp.Condicion(QStringLiteral("Comprobantes"),
                             [&] { return documentos.State() == ado::adStateOpen && !documentos.EOF(); })) {
            imp.ReiniciarDocumento();
            if (todo) imp.TC = tcLlamada;
            imp.Documento = &documentos;
            LeerValoresDocumento(imp, todo);
            if (todo && documentosImpresos == 0) *TC = imp.TC;
            ++documentosImpresos;
            PasosDocumento(imp, retail);
            imp.Documento = nullptr;
            if (!imp.Paso(QStringLiteral("Comprobantes"), [&] { documentos.MoveNext(); })) break;
        }

        // 7. End: the rows committed, then the item rows that could not be
        //    written told once. A fault of the database met by a step that
        //    passed it over still leaves nothing to print.
        if (db::AccionDetenida()) throw BaseConFalla{};
        imp.TerminarTransaccion();
        imp.Paso(QStringLiteral("InsertaItems"), [&] { AvisaItemsNoImpresos(imp); });
    } catch (const ImpresionCancelada&) {
        // The rows written so far stay, as the operator saw them.
        try {
            imp.TerminarTransaccion();
        } catch (const BaseBloqueada&) {
            imp.DeshacerTransaccion();
        } catch (const BaseConFalla&) {
            imp.DeshacerTransaccion();
        }
        return ResultadoComprobantes::Abandonado;
    } catch (const BaseConFalla&) {
        imp.Documento = nullptr;
        imp.DeshacerTransaccion();
        imp.CamposSQL.clear();
        return ResultadoComprobantes::FallaBase;
    } catch (const BaseBloqueada&) {
        imp.Documento = nullptr;
        imp.DeshacerTransaccion();
        imp.CamposSQL.clear();
        AvisarBaseOcupada();
        return ResultadoComprobantes::BaseOcupada;
    }
    imp.CamposSQL.clear();
    return documentosImpresos > 0 ? ResultadoComprobantes::Listo : ResultadoComprobantes::SinComprobantes;
}
