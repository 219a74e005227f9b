#include "frame/session_settings.h"

#include "db/failing_step.h"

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

using db::PasarPorAlto;

QStringList& programasDeVenta() {
    static QStringList l;
    return l;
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
    PasarPorAlto([&] { proformaPorClave = frame::FlagSI(cfg("UsaFacturaProforma")); });
    s.gUsaFacturaProforma = proformaPorClave;
    s.gUNegocio.clear();
    s.gClasePUsa.clear();
    PasarPorAlto([&] {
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
    PasarPorAlto([&] { s.gCondIva = frame::EnteroCfg(cfg("CONDIVAEMPRESA")); });
    PasarPorAlto([&] {
        QString razon, cuit, inicio, ingresos, condicion, pdv, domicilio;
        DatosEmpresaUNegocio(s.gUNegocio, razon, cuit, inicio, ingresos, condicion, pdv, domicilio);
    });
    PasarPorAlto([&] { s.gCondIva = rt::CInt(rt::Variant(s.gCondicionIvaTexto)); });
    if (s.gCondIva == 0) s.gCondIva = 1;
}

void CargaVariablesGlobales(const QString& RutaPrograma) {
    Sesion& s = gSesion();
    std::srand(unsigned(QTime::currentTime().msecsSinceStartOfDay()));
    s.gTablaConfiguracion = QStringLiteral("ta_configuracion");
    PasarPorAlto([&] { s.gMostrarStockenConsultas = frame::FlagSI(cfg("MostrarStockenConsultas")); });
    PasarPorAlto([&] { s.gTituloClientes = Recortar(cfg("TituloClientes")); });
    PasarPorAlto([&] { s.gTituloProveedores = Recortar(cfg("TituloProveedores")); });
    s.gArchivoDocTareas = RutaPrograma + QStringLiteral("QSDOCTareas.vqx");
    PasarPorAlto([&] { s.gExigeClaveConsultaLikeArticulos = frame::FlagSI(cfg("EXIGECLAVECONSULTALIKEARTICULOS")); });
    PasarPorAlto([&] { s.gUsaConsultaLike = frame::FlagSI(cfg("UsaConsultaLike")); });
    PasarPorAlto([&] { s.gCantidadDecimales = cfg("CantidadDecimales"); });
    PasarPorAlto([&] { gSSConfidencialidad = frame::FlagSI(cfg("SS_CONFIDENCIALIDAD")); });
    PasarPorAlto([&] {
        const QString programa = rt::ProgramName();
        bool esVenta = false;
        for (const QString& p : ProgramasDeVenta()) esVenta = esVenta || IgualSinMayusculas(p, programa);
        if (esVenta && rt::Val(cfg("CantidadDecimalesVentas")) > 0) s.gCantidadDecimales = cfg("CantidadDecimalesVentas");
    });
    PasarPorAlto([&] { s.gUsaMultilesMonedas = frame::FlagSI(cfg("UsaMultilesMonedas")); });
    PasarPorAlto([&] { s.gUsaCCosto = frame::FlagSI(cfg("USACCOSTO")); });
    PasarPorAlto([&] { s.gUsaStkStockUdKg = frame::FlagSI(cfg("USA_STK_STOCK_UDKG")); });

    // The user row, the proforma permission and the IVA condition.
    CargaVariablesUsuario();

    PasarPorAlto([&] { s.gUnidadDeMedidaM3 = Recortar(cfg("UNIDADDEMEDIDA_M3")); });
    PasarPorAlto([&] { s.gUnidadDeMedidaBL = Recortar(cfg("UNIDADDEMEDIDA_BL")); });
    PasarPorAlto([&] { s.gUnidadDeMedidaKG = Recortar(cfg("UNIDADDEMEDIDA_KG")); });
    PasarPorAlto([&] { s.gPeriodo = frame::EnteroCfg(cfg("PERIODO")); });
    PasarPorAlto([&] { s.gRazonSocialPorUneg = frame::FlagSIRecortado(cfg("RazonSocialPorUneg")); });
    PasarPorAlto([&] { s.gValidaCodigoBarra = frame::FlagSIRecortado(cfg("VALIDACODIGOBARRA")); });
    s.gColoresConfigurados = true;
    PasarPorAlto([&] { s.gColorFondo = rt::CLng(frame::NumeroCfg(cfg("CFondo")).toDouble()); });
    PasarPorAlto([&] { s.gColorLetra = rt::CLng(frame::NumeroCfg(cfg("CLetra")).toDouble()); });
    if (s.gColorFondo == 0) s.gColorFondo = 16776960;
    PasarPorAlto([&] { s.gModuloOrdenDeTrabajo = frame::FlagNoNO(cfg("ModuloOrdenDeTrabajo")); });
    PasarPorAlto([&] { s.gVModificaCPrecio = frame::FlagNOApagado(cfg("V_ModificaCPrecio")); });
    PasarPorAlto([&] { s.gCModificaCPrecio = frame::FlagNOApagado(cfg("C_ModificaCPrecio")); });
    PasarPorAlto([&] { s.gMaderera = frame::FlagNOApagado(cfg("MADERERA")); });
    PasarPorAlto([&] { s.gMadTiras = Recortar(cfg("MAD_TIRAS")); });
    PasarPorAlto([&] { s.gMadP2 = Recortar(cfg("MAD_P2")); });
    PasarPorAlto([&] { s.gMadML = Recortar(cfg("MAD_ML")); });
    PasarPorAlto([&] { s.gMadM2 = Recortar(cfg("MAD_M2")); });
    PasarPorAlto([&] { s.gMadHojas = Recortar(cfg("MAD_HOJAS")); });
    PasarPorAlto([&] { s.gMadMLP2 = Recortar(cfg("MAD_ML_P2")); });
    PasarPorAlto([&] { s.gMadM2P2 = Recortar(cfg("MAD_M2_P2")); });
    PasarPorAlto([&] { s.gMadMLM2 = Recortar(cfg("MAD_ML_M2")); });
    PasarPorAlto([&] { s.gCuentaCtroDist = Recortar(cfg("CuentaCtroDist")); });
    PasarPorAlto([&] { s.gMaxDto = frame::NumeroCfg(Recortar(cfg("MaxDto"))); });
    PasarPorAlto([&] { s.gMaxDtoProforma = frame::NumeroCfg(Recortar(cfg("MaxDtoProforma"))); });
    PasarPorAlto([&] { s.gPideClaveStockNeg = frame::FlagNOApagado(cfg("PideClave_StockNeg")); });
    PasarPorAlto([&] { s.gPideClaveMarkUpBase = frame::FlagNOApagado(cfg("PideClave_MarkUpBase")); });
    PasarPorAlto([&] { s.gPideClaveLimiteCredito = frame::FlagNOApagado(cfg("PideClave_LimiteCredito")); });
    PasarPorAlto([&] { s.gSSBloqueoActivo = frame::FlagSI(cfg("SS_BloqueoActivo")); });
    PasarPorAlto([&] { s.gUtilizarFechaDia = frame::FlagSI(cfg("UTILIZARFECHADIA")); });
    PasarPorAlto([&] { s.gAsignacionAutomaticaDeLoteING = frame::FlagSI(cfg("AsignacionAutomaticaDeLoteING")); });
    PasarPorAlto([&] { s.gAsignacionAutomaticaDeLoteINGOP = frame::FlagSI(cfg("AsignacionAutomaticaDeLoteINGOP")); });
    PasarPorAlto([&] {
        s.gTopDefault = cfg("Top_Default");
        if (Recortar(s.gTopDefault).isEmpty()) s.gTopDefault = QStringLiteral("1000");
    });
}
