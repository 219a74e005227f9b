// The document print, first half: type checks, company data, the run's
// formulas, printer settings, copies, and the payment footer of invoices.
#include "output/impresion_documento.h"

#include "db/db_dll.h"
#include "frame/company.h"
#include "frame/config.h"
#include "frame/startup_suite.h"
#include "output/asientos_comprobante.h"
#include "output/formas_pago.h"
#include "output/impresor_programa.h"
#include "output/impresora_comprobante.h"
#include "output/imprimir_comprobante.h"
#include "platform/runtime/err.h"
#include "platform/runtime/format.h"
#include "platform/suite/utilidades.h"
#include "printtables/invoices/clave_equipo.h"

namespace {

QString Literal(const QString& valor) { return gDB().SQLValue(rt::Variant(valor)).toString(); }

// Whether V_TA_CPTE holds the type under the given system.
bool TipoDelSistema(const QString& tc, const char* sistema) {
    return gDB().ExisteEnTabla(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("CODIGO"), nullptr, 8,
                               QStringLiteral("CODIGO = ") + Literal(tc) + QStringLiteral(" AND SISTEMA = '") +
                                   QLatin1String(sistema) + QLatin1Char('\''));
}

// A footer amount: empty for zero, else the regional form.
QString Importe(rt::Currency importe) { return importe.scaled == 0 ? QString() : rt::CStr(rt::Variant(importe)); }

}  // namespace

