#include "frame/login.h"

#include "db/access_dialog.h"
#include "db/db_dll.h"
#include "db/session_user.h"
#include "frame/audit.h"
#include "frame/startup_suite.h"
#include "frame/startup_text.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"

using frame::IgualSinMayusculas;

bool ValidaUsuario(const QString& Usuario, const QString& Password) {
    const QString sistema = IgualSinMayusculas(rt::ProgramName(), QStringLiteral("MOLTIX"))
                                ? QStringLiteral("SISTEMA = 'MOLTIX'")
                                : QStringLiteral("(SISTEMA = 'kd714mz' OR SISTEMA = 'ZORV')");
    QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") +
                  frame::LiteralTexto(frame::Recortar(Usuario)) + QStringLiteral(" AND ") + sistema;
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs, &gDB().gCnn, 0, 1, -1, true);
    bool valido = false;
    if (!rs.EOF()) {
        gUsuarioActual = Usuario;
        const QString guardada = frame::DescifrarClave(frame::ValorSinNulo(rs[QStringLiteral("Password")].Value()));
        valido = IgualSinMayusculas(guardada, Password);
    }
    rs.Close();
    return valido;
}

bool CicloLogin(const std::function<void(const QString& dbName, const QString& servidor)>& reconectar) {
    if (ValidaUsuario(gUsuarioActual, gPasswordUsuario)) return false;
    ui::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atencion!"));
    for (int intento = 1; intento <= 3; ++intento) {
        db::DialogoAcceso* dlg = db::dialogoAcceso();
        if (!dlg) ui::EndProgram(0);
        DB_Dll& base = gDB();
        dlg->Cargar({base.gDBName, base.gServidor, gUsuarioActual, gPasswordUsuario, 0});
        dlg->MostrarModal();
        if (!dlg->Aceptar()) ui::EndProgram(0);
        const db::CamposAcceso campos = dlg->Campos();
        // Another database or server: connect to it first, so the user is
        // checked where the session will run.
        if (!IgualSinMayusculas(campos.TxtDbName, base.gDBName) || !IgualSinMayusculas(campos.TxtServidor, base.gServidor)) {
            base.gDBName = campos.TxtDbName;
            base.gServidor = campos.TxtServidor;
            reconectar(campos.TxtDbName, campos.TxtServidor);
        }
        if (ValidaUsuario(gUsuarioActual, gPasswordUsuario)) return true;
        ui::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), ui::vbInformation | ui::vbOKOnly, QStringLiteral("Atencion"));
        GrabaAccionCpte(QString(), QString(), QStringLiteral("0"), true, false, false,
                        QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    }
    ui::MsgBox(QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Atencion!"));
    ui::EndProgram(0);
}
