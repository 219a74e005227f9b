#include "frame/startup.h"

#include "db/failing_step.h"

#include "db/db_dll.h"
#include "db/falla_base.h"
#include "db/session_user.h"
#include "db/sql_literals.h"
#include "frame/access_log.h"
#include "frame/config.h"
#include "frame/display.h"
#include "frame/helpers.h"
#include "frame/login.h"
#include "frame/session.h"
#include "frame/session_settings.h"
#include "frame/startup_command.h"
#include "frame/startup_lookup.h"
#include "frame/startup_suite.h"
#include "frame/startup_text.h"
#include "platform/ado/connection_string.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/operator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <exception>
#include <optional>

using frame::Recortar;

namespace {

std::optional<QStringList>& argumentos() {
    static std::optional<QStringList> a;
    return a;
}

// The data start-up connects with, kept for a reconnection from the login.
class Inicio {
public:
    Inicio(QString& cadena, long plataforma) : cadenaConexion_(cadena), plataforma_(plataforma) {}

    void Ejecutar(bool LeerIni, const QString& Comando);

private:
    // The start-up failure rule: the banner closes; an invalid argument is
    // passed over; any other failure is told to the operator and ends the
    // program. A fault of the database has been told already: what fails
    // after it is its consequence, and the program ends without another box.
    template <class F>
    void paso(F&& f) {
        try {
            f();
        } catch (const ui::ProgramEnded&) {
            throw;
        } catch (const rt::RuntimeError& e) {
            cerrarCartel();
            detenerSiHuboFalla();
            if (e.Number == rt::errInvalidCall) return;
            terminar(DescripcionConRuta(e));
        } catch (const std::exception& e) {
            cerrarCartel();
            detenerSiHuboFalla();
            terminar(QString::fromLocal8Bit(e.what()));
        }
        detenerSiHuboFalla();
    }
    // A fault of the database stopped start-up's action (falla_base.h) after
    // its one message: the start ends there, as a failed login does, and no
    // window opens on a session whose set-up did not run.
    void detenerSiHuboFalla() {
        if (!db::AccionDetenida()) return;
        cerrarCartel();
        ui::EndProgram(1);
    }
    void cerrarCartel() {
        if (cartelAbierto_) gDisplay().CartelCerrar();
        cartelAbierto_ = false;
    }
    [[noreturn]] void terminar(QString motivo);
    void leerComando(const QString& linea);
    void conectar();
    void prepararSesion();

