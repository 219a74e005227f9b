#include "printtables/invoices/impresion_comprobantes.h"

#include "db/db_dll.h"
#include "db/error_log.h"
#include "db/falla_base.h"
#include "db/sql_literals.h"
#include "printtables/invoices/base_ocupada.h"
#include "frame/error_dialog.h"
#include "platform/ui/operator.h"

namespace {

std::function<bool()>& solicitud() {
    static std::function<bool()> s;
    return s;
}

}  // namespace

void FijarSolicitudCancelacion(std::function<bool()> s) { solicitud() = std::move(s); }

void ImpresionComprobantes::ReiniciarDocumento() {
    Documento = nullptr;
    Sucursal.clear();
    Numero.clear();
    Letra.clear();
    IdComplemento = 0;
    CAE.clear();
    EsFCE = false;
    Moneda = QStringLiteral("1");
    ImporteLetras.clear();
    FiltroComprobante.clear();
}

void ImpresionComprobantes::FijarDocumento(const QString& idComprobante, std::int64_t idComplemento) {
    Sucursal = idComprobante.mid(0, 4);
    Numero = idComprobante.mid(4, 8);
    Letra = idComprobante.mid(12, 1);
    IdComplemento = idComplemento;
    FiltroComprobante = QStringLiteral(" WHERE TC = ") + Literal(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                        Literal(IdComprobante()) + QStringLiteral(" AND IDCOMPLEMENTO = ") +
                        QString::number(IdComplemento);
}

rt::Variant ImpresionComprobantes::CampoDocumento(const QString& nombre) const {
    if (!Documento) rt::Raise(91, QStringLiteral("No hay un comprobante en curso"));
    return Documento->Fields().Item(nombre).Value();
}

QString ImpresionComprobantes::Literal(const QString& texto) { return db::LiteralSQL(rt::Variant(texto)); }

QString ImpresionComprobantes::CondicionFilas() const {
    return QStringLiteral("USUARIO = ") + Literal(ClaveEquipo) + QStringLiteral(" AND TC = ") + Literal(TC) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(IdComprobante()) + QStringLiteral(" AND IDCOMPLEMENTO = ") +
           QString::number(IdComplemento);
}

QString ImpresionComprobantes::ColumnasClave() { return QStringLiteral("USUARIO,TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO"); }

QString ImpresionComprobantes::ValoresClave(const QString& tipo) const {
    // Every row of a document repeats these literals: they are built once.
    const QString de = ClaveEquipo + QChar(0) + TC + QChar(0) + IdComprobante() + QChar(0) + QString::number(IdComplemento);
    if (de != claveDe_) {
        claveDe_ = de;
        claveLiterales_ = Literal(ClaveEquipo) + QLatin1Char(',') + Literal(TC) + QLatin1Char(',') +
                          Literal(IdComprobante()) + QLatin1Char(',') + QString::number(IdComplemento) + QLatin1Char(',');
    }
    return claveLiterales_ + Literal(tipo);
}

void ImpresionComprobantes::NuevaFila(ado::Recordset& rs, const QString& tabla, const QString& tipo) const {
    QString sql = QStringLiteral("SELECT TOP 0 * FROM ") + tabla;
    gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs[QStringLiteral("USUARIO")].setValue(ClaveEquipo);
    rs[QStringLiteral("TC")].setValue(TC);
    rs[QStringLiteral("IDCOMPROBANTE")].setValue(IdComprobante());
    if (tabla.compare(QLatin1String("AUX_MV_CPTE"), Qt::CaseInsensitive) != 0) return;
    rs[QStringLiteral("IDCOMPLEMENTO")].setValue(rt::Variant(static_cast<long long>(IdComplemento)));
    rs[QStringLiteral("TIPO")].setValue(tipo);
}

bool ImpresionComprobantes::Ejecutar(const QString& sql, const QString& paso) {
    DB_Dll& db = gDB();
    QString texto = sql;
    if (db.EjecutaConsultaSQL(texto)) return true;
    const ado::Errors& errores = db.gCnn.Errors();
    if (errores.Count() > 0) {
        RegistrarFallo(ado::AdoError(errores.Item(0)), paso);
    } else {
        RegistrarFallo(rt::RuntimeError(0, QStringLiteral("la sentencia no se ejecutó")), paso);
    }
    return false;
}

void ImpresionComprobantes::RegistrarFallo(const rt::RuntimeError& error, const QString& paso) {
    ++fallos_;
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number) +
                            QStringLiteral(") ") + error.Description.trimmed() + QStringLiteral(" [") + paso +
                            QLatin1Char(']');
    try {
        errlog::AgregarLinea(errlog::RutaLogErrores(),
                             errlog::LineaLog(ui::Now(), QStringLiteral(" - ") + QLatin1String(kRutina), mensaje,
                                              ui::vbIgnore));
    } catch (const std::exception&) {
        // The line is lost; the failure still counts.
    }
    if (EsBaseOcupada(error)) throw BaseBloqueada{};
    if (db::DetenerPorFallaDeBase(error, gDB()) || db::AccionDetenida()) throw BaseConFalla{};
}

void ImpresionComprobantes::IniciarTransaccion() {
    if (enTransaccion_) return;
    try {
        gDB().gCnn.BeginTrans();
        enTransaccion_ = true;
    } catch (const rt::RuntimeError& e) {
        // The rows are then written one commit each, unless the database is
        // locked: then none could be.
        if (EsBaseOcupada(e) || ado::isDatabaseFault(e)) RegistrarFallo(e, QStringLiteral("BeginTrans"));
    }
}

void ImpresionComprobantes::TerminarTransaccion() {
    if (!enTransaccion_) return;
    Paso(QStringLiteral("CommitTrans"), [] { gDB().gCnn.CommitTrans(); });
    enTransaccion_ = false;
}

void ImpresionComprobantes::DeshacerTransaccion() {
    if (!enTransaccion_) return;
    enTransaccion_ = false;
    try {
        gDB().gCnn.RollbackTrans();
    } catch (const rt::RuntimeError&) {
        // A transaction the engine already ended: nothing is left to undo.
    }
}

int ImpresionComprobantes::Preguntar(const QString& mensaje, int estilo, const QString& titulo) {
    const bool habiaTransaccion = enTransaccion_;
    TerminarTransaccion();
    const int respuesta = ui::MsgBox(mensaje, estilo, titulo);
    if (habiaTransaccion) IniciarTransaccion();
    return respuesta;
}

void ImpresionComprobantes::PreguntaCancelar() {
    if (solicitud() && solicitud()()) CancelacionPedida = true;
    if (!CancelacionPedida) return;
    if (Preguntar(QStringLiteral("-Desea Cancelar el Proceso?"), ui::vbYesNo + ui::vbQuestion,
                  QStringLiteral("Cancelado por el Usuario")) == ui::vbYes)
        throw ImpresionCancelada{};
    CancelacionPedida = false;
}

bool ImpresionComprobantes::EsFinDelPrograma(const std::exception& e) {
    return dynamic_cast<const ui::ProgramEnded*>(&e) != nullptr;
}
