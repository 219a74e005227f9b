// Queries and action statements on the instance's connection, with the
// reconnection after a lost connection.
#include "db/db_dll.h"

#include "db/failing_step.h"
#include "db/falla_base.h"
#include "db/sql_text.h"
#include "db/synonyms.h"
#include "platform/ui/operator.h"

using namespace db;

namespace {
constexpr long kNativoRedPerdida = ado::nativeConnectionLost;
constexpr int kLimiteIntentos = 3;
// Window events run after a query at most this often (ms): the window stays
// responsive through a long run of queries without pumping events each time.
// The operator's input stays queued meanwhile: a query may run inside the
// handling of a click or a key, whose own press must be done before the next
// input is handled (the progress banner is what lets a cancel click through).
constexpr qint64 kIntervaloEventos = 20;
}  // namespace

void DB_Dll::avisoConexionPerdida() {
    const QString crlf = QStringLiteral("\r\n");
    const QString texto = crlf + crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ") + gDBName + crlf +
                          QStringLiteral(" Servidor ") + gServidor + crlf + crlf +
                          QStringLiteral("Elija SI para reintentar conectarse") + crlf +
                          QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
    if (ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral("AVISO AL OPERADOR")) == ui::vbNo) ui::EndProgram(0);
}

// Reopens until the connection is open: silently while the counter stays
// below the limit, then one attempt per Yes of the lost-connection box; No
// ends the program.
void DB_Dll::reconectarHastaAbrir(int& contador) {
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return;
        ++contador;
        if (contador < kLimiteIntentos) continue;
        avisoConexionPerdida();
    }
}

int DB_Dll::manejarErrorConsulta(const rt::RuntimeError& e, int& contador) {
    if (DetenerPorFallaDeBase(e, *this)) return 0;
    if ((e.Number == ado::E_FAIL_PROVIDER || e.Number == ado::adErrInvalidConnection) && gCnn.Errors().Count() > 0) {
        ReintentaConectar();
        if (!gOpenFlag) {
            reconectarHastaAbrir(contador);
            return kRespuestaReintentar;
        }
        ++contador;
        if (contador < kLimiteIntentos) return kRespuestaReintentar;
    }
    return TratamientoErrores(e, rt::Variant(), QStringLiteral("AbrirRecordset"));
}

void DB_Dll::AbrirRecordset(Ref<QString> SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle) {
    QString& texto = *SentenciaSQL;
    int contador = 2;
    CierraRecordset(LRCS);
    texto = SS_TSinonimos(texto);
    const QString fuente = ConvOracle && EsOracle() ? ORACLE_Dicc(texto) : texto;
    ado::Connection& conexion = Conexionactiva ? *Conexionactiva : gCnn;
    const Paso r = EjecutarPaso([&] { abrirConsulta(LRCS, fuente, conexion, CursorType, LockType, Options); },
                                [&](const rt::RuntimeError& e) { return manejarErrorConsulta(e, contador); });
    if (r == Paso::Salir) return;
    eventosTrasConsulta();
}

void DB_Dll::eventosTrasConsulta() {
    if (!eventos_.isValid() || eventos_.elapsed() >= kIntervaloEventos) {
        ui::DoEventsWithoutInput();
        eventos_.start();
    }
}

void DB_Dll::reescribirSinonimos(ado::Command& sentencia) {
    if (!PuedeReescribirse(sentencia.CommandText())) return;
    const QString texto = SS_TSinonimos(sentencia.CommandText());
    if (texto != sentencia.CommandText()) sentencia.setCommandText(texto);
}

void DB_Dll::AbrirRecordset(ado::Command& Sentencia, const std::vector<rt::Variant>& Valores, ado::Recordset& LRCS) {
    if (EsOracle()) {
        QString texto = Sentencia.textWith(Valores);
        AbrirRecordset(texto, LRCS);
        return;
    }
    int contador = 2;
    CierraRecordset(LRCS);
    reescribirSinonimos(Sentencia);
    const Paso r = EjecutarPaso(
        [&] { abrirPreparada(LRCS, Sentencia, Valores, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly); },
        [&](const rt::RuntimeError& e) { return manejarErrorConsulta(e, contador); });
    if (r == Paso::Salir) return;
    eventosTrasConsulta();
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    EjecutarPaso(
        [&] {
            if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
        },
        [&](const rt::RuntimeError& e) -> int {
            if (e.Number == ado::adErrIllegalOperation) {
                // A pending edit: drop it and close, whatever else fails.
                try { LrcsTemp.CancelUpdate(); } catch (const rt::RuntimeError&) {}
                try {
                    if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                } catch (const rt::RuntimeError&) {}
                return kRespuestaIgnorar;
            }
            return TratamientoErrores(e, rt::Variant(), QStringLiteral("CierraRecordset"));
        });
}

// Markers go; the synonym rewrite reaches only scripts that create and drop
// objects without deleting rows and without a marker.
QString DB_Dll::prepararAccion(const QString& texto) {
    using namespace sqltext;
    const bool marcado = ContieneFuera(texto, kMarcadorAdmin);
    if (Contiene(texto, QStringLiteral("CREATE")) && Contiene(texto, QStringLiteral("DROP")) &&
        !Contiene(texto, QStringLiteral("DELETE")) && !marcado)
        return SS_TSinonimos(texto);
    return QuitarMarcador(texto);
}

bool DB_Dll::ejecutarPreparada(QString& texto, long& filas, ado::Recordset* LRCS) {
    if (EsOracle()) {
        EjecutaScriptOracle(texto, filas);
        return true;
    }
    ado::Recordset rs = ejecutar(texto, &filas);
    if (LRCS) *LRCS = std::move(rs);
    return true;
}

bool DB_Dll::EjecutaConsultaSQL(Ref<QString> SentenciaSQL, Ref<long> RecordsAffected, ado::Recordset* LRCS) {
    QString& texto = *SentenciaSQL;
    texto = prepararAccion(texto);
    int contador = 0;
    for (;;) {
        try {
            return ejecutarPreparada(texto, *RecordsAffected, LRCS);
        } catch (const rt::RuntimeError& e) {
            // A failed statement stays failed (truncation included) and its
            // error stays in gCnn.Errors() for the caller.
            if (DetenerPorFallaDeBase(e, *this)) return false;
            if (gCnn.Errors().Count() == 0 || sqltext::Contiene(texto, QStringLiteral("TRANS"))) return false;
            if (gCnn.Errors().Item(0).NativeError != kNativoRedPerdida) return false;
            ReintentaConectar();
            if (gOpenFlag) {
                ++contador;
                if (contador < kLimiteIntentos) continue;
                return false;
            }
            reconectarHastaAbrir(contador);
        }
    }
}

bool DB_Dll::EjecutaConsultaRSQL(Ref<QString> SentenciaSQL, Ref<long> RecordsAffected, ado::Recordset* LRCS) {
    QString& texto = *SentenciaSQL;
    texto = prepararAccion(texto);
    try {
        return ejecutarPreparada(texto, *RecordsAffected, LRCS);
    } catch (const rt::RuntimeError& e) {
        if (DetenerPorFallaDeBase(e, *this)) return false;
        const bool callado = e.Number == ado::E_FAIL_PROVIDER || e.Number == ado::DB_E_INTEGRITYVIOLATION ||
                             e.Number == ado::DB_E_NOTABLE || e.Number == ado::DB_E_ERRORSINCOMMAND;
        if (!callado && !sqltext::Contiene(texto, QStringLiteral("TRANS")))
            ui::MsgBox(sinSecretos(e.Description), ui::vbOKOnly + ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
}
