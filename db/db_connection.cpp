// Opening and reopening the connection: server (SQL Server, Oracle), local
// file, and the administrator flag of the session user.
#include "db/db_dll.h"

#include "db/access_dialog.h"
#include "db/failing_step.h"
#include "db/session_user.h"
#include "db/sql_literals.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/dialogo_archivo.h"
#include "platform/ui/operator.h"

#include <functional>

using namespace db;

namespace {
const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");
constexpr int kRepetir = kRespuestaReintentar;
constexpr int kSalir = 0;
}  // namespace

// A '#' anywhere in gServidor selects the Oracle form, whose Data Source is gDBName; the server
// name itself does not enter that string. Without the mark the SQL Server form is built, and only
// that one gets gExtended at its end. The result is also left in gConnString, which the open step
// reads.
QString DB_Dll::armarCadenaServidor() {
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + ValorConexion(gDBName) +
                      QStringLiteral(";User Id=") + ValorConexion(gUsuario) + QStringLiteral(";Password=") +
                      ValorConexion(gUserPassWord) + QStringLiteral(";");
    } else {
        gConnString = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=") +
                      ValorConexion(gServidor) + QStringLiteral(";") + QStringLiteral("Database =") + ValorConexion(gDBName) +
                      QStringLiteral(";") + QStringLiteral("UId=") + ValorConexion(gUsuario) + QStringLiteral(";") +
                      QStringLiteral("Pwd=") + ValorConexion(gUserPassWord) + QStringLiteral(";") + gExtended;
    }
    return gConnString;
}

// Shows the connection dialog; returns whether it was accepted.
bool DB_Dll::pasoDialogo() {
    DialogoAcceso* dialogo = dialogoAcceso();
    if (!dialogo) {
        gOpenFlag = false;
        return false;
    }
    // The boxes start from the session user, while the connection string is built from gUsuario
    // and gUserPassWord. Only the base, the server and the platform are read back below.
    CamposAcceso campos;
    campos.TxtDbName = gDBName;
    campos.TxtServidor = gServidor;
    campos.TxtUserId = gUsuarioActual;
    campos.TxtUserPassword = gPasswordUsuario;
    campos.CboPlataformaDB = 0;
    dialogo->Cargar(campos);
    dialogo->MostrarModal();
    if (dialogo->Aceptar()) {
        gOpenFlag = true;
        const CamposAcceso leidos = dialogo->Campos();
        gDBName = leidos.TxtDbName;
        gServidor = leidos.TxtServidor;
        if (leidos.CboPlataformaDB > 0) {
            gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
            // armarCadenaServidor looks at this mark, not at gProveedor, so Oracle must leave it
            // in the server name. "VENTAS" becomes "VENTAS#"; a name that already has it is left
            // alone, so repeated passes do not pile up marks.
            if (!gServidor.contains(QLatin1Char('#'))) gServidor += QLatin1Char('#');
        } else {
            gProveedor = QStringLiteral("SQLOLEDB");
        }
    } else {
        gOpenFlag = false;
    }
    // Runs after accepting and after cancelling alike, and only once the boxes have been read.
    dialogo->Ocultar();
    return gOpenFlag;
}

