#include "app/arranque.h"

#include "app/impresion.h"
#include "db/access_dialog.h"
#include "frame/demo_setup.h"
#include "frame/frm_acceso.h"
#include "frame/helpers.h"
#include "frame/instalacion.h"
#include "frame/startup.h"
#include "frame/startup_lookup.h"
#include "frame/startup_suite.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "platform/suite/cifrado.h"
#include "platform/ui/operator.h"
#include "scanner/frm_listado_archivos.h"

#include <QFileInfo>
#include <QTextStream>
#include <exception>

int Cifrar() {
    QTextStream entrada(stdin);
    const QString clave = entrada.readLine();
    // The key of the program folder the program itself uses; the operator is
    // told which file that is, and when it was made just now.
    const QString carpeta = rt::ProgramFolder();
    const QString existente = rt::FindFileNoCase(carpeta, QString::fromLatin1(suite::kArchivoClave));
    QTextStream error(stderr);
    try {
        const QString cifrada = frame::CifrarClave(clave);
        const QString archivo = existente.isEmpty() ? carpeta + QString::fromLatin1(suite::kArchivoClave) : existente;
        if (existente.isEmpty())
            error << QStringLiteral("planta: clave de la instalación creada ahora: ") << archivo
                  << QStringLiteral(" (la carpeta del programa se elige con PLANTA_HOME)") << Qt::endl;
        else
            error << QStringLiteral("planta: clave de la instalación: ") << archivo << Qt::endl;
        QTextStream(stdout) << cifrada << Qt::endl;
        return 0;
    } catch (const rt::RuntimeError& e) {
        error << e.Description << Qt::endl;
        return 1;
    }
}

namespace {

bool PrepararDemo() {
    QString motivo;
    try {
        frame::PrepararDemo(rt::ProgramFolder());
        return true;
    } catch (const rt::RuntimeError& e) {
        motivo = DescripcionConRuta(e);
    } catch (const std::exception& e) {
        motivo = QString::fromLocal8Bit(e.what());
    }
    ui::MsgBox(QStringLiteral("No se pudo preparar la demostración: ") + motivo, ui::vbCritical);
    return false;
}

}  // namespace

std::unique_ptr<frmListadoArchivos> Arrancar(QStringList argumentos, const QString& carpetaEjecutable) {
    const bool demo = argumentos.removeAll(QStringLiteral("--demo")) > 0;
    setArgumentosPrograma(argumentos);

    // What the lower layers ask of the higher ones.
    static frmAcceso* dialogoAcceso = new frmAcceso;  // kept until the program ends
    db::setDialogoAcceso(dialogoAcceso);
    frame::InstalarServicioConsultas(&lookup::ProveedorInicio);
    InstalarImpresionComprobantes();

    const QString avisoInstalacion = frame::CargarInstalacion(carpetaEjecutable);
    if (!avisoInstalacion.isEmpty()) ui::MsgBox(avisoInstalacion, ui::vbExclamation);

    if (demo && !PrepararDemo()) return nullptr;

    if (argumentos.isEmpty() && QFileInfo::exists(rt::ResolvePathNoCase(rt::ProgramFolder() + kArchivoIni))) {
        try {
            setArgumentosPrograma({LineaComandoDesdeIni()});
        } catch (const rt::RuntimeError&) {
            // An unreadable INI file: start-up asks for the connection.
        }
    }

    auto ventana = std::make_unique<frmListadoArchivos>();
    ventana->Form_Load();
    return ventana;
}
