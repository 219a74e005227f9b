// The document print: the record-selection formula, the sort field and the
// templates of each document type.
#include "output/impresion_documento.h"

#include "frame/session.h"
#include "frame/startup_suite.h"
#include "platform/report/impresor_reportes.h"
#include "platform/runtime/err.h"

namespace {

// The "2" variant of a template: ".rpt" (or any last four characters)
// becomes "2.rpt".
QString Variante2(const QString& ruta) {
    if (ruta.size() < 4)
        throw rt::RuntimeError(5, QStringLiteral("La ruta del formulario \"%1\" es demasiado corta").arg(ruta));
    return ruta.left(ruta.size() - 4) + QStringLiteral("2.rpt");
}

}  // namespace

void ImpresionDocumento::SeleccionYReporte() {
    const bool unico = ImprimeTodos == 0;
    const QString id = EntreApostrofes(IdComprobante.trimmed());
    const QString tcRelleno = EntreApostrofes(frame::FormatoCodigo(TC, 4));
    const QString claveTipoLetra = TC + QLatin1Char('-') + Letra;
    const QString claveSesion = gSesion().gClaveEquipo;
    const bool retencion = EsUnoDe(ClaveRecibida, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"});
    auto reporte = [&](const QString& clave, const QString& claveUsuario = QString(), const QString& idc = QString()) {
        Paso([&] { NombreCpte = NombreReporte(clave, claveUsuario, &Rutas, idc); });
    };
    // The document's own rows of this workstation's work table.
    auto terminoDocumento = [&] {
        PasoObligatorio([&] {
            AgregarTermino(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + id + QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                           ComplementoEnFormula(IdComplemento) + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") +
                           EntreApostrofes(ClaveEquipo()));
        });
    };

    if (TipoRecortadoEs({"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC", "EEFC",
                         "EENC", "EEND"})) {
        AgregarTermino(QStringLiteral(" {V_MV_CPTE.TC} = ") + tcRelleno);
        if (unico) terminoDocumento();
        const bool variante2 = NombreCpte.trimmed().compare(QLatin1String("OT2"), Qt::CaseInsensitive) == 0;
        reporte(claveTipoLetra, QString(), IdComprobante.trimmed());
        if (variante2) {
            Paso([&] {
                NombreCpte = Variante2(NombreCpte);
                for (size_t k = 1; k <= 4; ++k) Rutas[k] = Variante2(Rutas[k]);
            });
        }
    } else if (TipoRecortadoEs({"OP"})) {
        AgregarTermino(QStringLiteral(" {V_MV_CPTE.TC} = ") + tcRelleno);
        if (unico) AgregarTermino(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + id + QLatin1Char(' '));
        OrdenCampos[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
        reporte(claveTipoLetra);
    } else if (TipoRecortadoEs({"PE"})) {
        OrdenCampos[0].clear();
        reporte(QStringLiteral("ParteConsumoPE"));
    } else if (TipoRecortadoEs({"IR"})) {
        AgregarTermino(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (unico) AgregarTermino(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + id + QLatin1Char(' '));
        OrdenCampos[0].clear();
        reporte(QStringLiteral("IR-OC"));
    } else if (TipoRecortadoEs({"PEC", "PECO", "PEBA", "PEBR"})) {
        if (TipoRecortadoEs({"PEC"})) {
            // A kitchen order goes to the printer when that is its default;
            // otherwise the report printer starts on the screen.
            Paso([&] {
                report::ImpresorReportes& imp = Impresor();
                if (DestinoDefault.compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0) {
                    Destino = imp.DestinoImpresora();
                    imp.setDestino(Destino);
                } else {
                    imp.setDestino(imp.DestinoPantalla());
                }
            });
        }
        AgregarTermino(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + id + QStringLiteral(" AND {V_MV_CPTE.TC} = 'PE'"));
        const QString t = TC.trimmed().toUpper();
        reporte(t == QLatin1String("PEC")    ? QStringLiteral("COMANDA")
                : t == QLatin1String("PECO") ? QStringLiteral("COMANDA_COCINA")
                : t == QLatin1String("PEBA") ? QStringLiteral("COMANDA_BAR")
                                             : QStringLiteral("COMANDA_BAR2"));
    } else if (TipoRecortadoEs({"T3"})) {
        if (unico)
            FormulaSeleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") +
                               id + QStringLiteral(" ") + QStringLiteral(")");
        reporte(QStringLiteral("RP_MV_3ros"), claveSesion);
    } else if (TipoRecortadoEs({"LQ"})) {
        FormulaSeleccion = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + id + QStringLiteral(" AND {V_MV_CPTE.TC} = 'OT'");
        reporte(QStringLiteral("RP_Liq_Com"), claveSesion);
    } else if (TipoRecortadoEs({"STK5", "STK7"})) {
        if (NombreCpte.compare(QLatin1String("STK5CLIENTE"), Qt::CaseInsensitive) != 0) reporte(claveTipoLetra);
    } else if (TipoRecortadoEs({"OPG"})) {
        FormulaSeleccion.clear();
        AgregarTermino(QStringLiteral("{V_MV_CPTE.TC} = ") + tcRelleno);
        if (retencion) {
            if (unico) AgregarTermino(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + id);
        } else {
            if (unico)
                PasoObligatorio([&] {
                    AgregarTermino(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + id +
                                   QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = ") + EntreApostrofes(ClaveEquipo()));
                });
            reporte(claveTipoLetra);
        }
    } else if (TipoRecortadoEs({"PG", "PGFP"})) {
        FormulaSeleccion.clear();
        if (retencion) {
            AgregarTermino(QStringLiteral("{V_MV_CPTE.TC} = ") + tcRelleno);
            if (unico) AgregarTermino(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + id);
            reporte(ClaveRecibida);
        } else {
            AgregarTermino(QStringLiteral("{AUX_MV_CPTE.TC} = ") + tcRelleno);
            PasoObligatorio([&] { AgregarTermino(QStringLiteral("{AUX_MV_CPTE.USUARIO} = ") + EntreApostrofes(ClaveEquipo())); });
            if (unico)
                PasoObligatorio([&] {
                    AgregarTermino(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + id +
                                   QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + ComplementoEnFormula(IdComplemento));
                });
            reporte(QStringLiteral("LiqOPG"));
        }
    } else if (TipoRecortadoEs({"CB", "CBCT", "CBFP"})) {
        OrdenCampos = QStringList{QString()};
        AgregarTermino(QStringLiteral(" {AUX_MV_CPTE.TC} = ") + tcRelleno);
        PasoObligatorio([&] {
            AgregarTermino(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + id +
                           QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + ComplementoEnFormula(IdComplemento));
        });
        PasoObligatorio([&] { AgregarTermino(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = ") + EntreApostrofes(ClaveEquipo())); });
        reporte(claveTipoLetra);
    } else if (TipoRecortadoEs({"AutOt"})) {
        AgregarTermino(QStringLiteral(" {V_MV_CPTE.TC} = ") + EntreApostrofes(frame::FormatoCodigo(QStringLiteral("OT"), 4)));
        if (unico) terminoDocumento();
        OrdenCampos[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
        reporte(QStringLiteral("AutOT"));
        for (size_t k = 1; k <= 4; ++k) Rutas[k] = NombreCpte;
    } else if (TipoRecortadoEs({"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        AgregarTermino(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = ") + id + QStringLiteral(" AND {C_MV_CPTE.TC} = ") +
                       EntreApostrofes(TC.trimmed()));
        reporte(claveTipoLetra);
    }
    // Any other type: no selection and no template; the key stays as received.
}