// The handler of OpenServerADODB: answers 4 to repeat the failing step and
// anything else to leave.
int DB_Dll::manejarErrorApertura(const rt::RuntimeError& e, bool muestraError, bool& repetido3705) {
    // The flag is raised before closing so that a second "already open" error leaves instead of
    // repeating for ever. A failure of the close itself is dropped, since the repeated step
    // reports whatever is still wrong.
    auto cerrarYRepetir = [&]() {
        repetido3705 = true;
        try { gCnn.Close(); } catch (const rt::RuntimeError&) {}
        return kRepetir;
    };
    // Taken in silent mode or when the provider left no error of its own. The first "already open"
    // error is cured by closing and repeating; anything else clears gOpenFlag, and a box appears
    // only if muestraError is set.
    if (!muestraError || gCnn.Errors().Count() == 0) {
        if (e.Number == ado::adErrObjectOpen && !repetido3705) return cerrarYRepetir();
        gOpenFlag = false;
        if (muestraError) ui::MsgBox(sinSecretos(e.Description), ui::vbOKOnly, QString());
        return kSalir;
    }
    // Only the first provider error is reported. Its description goes through sinSecretos before
    // it reaches the box.
    const ado::ErrorItem err = gCnn.Errors().Item(0);
    const QString texto =
        QStringLiteral(" Estado de Sql: ") + err.SQLState + kCR + QStringLiteral("Numero de Error: ") + QString::number(err.Number) +
        kCR + QStringLiteral("Descripcion: ") + sinSecretos(err.Description) + kCR + QStringLiteral("Codigo Nativo: ") +
        QString::number(err.NativeError) + kCR + kCRLF + QStringLiteral("Nombre de Proceso: ") + rt::ProgramName() + kCR + kCRLF +
        kCRLF + QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCRLF +
        QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : ") +
        gServidor + QStringLiteral("\\ZORVANE") + kCRLF + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") +
        gUsuario + QStringLiteral(" existe") + kCRLF + kCRLF + kCRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
    const int answer = ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral(" Error de Conexion a Base de Datos"));
    if (answer != ui::vbYes) {
        gOpenFlag = false;
        return kSalir;
    }
    // The next failure is judged by Count() and Item(0), so errors of this attempt must not remain
    // in the collection.
    gCnn.Errors().Clear();
    if (DialogoAcceso* d = dialogoAcceso()) d->Ocultar();
    // pasoDialogo has already set gOpenFlag either way: false on cancel, true on acceptance, so
    // the repeated step starts with it raised.
    if (!pasoDialogo()) return kSalir;
    armarCadenaServidor();
    return kRepetir;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    // Raised in advance; the paths that give up, here through the handler or pasoDialogo, lower it
    // again.
    gOpenFlag = true;
    // Shared by both steps below, so one call closes and repeats for an "already open" error at
    // most once.
    bool repetido3705 = false;
    auto onError = [&](const rt::RuntimeError& e) { return manejarErrorApertura(e, MuestraError, repetido3705); };

    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    if (ConnString.trimmed().isEmpty()) armarCadenaServidor();
    else gConnString = ConnString;

    // An accepted dialog replaces the string chosen above, even one the caller supplied.
    if (PideParametrosSQL) {
        if (!pasoDialogo()) return;
        armarCadenaServidor();
    }
    gCnn.setCursorLocation(lCursor);

    // The lambda reads gConnString each time it runs, so a repeat after the dialog uses the
    // rebuilt string.
    if (EjecutarPaso([&] { abrirConexion(gConnString, QString(), QString()); }, onError) == Paso::Salir) return;

    if (ValidaAdmin && !gDBName.trimmed().isEmpty()) {
        if (EjecutarPaso([&] { gCnn.setDefaultDatabase(gDBName); }, onError) == Paso::Salir) return;
        // The flag describes the session user or nobody: never a stale value.
        gEsAdmin = false;
        // A silent open asks nothing about the user and leaves gEsAdmin false.
        if (MuestraError) RecalcularAdmin();
    }
}

// A closed connection, a missing TA_USUARIOS table or a blank value all give false; only a value
// that reads as exactly 1 gives true, so "1" is an administrator and "0" or "2" is not.
bool DB_Dll::RecalcularAdmin() {
    bool admin = false;
    if (gCnn.State() == ado::adStateOpen && ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
        const rt::Variant valor = DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioActual, QStringLiteral("Administrador"),
                                             QStringLiteral("nombre"), 8, QString(), true, false);
        admin = !valor.toString().trimmed().isEmpty() && rt::Val(valor.toString()) == 1.0;
    }
    gEsAdmin = admin;
    // The user is stored with the result, false included, so the flag can be matched to the user
    // it was worked out for.
    adminCalculado_ = true;
    adminDe_ = gUsuarioActual;
    return admin;
}