QString EntreApostrofes(const QString& valor) {
    QString v = valor;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString ComplementoEnFormula(const QString& complemento) {
    bool ok = false;
    const qlonglong n = complemento.trimmed().toLongLong(&ok);
    if (!ok)
        throw rt::RuntimeError(rt::errTypeMismatch,
                               QStringLiteral("El complemento \"%1\" del comprobante no es un número entero").arg(complemento));
    return QString::number(n);
}

bool EsUnoDe(const QString& texto, std::initializer_list<const char*> lista) {
    for (const char* t : lista)
        if (texto.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ImpresionDocumento::TipoEs(std::initializer_list<const char*> tipos) const { return EsUnoDe(TC, tipos); }

bool ImpresionDocumento::TipoRecortadoEs(std::initializer_list<const char*> tipos) const {
    return EsUnoDe(TC.trimmed(), tipos);
}

void ImpresionDocumento::AgregarFormula(const QString& formula) {
    Formulas.last() = formula;
    Formulas << QString();
}

void ImpresionDocumento::AgregarTermino(const QString& termino) {
    if (FormulaSeleccion.trimmed().isEmpty()) {
        FormulaSeleccion += termino;
    } else {
        if (formulaDelLlamador_) FormulaSeleccion = QLatin1Char('(') + FormulaSeleccion + QLatin1Char(')');
        FormulaSeleccion += QStringLiteral(" AND ") + termino;
    }
    formulaDelLlamador_ = false;
}

QString ImpresionDocumento::ClaveEquipo() const { return ClaveEquipoImpresion(); }

report::ImpresorReportes& ImpresionDocumento::Impresor() const { return ImpresorDelPrograma(); }

void ImpresionDocumento::Imprimir() {
    try {
        if (OrdenCampos.isEmpty()) OrdenCampos << QString();
        if (!Preparar()) return;
        ImprimirCopias();
    } catch (const Salir&) {
        // The operator chose to leave at an error: the print ends here.
    }
}

bool ImpresionDocumento::Preparar() {
    Letra = IdComprobante.mid(12, 1);

    // 1. Type checks.
    Paso([&] {
        if (TipoDelSistema(TC, "CONTABLE") || TipoEs({"NCPE", "RN"})) EsContable = 1;
    });
    Paso([&] { EsStock = TipoDelSistema(TC, "STOCK"); });

    // 2. Accounting documents print their journal entries, and nothing else.
    if (EsContable) {
        Paso([&] {
            ImprimirAsientosComprobante(TC, IdComprobante, Fecha,
                                        Formulario.compare(QLatin1String("Asientos con Centro de Costo"),
                                                           Qt::CaseInsensitive) == 0);
        });
        return false;
    }

    // 3. Business unit and company data.
    QString unidad;
    if (TipoEs({"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "CB", "CBFP", "CBCT",
                "OPG", "PG", "REC"})) {
        Paso([&] {
            QString sql = QStringLiteral("SELECT UNegocio FROM v_mv_cpte  with(nolock)  WHERE TC = ") + Literal(TC) +
                          QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(IdComprobante);
            ado::Recordset rs;
            gDB().AbrirRecordset(sql, rs);
            const bool hay = rs.State() == ado::adStateOpen && !rs.EOF();
            unidad = hay ? frame::ValorSinNulo(rs.Fields().Item(QStringLiteral("UNegocio")).Value()) : QString();
            gDB().CierraRecordset(rs);
        });
    }
    Paso([&] { DatosEmpresaUNegocio(unidad, RazonSocial, Cuit, InicioActividades, IngresosBrutos, CondicionIva, PDV, Domicilio); });

    // 4. The run's formulas start over.
    Formulas = QStringList{QString()};

    // 5. Company formulas.
    if (!TipoEs({"IR"}) && !EsStock) {
        Paso([&] { AgregarFormula(QStringLiteral("NombreEmpresa = ") + EntreApostrofes(RazonSocial)); });
        Paso([&] { AgregarFormula(QStringLiteral("Direccion = ") + EntreApostrofes(Domicilio)); });
        Paso([&] { AgregarFormula(QStringLiteral("Localidad= ") + EntreApostrofes(Cfg(QStringLiteral("LOCALIDAD")))); });
        Paso([&] { AgregarFormula(QStringLiteral("CodigoPostal= ") + EntreApostrofes(Cfg(QStringLiteral("CPOSTAL")))); });
        Paso([&] {
            AgregarFormula(QStringLiteral("Telefono= ") +
                           EntreApostrofes(QStringLiteral("Telefono:") + Cfg(QStringLiteral("TELEFONO")).trimmed()));
        });
    }

    // 6. Address formulas of the "T3" and "LQ" reports.
    if (!EsStock) {
        Paso([&] {
            FormulasDireccion = {QStringLiteral("Direccion = ") + EntreApostrofes(Domicilio),
                                 QStringLiteral(" Localidad= ") + EntreApostrofes(Cfg(QStringLiteral("LOCALIDAD"))),
                                 QStringLiteral("CodigoPostal= ") + EntreApostrofes(Cfg(QStringLiteral("CPOSTAL"))),
                                 QStringLiteral("Telefono= ") +
                                     EntreApostrofes(QStringLiteral("Telefono:") + Cfg(QStringLiteral("TELEFONO")).trimmed())};
        });
    } else {
        FormulasDireccion = {};
    }

    // 7. Tax formulas.
    if (!EsUnoDe(NombreCpte.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"}) && !TipoEs({"T3", "IR"}) && !EsStock) {
        Paso([&] {
            const QString descripcion = frame::ValorSinNulo(
                gDB().DatosTabla(QStringLiteral("TA_CONDIVA"), CondicionIva, QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo")));
            AgregarFormula(QStringLiteral("Condicion IVA= ") + EntreApostrofes(QStringLiteral("IVA:") + descripcion));
        });
        AgregarFormula(QStringLiteral("CUIT= ") + EntreApostrofes(QStringLiteral("CUIT:") + Cuit));
    }

    // 8. The caller's formulas (element 0 is never read).
    if (!EsStock)
        for (qsizetype i = 1; i < FormulasExtra.size(); ++i) AgregarFormula(FormulasExtra[i]);

    // 9. Printer settings of the type.
    Paso([&] {
        QString clave;
        ObtieneImpresoraComprobante(TipoEs({"PEC"}) ? QStringLiteral("PE") : TC, Letra, Impresora, Copias, Lineas,
                                    DestinoDefault, clave);
    });

    // 10. Electronic documents print the configured electronic copies.
    Paso([&] {
        EsElectronico = gDB().ExisteEnTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), TC, QStringLiteral("TC"), nullptr, 8,
                                            QStringLiteral("TC = ") + Literal(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                                Literal(IdComprobante));
    });
    if (EsElectronico) {
        Paso([&] {
            Copias = suite::gUtilidades().ValorEntero(Cfg(QStringLiteral("copias_efactura")));
            if (Copias == 0) Copias = 1;
        });
    }

    // 11. One copy when asked.
    if (UnaCopia) Copias = 1;

    // 12. Stock documents.
    if (EsStock) {
        AgregarTermino(QStringLiteral(" {V_MV_STOCK.TC} = ") + EntreApostrofes(TC));
        if (!ImprimeTodos)
            AgregarTermino(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + EntreApostrofes(IdComprobante.trimmed()) +
                           QLatin1Char(' '));
        OrdenCampos[0].clear();
        Paso([&] { NombreCpte = NombreReporte(QStringLiteral("STK5"), QString(), &Rutas, QString()); });
    }

    // 13. Selection and templates per type.
    SeleccionYReporte();

    // 14. Payment footer of invoices.
    if (TipoEs({"FC", "FP"})) {
        rt::Currency efectivo, tarjeta, otros, cheque;
        QString descEfectivo, descTarjeta, descOtros, descCheque;
        Paso([&] {
            ObtenerFormasPago(TC, IdComprobante, efectivo, tarjeta, descEfectivo, descTarjeta, descOtros, otros, descCheque,
                              cheque);
        });
        Paso([&] {
            QString prefijo = QStringLiteral("Su pago: ");
            if ((descEfectivo.trimmed() + descTarjeta.trimmed() + descOtros.trimmed() + descCheque.trimmed()).isEmpty())
                prefijo.clear();
            QString leyenda = Cfg(QStringLiteral("LEYENDACOMPROBANTES")).trimmed();
            if (!leyenda.isEmpty()) {
                if (efectivo.scaled + tarjeta.scaled + otros.scaled + cheque.scaled == 0)
                    prefijo.clear();
                else
                    leyenda = QString(22, QLatin1Char(' ')) + QStringLiteral("-> (") + leyenda + QLatin1Char(')');
            }
            const QString pie = prefijo + descEfectivo + QLatin1Char(' ') + Importe(efectivo) + QLatin1Char(' ') +
                                descTarjeta + QLatin1Char(' ') + Importe(tarjeta) + QLatin1Char(' ') + descOtros +
                                QLatin1Char(' ') + Importe(otros) + QLatin1Char(' ') + descCheque + QLatin1Char(' ') +
                                Importe(cheque) + leyenda;
            AgregarFormula(QStringLiteral("PieDePagina = ") + EntreApostrofes(pie));
        });
    }
    return true;
}

void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& NombreCpte, db::Ref<QStringList> OrdenCampos,
                         db::Ref<QString> FormulaSeleccion, db::Ref<QStringList> FormulasExtra, db::Ref<int> Destino,
                         db::Ref<int> ImprimeTodos, db::Ref<QString> Fecha, db::Ref<QString> Formulario,
                         db::Ref<int> EsContable, db::Ref<int> UnaCopia) {
    ImpresionDocumento d(*OrdenCampos, *FormulaSeleccion, *FormulasExtra, *Destino, *ImprimeTodos, *Fecha, *Formulario,
                         *EsContable, *UnaCopia);
    d.TC = TC;
    d.IdComprobante = IdComprobante;
    d.IdComplemento = IdComplemento;
    d.NombreCpte = NombreCpte;
    d.ClaveRecibida = NombreCpte;
    d.Imprimir();
}