    QString& cadenaConexion_;
    long plataforma_;
    bool cartelAbierto_ = false;
    QString servidor_, dbName_, usuario_, password_;
};

void Inicio::terminar(QString motivo) {
    for (const QString& secreto : {gPasswordUsuario, gDB().gUserPassWord, password_, gInstalacion().passwordEstadisticas})
        motivo = ado::scrubSecret(motivo, secreto);
    ui::MsgBox(QStringLiteral("No se pudo iniciar el sistema.\r\n") + motivo, ui::vbCritical | ui::vbOKOnly,
               QStringLiteral("Atencion!"));
    ui::EndProgram(1);
}

void Inicio::leerComando(const QString& linea) {
    const frame::ItemsComando items = frame::LeerItemsComando(linea);
    Sesion& s = gSesion();
    s.gParametroAdicional = items.ParametroAdicional.valor;
    s.gMenu = items.Menu.valor;
    servidor_ = items.Server.valor;
    dbName_ = items.DbName.valor;
    usuario_ = items.Usuario.valor;
    gUsuarioActual = (items.UsuarioLogeado.presente && !Recortar(items.UsuarioLogeado.valor).isEmpty())
                         ? items.UsuarioLogeado.valor
                         : Recortar(usuario_);
    if (items.Password.presente) gPasswordUsuario = items.Password.valor;
    password_ = items.Password.valor;
    s.gCaja = items.Caja.presente ? items.Caja.valor : QStringLiteral("1");
    if (items.algunoInvalido()) cerrarCartel();
}

// Steps 11 and 12: the main connection, then the statistics connection.
void Inicio::conectar() {
    DB_Dll& db = gDB();
    db.gDBName = dbName_;
    db.gUsuario = gInstalacion().usuarioBase;
    db.gUserPassWord = gInstalacion().passwordBase;
    db.gServidor = frame::NombreServidor(servidor_);
    const bool pide = Recortar(servidor_).isEmpty() || Recortar(usuario_).isEmpty();
    db.OpenServerADODB(pide, plataforma_, cadenaConexion_, true, true);
    if (!db.gOpenFlag) ui::EndProgram(1);  // the database object has told the operator

    ConectaEstadisticas();
    db::PasarPorAlto([&] {
        db.gCnn.setCommandTimeout(gSesion().gTimeOut);
        db.gCnn.setIsolationLevel(ado::adXactReadUncommitted);
    });
}

// Step 13: report connection text, lookup service, session settings.
void Inicio::prepararSesion() {
    DB_Dll& db = gDB();
    if (db.gDBName.isEmpty()) return;
    const QString carpeta = rt::ProgramFolder();
    gSesion().gConexionReportes = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario +
                                  QStringLiteral("; PWD=") + db.gUserPassWord;
    gImpresorReportes().setCarpetaAplicacion(carpeta);
    paso([&] { db.gCnn.setDefaultDatabase(db.gDBName); });
    if (frame::ProveedorServicioConsultas proveedor = frame::ServicioConsultasInstalado()) {
        paso([&] {
            frame::ServicioConsultasInicio& consultas = proveedor();
            consultas.setConnString(db.gConnString);
            consultas.setUsarMascarasConsultas(true);
            consultas.setRutaMascaraConsultas(carpeta + QStringLiteral("consultas.vqx"));
            const QString ruta = rt::ResolvePathNoCase(consultas.rutaMascaraConsultas());
            const QFileInfo info(ruta);
            if (!info.exists() || info.isHidden()) consultas.GenerarMascarasConsultas();
        });
    }
    paso([&] { CargaVariablesGlobales(carpeta); });
}

void Inicio::Ejecutar(bool LeerIni, const QString& Comando) {
    Sesion& s = gSesion();
    // Start-up is an action of its own: a fault told before it does not stop it.
    db::TerminarAccion();
    // 2. Banner.
    paso([&] {
        gDisplay().CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
        cartelAbierto_ = true;
        bool cancelado = false;
        gDisplay().CartelMostrar(cancelado, rt::Variant(QStringLiteral("Iniciando Aplicacion")),
                                 rt::Variant(rt::ProgramName()), rt::Variant(QStringLiteral("Espere por favor")));
    });
    // 3. Program folder and help file: ArchivoAyuda(). 4. Starting colours.
    s.gColorLetra = 0;
    s.gColorFondo = 16777215;
    // 5. The command line.
    QString linea = Comando.isEmpty() ? ArgumentosPrograma() : Comando;
    // 6. The INI step.
    if (LeerIni && Recortar(linea).isEmpty()) {
        paso([&] { linea = LineaComandoDesdeIni(); });
    }
    // 7. Workstation key and toolbar style.
    paso([&] {
        s.gClaveEquipo = frame::ClaveEquipoSesion(frame::NombrePC(), frame::UsuarioWindows());
        s.gFlatToolbars = rt::Val(frame::LeerValorIni(kArchivoIni, s.gClaveEquipo, QStringLiteral("FlatToolbars"), QStringLiteral("1")));
    });
    // 8. Already connected: straight to the session set-up.
    if (!gDB().gOpenFlag) {
        // 9. The items of the command line.
        paso([&] { leerComando(linea); });
        // 10. Oracle form.
        if (!Recortar(servidor_).isEmpty() && servidor_.startsWith(QLatin1Char('#'))) {
            servidor_.remove(0, 1);
            if (cadenaConexion_.isEmpty())
                cadenaConexion_ = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + db::ValorConexion(dbName_) +
                                  QStringLiteral(";User Id=") + db::ValorConexion(usuario_) + QStringLiteral(";Password=") +
                                  db::ValorConexion(password_) + QStringLiteral(";");
        }
        // 11, 12. Connections.
        paso([&] { conectar(); });
    }
    // 13. Session set-up.
    prepararSesion();
    // 14. The login; a change of database reconnects and sets the session up again.
    bool dialogo = false;
    paso([&] {
        dialogo = CicloLogin([&](const QString& base, const QString& servidor) {
            dbName_ = base;
            servidor_ = servidor;
            conectar();
            prepararSesion();
        });
    });
    // The session belongs to the user who passed the login: rights and
    // user-dependent settings are computed for that user.
    if (dialogo) {
        db::PasarPorAlto([] { gDB().RecalcularAdmin(); });
        if (!gDB().gDBName.isEmpty()) db::PasarPorAlto([] { CargaVariablesUsuario(); });
        detenerSiHuboFalla();
    }
    // 15. Access log. 16. Banner closed.
    db::PasarPorAlto([] { RegistraControlAcceso(QString()); });
    detenerSiHuboFalla();
    cerrarCartel();
}

}  // namespace

