// DB_Dll: the one class through which the program reaches a database. An
// instance holds one connection (gCnn) and the data it was opened with; it
// opens SQL Server, Oracle and local files, reopens a lost connection, runs
// queries and statements, answers small lookups, writes literals, rewrites
// statements for Oracle and for the confidentiality synonyms, checks and
// extends the schema, and has its own error box and log.
#pragma once

#include "db/by_ref.h"


#include "platform/ado/ado.h"
#include "platform/runtime/variant.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <vector>

namespace suite { class DialogoArchivo; }

class DB_Dll {
public:
    DB_Dll();
    virtual ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- fields -----------------------------------------------------------
    suite::DialogoArchivo& CmdDlg();  // open-file dialog for a local file, created on first use
    bool gOpenFlag = false;           // the connection is usable
    rt::Variant gIgnoraPassWord;      // true: answer a file password request with gUserPassWord
    ado::Connection gCnn;
    ado::Recordset glrcs;
    rt::Variant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;   // a "#" in it selects the Oracle connection form
    QString gDBName;     // database; Oracle: data source; local: file path
    QString gUsuario;    // login user of the database connection
    bool gEsAdmin = false;  // the session user is an administrator (see RecalcularAdmin)
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;     // full path of the error log; empty: the default file
    bool ParametrosSQL = false;
    short gQSTimeOut = 0;

    // ---- operations ---------------------------------------------------------
    rt::Variant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const rt::Variant& Tipo = {},
                            db::Ref<rt::Variant> Condicion = rt::Variant());
    rt::Variant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const rt::Variant& Tipo = {},
                            const rt::Variant& Condicion = {});
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3, const QString& ConnString = {},
                         bool ValidaAdmin = true, bool MuestraError = true);
    void ReintentaConectar();
    void OpenLocalADODB(const QString& ConnString = {}, const QString& CadenaID = QStringLiteral("User Id"),
                        const QString& CadenaPWD = QStringLiteral("Password"));
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                         ado::Recordset* LRCS = nullptr, const rt::Variant& Tipodato = 8, const QString& Condicion = {},
                         bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo = QStringLiteral("Codigo"),
                       ado::Recordset* LRCS = nullptr, const rt::Variant& Tipodato = 8, const QString& Condicion = {},
                       bool SoloLectura = true);
    rt::Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo = QStringLiteral("Codigo"), db::Ref<rt::Variant> Tipodato = 8,
                           const QString& Condicion = {}, bool UsaTrim = true, bool IgnoraError = false);
    bool adodate(const rt::Variant& Qtype) const;
    QString ADOComilla(const rt::Variant& Qtype) const;
    bool ADOText(const rt::Variant& Qtype) const;
    bool ADONumeric(const rt::Variant& Qtype) const;
    bool ADOCurrency(const rt::Variant& Qtype) const;
    bool ADOBoolean(const rt::Variant& Qtype) const;
    void CierraRecordset(ado::Recordset& LrcsTemp);
    void QConsulta(const QString& TB, const rt::Variant& Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay = QStringLiteral("Codigo"), const rt::Variant& SQLWHERE = {});
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                       const rt::Variant& CampoDevuelto2 = {}, const rt::Variant& CampoDevuelto3 = {});
    QString stSTF(db::Ref<QString> rsName, short rnPart) const;
    QString AddBrackets(const QString& rObjName) const;
    QString StripConnect(const QString& rsTblName) const;
    QString StripBrackets(const QString& rsObjName) const;
    QString StripOwner(db::Ref<QString> rsTblName) const;
    QString StripFileName(const QString& rsFileName) const;
    // Runs an action statement quietly, surviving a lost connection. Returns
    // whether the statement ran; a failure stays in gCnn.Errors().
    bool EjecutaConsultaSQL(db::Ref<QString> SentenciaSQL, db::Ref<long> RecordsAffected = 0L, ado::Recordset* LRCS = nullptr);
    // The same, reporting most failures to the operator and not reconnecting.
    bool EjecutaConsultaRSQL(db::Ref<QString> SentenciaSQL, db::Ref<long> RecordsAffected = 0L, ado::Recordset* LRCS = nullptr);
    void AbrirRecordset(db::Ref<QString> SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva = nullptr,
                        long CursorType = 0, long LockType = 1, long Options = -1, bool ConvOracle = true);
    QString ORACLE_Dicc(const QString& Valor);
    // AbrirRecordset for a query of one form run for many values: its text
    // holds "?" where the values go (see ado::Command). It is prepared (the
    // synonym rewrite, which the command keeps as the text variable keeps
    // it) and run with each set of values without writing and translating
    // the text anew; on Oracle the text with the values written in takes the
    // text's way. The same error box, reconnection and window events.
    void AbrirRecordset(ado::Command& Sentencia, const std::vector<rt::Variant>& Valores, ado::Recordset& LRCS);
    // The existence test of ExisteEnTabla for a text value of one field of
    // one table (type 8, no condition, no recordset kept), as a query of one
    // form; and that test run for one value.
    ado::Command SentenciaExisteEnTabla(const QString& Tabla, const QString& Campo = QStringLiteral("Codigo")) const;
    bool ExisteEnTabla(ado::Command& Sentencia, const QString& ValorBuscado);
    rt::Variant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const rt::Variant& Tipo = 8,
                                  const QString& Condicion = {});
    QString pJETOLEDB40() const { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    QString pJETOLEDB35() const { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }
    rt::Variant SQLValue2(rt::Variant Valor, const QString& Tipo = QStringLiteral("'")) const;
    rt::Variant SQLValue(rt::Variant Valor, const QString& Tipo = QStringLiteral("'")) const;
    rt::Variant SQLValue(const ado::Field& Valor, const QString& Tipo = QStringLiteral("'")) const;
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const rt::Variant& ValorDefault = {});
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    // Adds the column when the table exists and lacks it; returns whether the
    // column exists after the call.
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = true, const QString& Tipo = {},
                    bool PermiteNulos = false, const rt::Variant& ValorDefault = {});
    QString SS_TSinonimos(const QString& Sql);
    rt::Variant ArchivoErrores() const;
    void setArchivoErrores(const rt::Variant& vNewValue);
    short TratamientoErrores(const rt::RuntimeError& CodErr, const rt::Variant& Botones = {}, const rt::Variant& Rutina = {});

    // Recomputes gEsAdmin for the session user gUsuarioActual (the frame calls
    // it after the login). False when the user is not found, the users table
    // is missing or the connection is not open.
    bool RecalcularAdmin();

    // True when the connection was opened on the Oracle engine.
    bool EsOracle() const;

