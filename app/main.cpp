// The program's entry: the application object, the wiring of the services a
// lower layer asks of a higher one, and the scanner window, whose load
// handler starts the session.
//
//   planta [--demo] [start-up arguments]
//   planta --cifrar < clave      prints the enciphered form of the password
//                                read from standard input, for the settings
//                                files (installation key of the program folder)
//
// --demo first builds (or refreshes) the demo installation in the program
// folder (PLANTA_HOME when set) and starts on it. The window's start-up does
// not read the INI file itself; when no start-up arguments are given and the
// program folder holds the INI file, the connection its workstation section
// names is handed to start-up as the command line.
#include "db/access_dialog.h"
#include "frame/demo_setup.h"
#include "frame/frm_acceso.h"
#include "frame/instalacion.h"
#include "frame/startup.h"
#include "frame/startup_suite.h"
#include "frame/startup_lookup.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "platform/ui/operator.h"
#include "scanner/frm_listado_archivos.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <exception>

namespace {

// The password comes on standard input, so it never shows in a process list.
int Cifrar() {
    QTextStream entrada(stdin);
    const QString clave = entrada.readLine();
    try {
        QTextStream(stdout) << frame::CifrarClave(clave) << Qt::endl;
        return 0;
    } catch (const rt::RuntimeError& e) {
        QTextStream(stderr) << e.Description << Qt::endl;
        return 1;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--cifrar")) {
            QCoreApplication consola(argc, argv);
            return Cifrar();
        }
    }
    QApplication app(argc, argv);

    QStringList argumentos = app.arguments().mid(1);
    const bool demo = argumentos.removeAll(QStringLiteral("--demo")) > 0;
    setArgumentosPrograma(argumentos);

    // What the lower layers ask of the higher ones.
    frmAcceso dialogoAcceso;
    db::setDialogoAcceso(&dialogoAcceso);
    frame::InstalarServicioConsultas(&lookup::ProveedorInicio);

    const QString avisoInstalacion = frame::CargarInstalacion(QCoreApplication::applicationDirPath());
    if (!avisoInstalacion.isEmpty()) ui::MsgBox(avisoInstalacion, ui::vbExclamation);

    if (demo) {
        try {
            frame::PrepararDemo(rt::ProgramFolder());
        } catch (const rt::RuntimeError& e) {
            ui::MsgBox(QStringLiteral("No se pudo preparar la demostración: ") + e.Description, ui::vbCritical);
            return 1;
        } catch (const std::exception& e) {
            ui::MsgBox(QStringLiteral("No se pudo preparar la demostración: ") + QString::fromLocal8Bit(e.what()),
                       ui::vbCritical);
            return 1;
        }
    }

    if (argumentos.isEmpty() && QFileInfo::exists(rt::ResolvePathNoCase(rt::ProgramFolder() + kArchivoIni))) {
        try {
            setArgumentosPrograma({LineaComandoDesdeIni()});
        } catch (const rt::RuntimeError&) {
            // An unreadable INI file: start-up asks for the connection.
        }
    }

    frmListadoArchivos ventana;
    ventana.Form_Load();
    ventana.show();
    return app.exec();
}