InstalacionInicio& gInstalacion() {
    static InstalacionInicio i;
    return i;
}

QString ArgumentosPrograma() {
    if (argumentos()) return argumentos()->join(QLatin1Char(' '));
    if (!QCoreApplication::instance()) return QString();
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void setArgumentosPrograma(const QStringList& a) { argumentos() = a; }

QString ArchivoAyuda() { return rt::ProgramFolder() + QStringLiteral("htmlhelp/rerarerirud.chm"); }

QString LineaComandoDesdeIni() {
    const QString seccion = frame::SeccionBaseDeDatos(frame::NombrePC(), frame::UsuarioWindows());
    const QString servidor = frame::LeerValorIni(kArchivoIni, seccion, QStringLiteral("Servidor"), QString());
    const QString base = frame::LeerValorIni(kArchivoIni, seccion, QStringLiteral("DbName"), QString());
    const QString usuario = frame::DescifrarClave(frame::LeerValorIni(
        kArchivoIni, seccion, QStringLiteral("Usuario"), frame::CifrarClave(gInstalacion().usuarioIniPorDefecto)));
    const QString password = frame::DescifrarClave(frame::LeerValorIni(
        kArchivoIni, seccion, QStringLiteral("UserPassWord"), frame::CifrarClave(gInstalacion().passwordIniPorDefecto)));
    return frame::LineaComandoIni(servidor, base, usuario, password);
}

void InicioSistema(bool LeerIni, const QString& Comando, QString& CadenaConexion, long Plataforma) {
    Inicio inicio(CadenaConexion, Plataforma);
    inicio.Ejecutar(LeerIni, Comando);
}

void ConectaEstadisticas() {
    Sesion& s = gSesion();
    s.gTimeOut = 90;
    DB_Dll& est = gDBEstadisticas();
    db::PasarPorAlto([&] {
        if (est.gOpenFlag) est.gCnn.Close();
    });
    db::PasarPorAlto([&] {
        est.gProveedor = gDB().pSQLOLEDB();
        est.gServidor = gDB().gServidor;
        est.gDBName = QStringLiteral("QS_ESTADISTICAS");
        est.gUsuario = gInstalacion().usuarioEstadisticas;
        est.gUserPassWord = gInstalacion().passwordEstadisticas;
    });
    db::PasarPorAlto([&] { est.OpenServerADODB(false, 3, QString(), true, false); });
    db::PasarPorAlto([&] {
        if (est.gOpenFlag) est.gCnn.setDefaultDatabase(QStringLiteral("QS_ESTADISTICAS"));
    });
    db::PasarPorAlto([&] { s.gTimeOut = rt::CInt(rt::RoundHalfEven(rt::Val(CfgQS(QStringLiteral("TimeOut"))))); });
    if (s.gTimeOut == 0) {
        db::PasarPorAlto([&] {
            GrabaCfgQS(QStringLiteral("TimeOut"), rt::Variant(int(s.gTimeOut)), QString(), false,
                       QStringLiteral("BaseDeDatos"), true);
        });
        s.gTimeOut = 90;
    }
}