protected:
    // The three places where the class touches the engine; a test build can
    // make them fail to exercise the reconnection paths.
    virtual void abrirConexion(const QString& connString, const QString& user, const QString& password);
    virtual void abrirConsulta(ado::Recordset& rs, const QString& source, ado::Connection& conn, long cursorType,
                               long lockType, long options);
    virtual ado::Recordset ejecutar(const QString& sql, long* recordsAffected);
    // A prepared query opened (the seam of the queries of one form).
    virtual void abrirPreparada(ado::Recordset& rs, const ado::Command& sentencia, const std::vector<rt::Variant>& valores,
                                ado::Connection& conn, long cursorType, long lockType);

private:
    QString DescartaSentenciaNoOracle(QString& Sentencia);
    void EjecutaScriptOracle(QString& SentenciaSQL, long& RecordsAffected);

    QString armarCadenaServidor();
    bool pasoDialogo();
    int manejarErrorApertura(const rt::RuntimeError& e, bool muestraError, bool& repetido3705);
    void reconectarHastaAbrir(int& contador);
    void avisoConexionPerdida();
    int manejarErrorConsulta(const rt::RuntimeError& e, int& contador);
    QString prepararAccion(const QString& texto);
    bool ejecutarPreparada(QString& texto, long& filas, ado::Recordset* LRCS);
    bool existeEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                            ado::Recordset* LRCS, const rt::Variant& Tipodato, const QString& Condicion, bool SoloLectura);
    int manejarErrorBusqueda(const rt::RuntimeError& e, ado::Connection& conn, int& contador);
    QString rutaLog() const;
    QString sinSecretos(const QString& text) const;
    void eventosTrasConsulta();
    // The synonym rewrite of a prepared query's text, kept in the command.
    void reescribirSinonimos(ado::Command& sentencia);

    std::unique_ptr<suite::DialogoArchivo> cmdDlg_;
    bool adminCalculado_ = false;  // gEsAdmin was computed by RecalcularAdmin...
    QString adminDe_;              // ...for this session user
    QString baseDefecto_;          // default database last seen open
    QElapsedTimer eventos_;        // since window events last ran after a query
};

// The global instances, created on first use and kept until the program ends.
DB_Dll& gDB();
DB_Dll& gDBEstadisticas();
DB_Dll& gDBConsulta();

// The older twin of the Oracle row-limit rule, for "SELECT TOP n * FROM table"
// queries; works on the main connection gDB.
QString AdaptarSQLOracle(const QString& Sql);
