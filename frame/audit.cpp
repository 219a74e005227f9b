#include "frame/audit.h"

#include "db/db_dll.h"
#include "db/failing_step.h"
#include "db/falla_base.h"
#include "db/session_user.h"
#include "db/sql_literals.h"
#include "db/statement_builders.h"
#include "frame/error_dialog.h"
#include "frame/helpers.h"
#include "frame/session.h"
#include "platform/runtime/files.h"
#include "platform/suite/datos_equipo.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"

#include <QRegularExpression>

QString gProcesoLote;

namespace {

// Date and time as ISO text, read the same whatever the regional settings.
QString TextoISO(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

QString Lit(const QString& s) { return db::LiteralSQL(rt::Variant(s), QStringLiteral("'")); }

// Runs a step and passes over its failure.
template <class F>
void Intentar(F&& f) {
    try {
        f();
    } catch (const rt::RuntimeError&) {
    }
}

}  // namespace

void GrabaAccionCpte(const QString& TC, const QString& IdComprobante, db::Ref<QString> IdComplemento, bool Alta,
                     bool Modificacion, bool, const QString& Descripcion, const QString& Cuenta, bool Error) {
    if (IdComplemento->isEmpty()) IdComplemento = QStringLiteral("0");
    // The complement goes in as a number; anything else is no complement.
    static const QRegularExpression entero(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString complemento = IdComplemento->trimmed();
    if (!entero.match(complemento).hasMatch()) return;

    Intentar([&] {
        suite::Utilidades& u = suite::gUtilidades();
        const QString accion = Error ? QStringLiteral("ER")
                               : Alta ? QStringLiteral("A")
                               : Modificacion ? QStringLiteral("M")
                                              : QStringLiteral("B");
        const QString proceso = u.AlinearIzquierda(rt::ProgramName().trimmed() + QLatin1Char(' ') +
                                                       gSesion().gParametroAdicional, 255);
        db::CamposSQL campos = {
            {QStringLiteral("TC"), Lit(u.FormatoCodigo(TC.trimmed(), 4))},
            {QStringLiteral("IdComprobante"), Lit(IdComprobante)},
            {QStringLiteral("IdComplemento"), QString::number(complemento.toLongLong())},
            {QStringLiteral("Tipo_accion"), Lit(accion)},
            {QStringLiteral("FECHAHORA"), Lit(TextoISO(FechaServidor()))},
            {QStringLiteral("Usuario"), Lit(gUsuarioActual)},
            {QStringLiteral("PC"), Lit(suite::gDatosEquipo().NombrePC())},
            {QStringLiteral("SYSTEMUSER"), Lit(u.AlinearIzquierda(Descripcion, 255).trimmed())},
            {QStringLiteral("Proceso"), Lit(proceso)},
            {QStringLiteral("ProcesoLote"), Lit(u.AlinearIzquierda(gProcesoLote.trimmed(), 25).trimmed())},
            {QStringLiteral("Cuenta"), Lit(u.AlinearIzquierda(Cuenta.trimmed(), 15).trimmed())},
        };
        QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
        db::ArmarValoresInsert(sql, campos, true);
        gDB().EjecutaConsultaSQL(sql);
    });
}

void GrabaErrorSQL(const QString& Sql, db::Ref<QString> Proceso, long Error, const QString& Descripcion) {
    Intentar([&] {
        if (Proceso->isEmpty()) Proceso = rt::ProgramName();
    });
    ado::Recordset rs;
    DB_Dll& base = gDB();
    QString consulta = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
    Intentar([&] { base.AbrirRecordset(consulta, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true); });
    Intentar([&] { rs.AddNew(); });
    Intentar([&] { rs["Proceso"].setValue(*Proceso); });
    Intentar([&] { rs["Fecha"].setValue(TextoISO(ui::Now())); });
    Intentar([&] { rs["Error"].setValue(rt::Variant(Error)); });
    Intentar([&] { rs["Descripcion"].setValue(suite::gUtilidades().AlinearIzquierda(Descripcion, 250)); });
    Intentar([&] { rs["Sql"].setValue(Sql); });
    Intentar([&] { rs["PC"].setValue(suite::gDatosEquipo().NombrePC()); });
    Intentar([&] { rs["Usuario"].setValue(gUsuarioActual); });
    Intentar([&] { rs.Update(); });
    Intentar([&] {
        if (rs.State() == ado::adStateOpen && rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
    });
    Intentar([&] { base.CierraRecordset(rs); });
}

namespace {

// The provider errors a batch left on the connection, read and cleared.
struct Resultado {
    bool fallo = false;
    long nativo = 0;
    QString mensaje;       // what the caller and the operator see
    QString descripcion;   // what the error row keeps
};

Resultado LeerErrores(ado::Errors& errs, bool InformarDuplicado, bool InformarConflicto, QString& Mensaje) {
    Resultado r;
    if (errs.Count() == 0) return r;
    const ado::ErrorItem primero = errs.Item(0);
    r.nativo = primero.NativeError;
    r.fallo = true;
    const int hasta = errs.Count() == 1 ? 1 : errs.Count() - 1;  // the last of several is left out
    for (int i = 0; i < hasta; ++i) {
        const ado::ErrorItem& e = errs.Item(i);
        r.mensaje += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description + QStringLiteral("\r\n");
    }
    Mensaje = r.mensaje;
    r.descripcion = r.mensaje;
    if ((InformarDuplicado && r.nativo == ado::nativeUniqueKey) || (InformarConflicto && r.nativo == ado::nativeConstraint)) {
        Mensaje = primero.Description;
        r.mensaje.clear();
        r.descripcion = primero.Description;
    }
    errs.Clear();
    return r;
}

}  // namespace

void GActualizarDatoScript(const QStringList& Sentencias, db::Ref<bool> Fallo, db::Ref<long> ErrorNativo,
                           bool InformarDuplicado, bool InformarConflicto, db::Ref<QString> Script,
                           db::Ref<QString> Mensaje, bool MostrarMensaje) {
    DB_Dll& base = gDB();
    auto onError = [](const rt::RuntimeError& e) {
        return MostrarErrorOperador(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
    };
    bool abierta = false;  // the batch opened a transaction that is not closed yet
    auto deshacer = [&] {
        QString rollback = QStringLiteral("ROLLBACK TRANSACTION");
        Intentar([&] { base.EjecutaConsultaSQL(rollback); });
        Intentar([&] { base.gCnn.Errors().Clear(); });
        abierta = false;
    };
    // Leaving through the error dialog never leaves the shared connection
    // inside the script's transaction.
    auto salir = [&] {
        if (abierta) deshacer();
    };
    using db::Paso;

    Fallo = false;
    QString script;
    for (const QString& s : Sentencias)
        if (!s.trimmed().isEmpty()) script += QLatin1Char('\r') + s;
    if (script.isEmpty()) return;
    script = QStringLiteral("BEGIN TRANSACTION \r\r") + script + QLatin1Char('\r');

    Script = script;
    Intentar([&] { base.gCnn.Errors().Clear(); });
    Intentar([&] {
        QString lote = script;
        base.EjecutaConsultaSQL(lote);
    });
    abierta = true;
    if (db::EjecutarPaso([&] { if (audit_detail::gDespuesDelEnvio) audit_detail::gDespuesDelEnvio(); }, onError) ==
        Paso::Salir)
        return salir();

    Resultado r;
    if (db::EjecutarPaso([&] { r = LeerErrores(base.gCnn.Errors(), InformarDuplicado, InformarConflicto, *Mensaje); },
                         onError) == Paso::Salir)
        return salir();

    if (!r.fallo) {
        // The commit is checked like the batch: a commit that fails is a failed script.
        QString commit = QStringLiteral("COMMIT TRANSACTION");
        Intentar([&] { base.EjecutaConsultaSQL(commit); });
        if (db::EjecutarPaso([&] { r = LeerErrores(base.gCnn.Errors(), InformarDuplicado, InformarConflicto, *Mensaje); },
                             onError) == Paso::Salir)
            return salir();
        if (!r.fallo) abierta = false;
    }
    if (r.fallo) {
        Fallo = true;
        deshacer();
        QString proceso = rt::ProgramName();
        GrabaErrorSQL(script, proceso, r.nativo, r.descripcion);
        // A fault of the database has had its one message.
        if (!r.mensaje.trimmed().isEmpty() && MostrarMensaje && !db::AccionDetenida())
            ui::MsgBox(r.mensaje, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Aviso al Operador!"));
    }
    ErrorNativo = r.nativo;
}