// Closes and reopens with the same string, then restores the settings. These are read first,
// because the close and the new session would otherwise lose them.
void DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    const long timeout = gCnn.CommandTimeout();
    const long isolation = gCnn.IsolationLevel();
    if (gCnn.State() == ado::adStateOpen) {
        // The member keeps the last base seen while open, so a call that finds the connection
        // already closed, or cannot read it, still has one to restore.
        try { baseDefecto_ = gCnn.DefaultDatabase(); } catch (const rt::RuntimeError&) {}
    }
    const QString defaultDb = baseDefecto_;
    const QString connString = gCnn.ConnectionString();

    auto onError = [&](const rt::RuntimeError& e) -> int {
        // The connection may already be closed when the first step runs; ignoring that error lets
        // the reopening go ahead.
        if (e.Number == ado::adErrObjectClosed) return kRespuestaIgnorar;
        gOpenFlag = false;
        if (e.Number == ado::E_FAIL_PROVIDER) return kSalir;
        return TratamientoErrores(e, rt::Variant(), QStringLiteral("AbrirRecordset"));
    };
    // Order matters: close, open, restore. Each is a separate step so that a repeat redoes just
    // the one that failed, and leaving one skips those after it.
    const auto pasos = {
        std::function<void()>([&] { gCnn.Close(); }),
        std::function<void()>([&] { abrirConexion(connString, gUsuario, gUserPassWord); }),
        std::function<void()>([&] {
            // What was in force before applies again to the new session.
            gCnn.setCommandTimeout(timeout);
            gCnn.setIsolationLevel(isolation);
            if (!defaultDb.isEmpty()) gCnn.setDefaultDatabase(defaultDb);
        }),
    };
    for (const auto& paso : pasos) {
        if (EjecutarPaso(paso, onError) == Paso::Salir) break;
    }
    // Taken from the real state, because an ignored error lets the loop finish without proving
    // that the connection is open.
    gOpenFlag = gCnn.State() == ado::adStateOpen;
}

// ---- local file ---------------------------------------------------------------------

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    constexpr int kIntentosPassword = 3;
    // Declared outside the loop so the password clause survives into the next pass. Each new
    // password replaces it rather than being added to it.
    QString clausula;
    int intentos = 0;

    auto pasoArchivo = [&]() -> bool {
        suite::DialogoArchivo& dlg = CmdDlg();
        dlg.TituloDialogo = QStringLiteral("Buscar Base de Datos");
        dlg.FiltroArchivos = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        dlg.MostrarAbrir();
        if (dlg.FueCancelado) return false;
        gDBName = dlg.ArchivoElegido;
        return true;
    };
    auto mostrarError = [&](const rt::RuntimeError& e) {
        gOpenFlag = false;
        ui::MsgBox(QString::number(e.Number) + QStringLiteral("  ") + sinSecretos(e.Description), ui::vbCritical + ui::vbOKOnly,
                   QString());
    };

    // Each pass builds the string afresh, so a newly chosen file or password takes effect. The
    // loop ends on success, on a cancelled box or on an error that has no retry.
    for (;;) {
        if (gDBName.trimmed().isEmpty() && !pasoArchivo()) return;
        QString cadena = ConnString.isEmpty()
                             ? QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") +
                                   ValorConexion(gDBName) + QStringLiteral(";") + CadenaID + QStringLiteral("=") +
                                   ValorConexion(gUsuario) + QStringLiteral(";") + CadenaPWD + QStringLiteral("=") +
                                   ValorConexion(gUserPassWord) + QStringLiteral(";") + gExtended
                             : ConnString;
        cadena += clausula;
        try {
            abrirConexion(cadena, QString(), QString());
            // Stored only after a successful open, with the password clause included.
            gConnString = cadena;
            gOpenFlag = true;
            return;
        } catch (const rt::RuntimeError& e) {
            // Without a provider error there is no SQLState to choose a retry by.
            if (gCnn.Errors().Count() == 0) return mostrarError(e);
            const QString estado = gCnn.Errors().Item(0).SQLState.trimmed();
            // These states ask for another file. Such retries are not counted; cancelling the file
            // dialog ends them.
            if (estado == QLatin1String("3024") || estado == QLatin1String("3051") || estado == QLatin1String("3044")) {
                if (!pasoArchivo()) {
                    gOpenFlag = false;
                    return;
                }
                continue;
            }
            if (estado == QLatin1String("3031")) {
                // Three retries follow the first refusal: intentos goes 0, 1, 2, 3, and the fourth
                // 3031 shows the error.
                if (intentos == kIntentosPassword) return mostrarError(e);
                ++intentos;
                // With gIgnoraPassWord set the operator is not asked and gUserPassWord is used;
                // otherwise an empty answer counts as cancelling.
                if (gIgnoraPassWord.toBool()) {
                    clausula = QStringLiteral("Jet OLEDB:Database Password=") + ValorConexion(gUserPassWord) + QStringLiteral(";");
                } else {
                    const QString pwd = ui::PasswordBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
                    if (pwd.isEmpty()) {
                        gOpenFlag = false;
                        return;
                    }
                    clausula = QStringLiteral(" Jet OLEDB:Database Password=") + ValorConexion(pwd) + QStringLiteral(";");
                }
                continue;
            }
            return mostrarError(e);
        }
    }
}
