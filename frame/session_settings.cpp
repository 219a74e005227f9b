#include "frame/session_settings.h"

#include "db/db_dll.h"
#include "db/session_user.h"
#include "frame/company.h"
#include "frame/config.h"
#include "frame/session.h"
#include "frame/startup_suite.h"
#include "frame/startup_text.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

#include "platform/ui/operator.h"

#include <QTime>
#include <cstdlib>
#include <exception>

using frame::IgualSinMayusculas;
using frame::Recortar;

namespace {

QStringList& programasDeVenta() {
    static QStringList l;
    return l;
}

// Runs one step; a failure skips it and leaves its global as it was.
template <class F>
void paso(F&& f) {
    try {
        f();
    } catch (const ui::ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
    }
}

QString cfg(const char* clave) { return Cfg(QString::fromLatin1(clave)); }

}  // namespace

QStringList ProgramasDeVenta() { return programasDeVenta(); }
void setProgramasDeVenta(const QStringList& nombres) { programasDeVenta() = nombres; }

namespace frame {

bool FlagSI(const QString& v) { return IgualSinMayusculas(v, QStringLiteral("SI")); }
bool FlagSIRecortado(const QString& v) { return IgualSinMayusculas(Recortar(v), QStringLiteral("SI")); }
bool FlagNOApagado(const QString& v) {
    return !(Recortar(v).isEmpty() || IgualSinMayusculas(v, QStringLiteral("NO")));
}
bool FlagNoNO(const QString& v) { return !IgualSinMayusculas(Recortar(v), QStringLiteral("NO")); }
rt::Currency NumeroCfg(const QString& v) { return ValorNumerico(v); }
std::int16_t EnteroCfg(const QString& v) { return rt::CInt(rt::Val(v)); }

}  // namespace frame

void CargaVariablesUsuario() {
    Sesion& s = gSesion();
    bool proformaPorClave = false;
    paso([&] { proformaPorClave = frame::FlagSI(cfg("UsaFacturaProforma")); });
    s.gUsaFacturaProforma = proformaPorClave;
    s.gUNegocio.clear();
    s.gClasePUsa.clear();
    paso([&] {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS with(nolock) WHERE Nombre = ") +
                      frame::LiteralTexto(gUsuarioActual);
        gDB().AbrirRecordset(sql, rs, nullptr, 0, 1);
        if (!rs.EOF()) {
            s.gUNegocio = frame::ValorSinNulo(rs[QStringLiteral("UNegocio")].Value());
            if (s.gUsaFacturaProforma) {
                const rt::Variant ver = rs[QStringLiteral("verproforma")].Value();
                s.gUsaFacturaProforma = !ver.isNull() && !ver.isEmpty() && ver.toBool();
            }
            s.gClasePUsa = Recortar(frame::ValorSinNulo(rs[QStringLiteral("clasepusa")].Value())).remove(QLatin1Char(','));
        }
        rs.Close();
    });
    if (s.gUNegocio.isEmpty()) s.gUNegocio = QStringLiteral("   1");

    // IVA condition: the key, then the company data of the user's unit.
    paso([&] { s.gCondIva = frame::EnteroCfg(cfg("CONDIVAEMPRESA")); });
    paso([&] {
        QString razon, cuit, inicio, ingresos, condicion, pdv, domicilio;
        DatosEmpresaUNegocio(s.gUNegocio, razon, cuit, inicio, ingresos, condicion, pdv, domicilio);
    });
    paso([&] { s.gCondIva = rt::CInt(rt::Variant(s.gCondicionIvaTexto)); });
    if (s.gCondIva == 0) s.gCondIva = 1;
}

