#include "frame/launcher.h"

#include "db/db_dll.h"
#include "db/failing_step.h"
#include "db/session_user.h"
#include "frame/error_dialog.h"
#include "frame/session.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"

#include <QProcess>

namespace {

class EjecutorQt : public EjecutorProcesos {
public:
    std::int64_t Iniciar(const QString& programa, const QString& lineaComando) override {
        qint64 pid = 0;
        if (!QProcess::startDetached(programa, {lineaComando}, QString(), &pid) || pid == 0)
            throw rt::RuntimeError(rt::errFileNotFound, QStringLiteral("File not found: ") + programa);
        return pid;
    }
};

EjecutorQt g_qt;
EjecutorProcesos* g_ejecutor = nullptr;

const QString kPrefijo = QStringLiteral("SHELL:");

}  // namespace

EjecutorProcesos& ejecutorProcesos() { return g_ejecutor ? *g_ejecutor : g_qt; }
void instalarEjecutorProcesos(EjecutorProcesos* ejecutor) { g_ejecutor = ejecutor; }

QString LineaComandoHijo(const QString& ParametroAdicional) {
    const DB_Dll& base = gDB();
    return QStringLiteral(" ; @server=") + base.gServidor + QStringLiteral("; @dbname=") + base.gDBName +
           QStringLiteral("; @usuario=") + gUsuarioActual + QStringLiteral("; @Password=") + gPasswordUsuario +
           QStringLiteral("; @ParametroAdicional=") + ParametroAdicional +
           QStringLiteral("; zorv@ ; @UsuarioLogeado = ") + gUsuarioActual + QStringLiteral("; @Caja=") +
           gSesion().gCaja + QStringLiteral(";");
}

void MenuExes(const QString& Programa, db::Ref<QString> ParametroAdicional, db::Ref<std::int32_t> Resultado) {
    const int blanco = ParametroAdicional->indexOf(QLatin1Char(' '));
    if (blanco >= 0) ParametroAdicional = ParametroAdicional->mid(blanco + 1);

    // The started program splits its command line at ";": a value holding one
    // would hand it items that nobody wrote.
    const DB_Dll& base = gDB();
    bool conSeparador = false;
    const std::initializer_list<const QString*> valores{&base.gServidor,   &base.gDBName,         &gUsuarioActual,
                                                        &gPasswordUsuario, &*ParametroAdicional, &gSesion().gCaja};
    for (const QString* v : valores)
        conSeparador = conSeparador || v->contains(QLatin1Char(';'));
    if (conSeparador) {
        Resultado = 0;
        ui::MsgBox(QStringLiteral("No se puede abrir el programa: el servidor, la base, el usuario, la contraseña, "
                                  "la caja o el parámetro adicional contiene el carácter \";\"."),
                   ui::vbCritical + ui::vbOKOnly, QStringLiteral("Atención"));
        return;
    }

    const QString linea = LineaComandoHijo(*ParametroAdicional);
    QString nombre = Programa;
    if (nombre.startsWith(kPrefijo, Qt::CaseInsensitive)) nombre = nombre.mid(kPrefijo.size());
    const bool esRuta = nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1Char('/'));
    const QString programa = rt::NormalizePath(esRuta ? nombre : rt::ProgramFolder() + nombre);

    const db::Paso paso = db::EjecutarPaso(
        [&] {
            Resultado = 0;
            Resultado = std::int32_t(ejecutorProcesos().Iniciar(programa, linea));
        },
        [](const rt::RuntimeError& e) { return MostrarErrorOperador(e, std::nullopt, QStringLiteral("MenuExes")); });
    if (paso == db::Paso::Salir) return;

    if (*Resultado == 0)
        ui::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                   ui::vbCritical + ui::vbOKOnly, QStringLiteral("Atención"));
}
