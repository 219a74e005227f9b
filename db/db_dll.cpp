/*
 * Gives DB_Dll its global instances, the virtual calls that reach the engine, and the rewrites a
 * statement goes through before it is sent. Queries pass through seams that first ask
 * db::ExigirAccionEnCurso whether the action may go on, then hand over to the connection or
 * recordset. ORACLE_Dicc and AdaptarSQLOracle change text only while EsOracle holds, whereas
 * SS_TSinonimos works for either engine. Oracle scripts run through a small adapter over gCnn,
 * with the dictionary and the statement filter passed in as callbacks.
 */
#include "db/db_dll.h"

#include "db/falla_base.h"
#include "db/oracle_dialect.h"
#include "db/oracle_script.h"
#include "db/session_user.h"
#include "db/sql_text.h"
#include "db/synonyms.h"
#include "platform/runtime/files.h"
#include "platform/suite/dialogo_archivo.h"

using namespace db;

DB_Dll::DB_Dll() = default;
// Defined here because destroying cmdDlg_ needs the complete DialogoArchivo type, which the header
// only forward-declares.
DB_Dll::~DB_Dll() = default;

suite::DialogoArchivo& DB_Dll::CmdDlg() {
    if (!cmdDlg_) cmdDlg_ = std::make_unique<suite::DialogoArchivo>();
    return *cmdDlg_;
}

// Each accessor has its own static, so the connection, gOpenFlag and error list of one instance
// say nothing about the others.
DB_Dll& gDB() {
    static DB_Dll instance;
    return instance;
}

DB_Dll& gDBEstadisticas() {
    static DB_Dll instance;
    return instance;
}

DB_Dll& gDBConsulta() {
    static DB_Dll instance;
    return instance;
}

// A closed connection answers false even if it was opened on Oracle, so rewrites that depend on
// this leave text unchanged until it is open again.
bool DB_Dll::EsOracle() const { return gCnn.State() == ado::adStateOpen && gCnn.platform() == ado::Platform::Oracle; }

// ---- engine seams ---------------------------------------------------------------
// A statement of an action that a fault of the database stopped fails at
// once with that fault (falla_base.h).

void DB_Dll::abrirConexion(const QString& connString, const QString& user, const QString& password) {
    gCnn.Open(connString, user, password, ado::adOptionUnspecified);
}

void DB_Dll::abrirConsulta(ado::Recordset& rs, const QString& source, ado::Connection& conn, long cursorType,
                           long lockType, long options) {
    // The check is made on the connection passed in, which need not be this instance's gCnn.
    db::ExigirAccionEnCurso(conn);
    rs.Open(source, conn, cursorType, lockType, options);
}

ado::Recordset DB_Dll::ejecutar(const QString& sql, long* recordsAffected) {
    db::ExigirAccionEnCurso(gCnn);
    return gCnn.Execute(sql, recordsAffected, ado::adOptionUnspecified);
}

void DB_Dll::abrirPreparada(ado::Recordset& rs, const ado::Command& sentencia, const std::vector<rt::Variant>& valores,
                            ado::Connection& conn, long cursorType, long lockType) {
    db::ExigirAccionEnCurso(conn);
    rs.Open(sentencia, valores, conn, cursorType, lockType);
}

// ---- rewrites -------------------------------------------------------------------

QString DB_Dll::SS_TSinonimos(const QString& Sql) {
    OpcionesSinonimos o;
    // A flag computed for another user than the session's counts for nobody.
    o.esAdmin = gEsAdmin && !(adminCalculado_ && adminDe_.trimmed().compare(gUsuarioActual.trimmed(), Qt::CaseInsensitive) != 0);
    o.confidencialidad = gSSConfidencialidad;
    o.programa = rt::ProgramName();
    return ReescribirSinonimos(Sql, o);
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) { return EsOracle() ? oracle::Traducir(Valor) : Valor; }

QString DB_Dll::DescartaSentenciaNoOracle(QString& Sentencia) {
    // Either fragment, wherever it stands, empties the caller's variable as well as the returned
    // text.
    if (sqltext::Contiene(Sentencia, QStringLiteral("SET NOCOUNT")) || sqltext::Contiene(Sentencia, QStringLiteral("IF NOT EXIST")))
        Sentencia.clear();
    return Sentencia;
}

namespace {

class DestinoConexion : public oracle::DestinoScript {
public:
    explicit DestinoConexion(ado::Connection& c) : c_(c) {}
    void BeginTrans() override { c_.BeginTrans(); }
    void CommitTrans() override { c_.CommitTrans(); }
    void RollbackTrans() override { c_.RollbackTrans(); }
    long Execute(const QString& sql) override {
        long n = 0;
        c_.Execute(sql, &n, ado::adOptionUnspecified);
        return n;
    }
    bool HayFilas(const QString& sql) override {
        ado::Recordset rs = c_.Execute(sql, nullptr, ado::adOptionUnspecified);
        // A statement without a result set leaves the recordset closed, and EOF cannot be read
        // then, so the state is tested first.
        return rs.State() == ado::adStateOpen && !rs.EOF();
    }

private:
    ado::Connection& c_;
};

}  // namespace

void DB_Dll::EjecutaScriptOracle(QString& SentenciaSQL, long& RecordsAffected) {
    DestinoConexion destino(gCnn);
    oracle::EjecutarScript(
        SentenciaSQL, RecordsAffected, destino, [this](const QString& s) { return ORACLE_Dicc(s); },
        [this](QString& s) { return DescartaSentenciaNoOracle(s); });
    // "The command returned no result" is a status, not a failure.
    constexpr long kSinResultado = 0x40EC9;
    // Cleared only when it is the sole entry; beside other errors the list stays whole for the
    // caller to read.
    if (gCnn.Errors().Count() == 1 && gCnn.Errors().Item(0).Number == kSinResultado) gCnn.Errors().Clear();
}

QString AdaptarSQLOracle(const QString& Sql) {
    if (!gDB().EsOracle()) return Sql;
    // A text of one word is treated as a function name, not a query: " len " becomes "LENGTH",
    // while "MAX" comes back unchanged.
    if (oracle::CantidadPalabras(Sql) < 2)
        return Sql.trimmed().compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH") : Sql;
    return oracle::LimiteFilas(Sql);
}

// ---- interface slots without effect ------------------------------------------------

void DB_Dll::QConsulta(const QString&, const rt::Variant&, const QString&, const QString&, const QString&,
                       const rt::Variant&) {}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const rt::Variant&, const rt::Variant&) {}