void CargaVariablesGlobales(const QString& RutaPrograma) {
    Sesion& s = gSesion();
    std::srand(unsigned(QTime::currentTime().msecsSinceStartOfDay()));
    s.gTablaConfiguracion = QStringLiteral("ta_configuracion");
    paso([&] { s.gMostrarStockenConsultas = frame::FlagSI(cfg("MostrarStockenConsultas")); });
    paso([&] { s.gTituloClientes = Recortar(cfg("TituloClientes")); });
    paso([&] { s.gTituloProveedores = Recortar(cfg("TituloProveedores")); });
    s.gArchivoDocTareas = RutaPrograma + QStringLiteral("QSDOCTareas.vqx");
    paso([&] { s.gExigeClaveConsultaLikeArticulos = frame::FlagSI(cfg("EXIGECLAVECONSULTALIKEARTICULOS")); });
    paso([&] { s.gUsaConsultaLike = frame::FlagSI(cfg("UsaConsultaLike")); });
    paso([&] { s.gCantidadDecimales = cfg("CantidadDecimales"); });
    paso([&] { gSSConfidencialidad = frame::FlagSI(cfg("SS_CONFIDENCIALIDAD")); });
    paso([&] {
        const QString programa = rt::ProgramName();
        bool esVenta = false;
        for (const QString& p : ProgramasDeVenta()) esVenta = esVenta || IgualSinMayusculas(p, programa);
        if (esVenta && rt::Val(cfg("CantidadDecimalesVentas")) > 0) s.gCantidadDecimales = cfg("CantidadDecimalesVentas");
    });
    paso([&] { s.gUsaMultilesMonedas = frame::FlagSI(cfg("UsaMultilesMonedas")); });
    paso([&] { s.gUsaCCosto = frame::FlagSI(cfg("USACCOSTO")); });
    paso([&] { s.gUsaStkStockUdKg = frame::FlagSI(cfg("USA_STK_STOCK_UDKG")); });

    // The user row, the proforma permission and the IVA condition.
    CargaVariablesUsuario();

    paso([&] { s.gUnidadDeMedidaM3 = Recortar(cfg("UNIDADDEMEDIDA_M3")); });
    paso([&] { s.gUnidadDeMedidaBL = Recortar(cfg("UNIDADDEMEDIDA_BL")); });
    paso([&] { s.gUnidadDeMedidaKG = Recortar(cfg("UNIDADDEMEDIDA_KG")); });
    paso([&] { s.gPeriodo = frame::EnteroCfg(cfg("PERIODO")); });
    paso([&] { s.gRazonSocialPorUneg = frame::FlagSIRecortado(cfg("RazonSocialPorUneg")); });
    paso([&] { s.gValidaCodigoBarra = frame::FlagSIRecortado(cfg("VALIDACODIGOBARRA")); });
    s.gColoresConfigurados = true;
    paso([&] { s.gColorFondo = rt::CLng(frame::NumeroCfg(cfg("CFondo")).toDouble()); });
    paso([&] { s.gColorLetra = rt::CLng(frame::NumeroCfg(cfg("CLetra")).toDouble()); });
    if (s.gColorFondo == 0) s.gColorFondo = 16776960;
    paso([&] { s.gModuloOrdenDeTrabajo = frame::FlagNoNO(cfg("ModuloOrdenDeTrabajo")); });
    paso([&] { s.gVModificaCPrecio = frame::FlagNOApagado(cfg("V_ModificaCPrecio")); });
    paso([&] { s.gCModificaCPrecio = frame::FlagNOApagado(cfg("C_ModificaCPrecio")); });
    paso([&] { s.gMaderera = frame::FlagNOApagado(cfg("MADERERA")); });
    paso([&] { s.gMadTiras = Recortar(cfg("MAD_TIRAS")); });
    paso([&] { s.gMadP2 = Recortar(cfg("MAD_P2")); });
    paso([&] { s.gMadML = Recortar(cfg("MAD_ML")); });
    paso([&] { s.gMadM2 = Recortar(cfg("MAD_M2")); });
    paso([&] { s.gMadHojas = Recortar(cfg("MAD_HOJAS")); });
    paso([&] { s.gMadMLP2 = Recortar(cfg("MAD_ML_P2")); });
    paso([&] { s.gMadM2P2 = Recortar(cfg("MAD_M2_P2")); });
    paso([&] { s.gMadMLM2 = Recortar(cfg("MAD_ML_M2")); });
    paso([&] { s.gCuentaCtroDist = Recortar(cfg("CuentaCtroDist")); });
    paso([&] { s.gMaxDto = frame::NumeroCfg(Recortar(cfg("MaxDto"))); });
    paso([&] { s.gMaxDtoProforma = frame::NumeroCfg(Recortar(cfg("MaxDtoProforma"))); });
    paso([&] { s.gPideClaveStockNeg = frame::FlagNOApagado(cfg("PideClave_StockNeg")); });
    paso([&] { s.gPideClaveMarkUpBase = frame::FlagNOApagado(cfg("PideClave_MarkUpBase")); });
    paso([&] { s.gPideClaveLimiteCredito = frame::FlagNOApagado(cfg("PideClave_LimiteCredito")); });
    paso([&] { s.gSSBloqueoActivo = frame::FlagSI(cfg("SS_BloqueoActivo")); });
    paso([&] { s.gUtilizarFechaDia = frame::FlagSI(cfg("UTILIZARFECHADIA")); });
    paso([&] { s.gAsignacionAutomaticaDeLoteING = frame::FlagSI(cfg("AsignacionAutomaticaDeLoteING")); });
    paso([&] { s.gAsignacionAutomaticaDeLoteINGOP = frame::FlagSI(cfg("AsignacionAutomaticaDeLoteINGOP")); });
    paso([&] {
        s.gTopDefault = cfg("Top_Default");
        if (Recortar(s.gTopDefault).isEmpty()) s.gTopDefault = QStringLiteral("1000");
    });
}
