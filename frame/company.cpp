#include "frame/company.h"

#include "db/db_dll.h"
#include "frame/config.h"
#include "frame/session.h"
#include "frame/startup_suite.h"
#include "frame/startup_text.h"
#include "platform/runtime/numbers.h"

using frame::Recortar;

void DatosEmpresaUNegocio(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                          QString& IngresosBrutos, QString& CondicionIva, QString& PDV, QString& Domicilio) {
    if (!UNegocio.isEmpty()) {
        // The code in its four-character form; a unit stored in the given
        // (right-aligned) form is found as well.
        QString codigo = frame::FormatoCodigo(UNegocio, 4);
        ado::Recordset rs;
        bool hallada = gDB().ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), codigo, QStringLiteral("codigo"), &rs,
                                           8, QString(), true);
        if (!hallada && codigo != UNegocio) {
            if (rs.State() == ado::adStateOpen) rs.Close();
            codigo = UNegocio;
            hallada = gDB().ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), codigo, QStringLiteral("codigo"), &rs, 8,
                                          QString(), true);
        }
        if (hallada) {
            RazonSocial = frame::ValorSinNulo(rs[QStringLiteral("razon_social")].Value());
            Cuit = frame::ValorSinNulo(rs[QStringLiteral("Cuit")].Value());
            const QString un = Recortar(codigo);
            if (!Cuit.isEmpty()) {
                InicioActividades = Recortar(Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + un));
                IngresosBrutos = Recortar(Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + un));
                CondicionIva = Recortar(Cfg(QStringLiteral("CONDICIONIVA_UN_") + un));
                Domicilio = Recortar(Cfg(QStringLiteral("DOMICILIO_UN_") + un));
            } else {
                RazonSocial.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                CondicionIva.clear();
                Domicilio.clear();
            }
            PDV = Recortar(frame::ValorSinNulo(rs[QStringLiteral("PDV")].Value()));
        }
        if (rs.State() == ado::adStateOpen) rs.Close();
    }
    if (RazonSocial.isEmpty()) RazonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty()) Cuit = Cfg(QStringLiteral("cuit"));
    if (CondicionIva.isEmpty()) CondicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (InicioActividades.isEmpty()) InicioActividades = Recortar(Cfg(QStringLiteral("INICIOACTIVIDADES")));
    if (IngresosBrutos.isEmpty()) IngresosBrutos = Recortar(Cfg(QStringLiteral("NROINGRESOSBRUTOS")));
    if (Domicilio.isEmpty())
        Domicilio = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                    QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QLatin1Char(' ') +
                    Cfg(QStringLiteral("Departamento"));
    gSesion().gCondicionIvaTexto = CondicionIva;
    gSesion().gCondIva = rt::CInt(rt::Variant(CondicionIva));
}

bool ExisteCuenta(QString& Cuenta, ado::Recordset& LRCS, bool SoloLectura, bool& BuscaCodigoOpcional) {
    const long cursor = SoloLectura ? 0 : 2;
    const long bloqueo = SoloLectura ? 1 : 3;
    const auto consultar = [&](const QString& columna) {
        if (LRCS.State() == ado::adStateOpen) LRCS.Close();
        QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE ") + columna + QStringLiteral(" = ") +
                      frame::LiteralTexto(Cuenta);
        gDB().AbrirRecordset(sql, LRCS, nullptr, cursor, bloqueo);
        return !LRCS.EOF();
    };
    if (consultar(BuscaCodigoOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"))) {
        Cuenta = LRCS[QStringLiteral("Codigo")].Value().toString();
        return true;
    }
    if (BuscaCodigoOpcional) return consultar(QStringLiteral("Codigo"));
    if (consultar(QStringLiteral("CodigoOpcional"))) {
        BuscaCodigoOpcional = true;
        const rt::Variant codigo = LRCS[QStringLiteral("Codigo")].Value();
        if (codigo.isNull()) throw rt::RuntimeError(94, QStringLiteral("Uso no válido de Null"));
        Cuenta = codigo.toString();
        return true;
    }
    return false;
}
