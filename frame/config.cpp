#include "frame/config.h"

#include "db/db_dll.h"
#include "db/failing_step.h"
#include "db/falla_base.h"
#include "db/sql_literals.h"
#include "frame/error_dialog.h"
#include "frame/session.h"

namespace {

const QString kDatos = QStringLiteral("DATOS");
const QString kTablaCfg = QStringLiteral("TA_CONFIGURACION");

bool Iguales(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
QString Lit(const QString& s) { return db::LiteralSQL(rt::Variant(s), QStringLiteral("'")); }

// A field's value with a database NULL read as the empty text.
QString TextoCampo(ado::Recordset& rs, const char* campo) {
    const rt::Variant v = rs.Fields().Item(QString::fromLatin1(campo)).Value();
    return v.isNull() ? QString() : v.toString();
}

QString& TablaConfiguracion() {
    QString& t = gSesion().gTablaConfiguracion;
    if (t.trimmed().isEmpty()) t = kTablaCfg;
    return t;
}

void CerrarSinFallar(DB_Dll& base, ado::Recordset& rs) {
    try {
        base.CierraRecordset(rs);
    } catch (const rt::RuntimeError&) {
    }
}

// One read of the configuration table, shared by the three readers.
struct Lectura {
    DB_Dll& base;
    const char* rutina;
    bool honraReintentar;  // Retry repeats the step (the statistics reader only)
    bool soloAux;          // the result is valoraux instead of VALOR
};

QString Leer(const Lectura& l, QString sql, const QString& clave, QString* valorAux) {
    // Only the answers a reader honours count; every other answer leaves.
    auto onError = [&l](const rt::RuntimeError& e) {
        const int r = MostrarErrorOperador(e, std::nullopt, QString::fromLatin1(l.rutina));
        if (r == db::kRespuestaIgnorar) return r;
        return (l.honraReintentar && r == db::kRespuestaReintentar) ? r : 0;
    };
    using db::Paso;
    ado::Recordset rs;
    QString resultado;

    const QString k = clave.trimmed();
    if (Iguales(k, QStringLiteral("[FECHA DESDE]")) || Iguales(k, QStringLiteral("[FECHA HASTA]"))) sql = sql.toUpper();

    if (db::EjecutarPaso([&] { l.base.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly); },
                         onError) == Paso::Salir) {
        CerrarSinFallar(l.base, rs);
        return QString();
    }
    bool sinFila = true;
    Paso p = db::EjecutarPaso([&] { sinFila = rs.EOF(); }, onError);
    if (p == Paso::Salir) {
        CerrarSinFallar(l.base, rs);
        return QString();
    }
    if (sinFila) {
        resultado = QStringLiteral(" ");
        if (valorAux) valorAux->clear();
    } else {
        const bool sigue =
            db::EjecutarPaso([&] { resultado = TextoCampo(rs, l.soloAux ? "valoraux" : "VALOR"); }, onError) != Paso::Salir &&
            (!valorAux || db::EjecutarPaso([&] { *valorAux = TextoCampo(rs, "valoraux"); }, onError) != Paso::Salir);
        if (!sigue) {
            CerrarSinFallar(l.base, rs);
            return QString();
        }
    }
    if (db::EjecutarPaso([&] { l.base.CierraRecordset(rs); }, onError) == Paso::Salir) return QString();
    if (!l.soloAux && clave.compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0 && resultado.trimmed().isEmpty())
        resultado = QStringLiteral("1");
    return resultado;
}

// One write of a configuration row, shared by the two writers. The row is
// written inside a transaction and only when every step worked, so a failed
// write never leaves a half-filled row behind.
struct Escritura {
    DB_Dll& base;
    QString tabla;
    bool filtraGrupo;
    bool permiteBorrar;
    bool auxSiempreRecortado;
};

void Grabar(const Escritura& w, const QString& Clave, const rt::Variant& Valor, const QString& ValorAux,
            bool PoliticaNegocio, const QString& Grupo, bool TrimValor, bool Borrar) {
    ado::Connection& cnn = w.base.gCnn;
    ado::Recordset rs;
    bool transaccion = false;
    try {
        QString sql = QStringLiteral("SELECT * FROM ") + w.tabla + QStringLiteral(" with(nolock) WHERE CLAVE = ") +
                      Lit(Clave.trimmed());
        if (w.filtraGrupo && !Iguales(Grupo, kDatos)) sql += QStringLiteral(" AND GRUPO = ") + Lit(Grupo);
        w.base.AbrirRecordset(sql, rs, &cnn, ado::adOpenDynamic, ado::adLockOptimistic);
        if (rs.State() != ado::adStateOpen) return;  // the open failed and was passed over
        cnn.BeginTrans();
        transaccion = true;
        if (rs.EOF()) {
            // A delete request for a key that has no row does nothing.
            if (Borrar && w.permiteBorrar) {
                cnn.RollbackTrans();
                w.base.CierraRecordset(rs);
                return;
            }
            rs.AddNew();
        } else if (Borrar && w.permiteBorrar) {
            rs.Delete();
            cnn.CommitTrans();
            w.base.CierraRecordset(rs);
            return;
        } else {
            rs.MoveFirst();
        }
        rs["GRUPO"].setValue(Grupo);
        rs["CLAVE"].setValue(Clave.trimmed().toUpper());
        if (Valor.isNull()) rs["VALOR"].setValue(QString());
        else if (TrimValor) rs["VALOR"].setValue(Valor.toString().trimmed());
        else rs["VALOR"].setValue(Valor);
        rs["PoliticaNegocio"].setValue(PoliticaNegocio);
        if (!ValorAux.isEmpty())
            rs["valoraux"].setValue((TrimValor || w.auxSiempreRecortado) ? ValorAux.trimmed() : ValorAux);
        rs.Update();
        cnn.CommitTrans();
        transaccion = false;
        w.base.CierraRecordset(rs);
    } catch (const rt::RuntimeError& e) {
        // The caller is not told; the table stays as it was. A fault of the
        // database itself ends the operator's action with its one message.
        db::DetenerPorFallaDeBase(e, w.base);
        try {
            if (rs.State() == ado::adStateOpen && rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
        } catch (const rt::RuntimeError&) {
        }
        try {
            if (transaccion) cnn.RollbackTrans();
        } catch (const rt::RuntimeError&) {
        }
        try {
            if (rs.State() == ado::adStateOpen) rs.Close();
        } catch (const rt::RuntimeError&) {
        }
    }
}

}  // namespace

QString Cfg(const QString& Clave, db::Ref<QString> ValorAux, const QString& Grupo) {
    if (!gDB().gOpenFlag) return QString();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + TablaConfiguracion() +
                  QStringLiteral(" with(nolock) WHERE CLAVE = ") + Lit(Clave.trimmed());
    if (!Iguales(Grupo, kDatos)) sql += QStringLiteral(" AND GRUPO = ") + Lit(Grupo);
    return Leer({gDB(), "Cfg", false, false}, sql, Clave, &ValorAux.get());
}

QString CfgAux(const QString& Clave, const QString& Valor) {
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + TablaConfiguracion() +
                  QStringLiteral(" with(nolock) WHERE CLAVE = ") + Lit(Clave.trimmed());
    if (!Valor.isEmpty()) sql += QStringLiteral(" AND VALOR = ") + Lit(Valor);
    return Leer({gDB(), "CfgAux", false, true}, sql, Clave, nullptr);
}

QString CfgQS(const QString& Clave, db::Ref<QString> ValorAux) {
    const QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + kTablaCfg +
                        QStringLiteral(" with(nolock) WHERE CLAVE = ") + Lit(Clave.trimmed());
    return Leer({gDBEstadisticas(), "CfgQS", true, false}, sql, Clave, &ValorAux.get());
}

void GrabaDfg(const QString& Clave, const rt::Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool TrimValor, bool Borrar) {
    Grabar({gDB(), gSesion().gTablaConfiguracion, true, true, false}, Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
           TrimValor, Borrar);
}

void GrabaCfgQS(const QString& Clave, const rt::Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool TrimValor) {
    Grabar({gDBEstadisticas(), kTablaCfg, false, false, true}, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, TrimValor,
           false);
}
