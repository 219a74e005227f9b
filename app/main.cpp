// The program's entry.
//
//   planta [--demo] [start-up arguments]
//   planta --cifrar < clave      prints the enciphered form of the password
//                                read from standard input, for the settings
//                                files (installation key of the program folder)
//   planta --help | --version
//
// Any other argument starting with "--" that is not the toolkit's own is
// refused with the usage text on standard error and exit code 2.
//
// --demo first builds (or refreshes) the demo installation in the program
// folder (PLANTA_HOME when set) and starts on it. Help, version and the
// cipher need no display; the window does, and without one the program says
// so in one line and exits with code 2.
#include "app/arranque.h"
#include "app/marco_grupo.h"
#include "app/opciones.h"
#include "platform/ado/ado.h"
#include "platform/ui/operator.h"
#include "scanner/frm_listado_archivos.h"

#include <QApplication>
#include <cstdio>

namespace {

void escribir(std::FILE* salida, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), salida);
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i) argumentos << QString::fromLocal8Bit(argv[i]);
    switch (LeerAccion(argumentos)) {
    case Accion::Ayuda:
        escribir(stdout, TextoAyuda());
        return 0;
    case Accion::Version:
        escribir(stdout, TextoVersion());
        return 0;
    case Accion::Cifrar: {
        QCoreApplication consola(argc, argv);
        return Cifrar();
    }
    case Accion::Desconocida:
        escribir(stderr, TextoOpcionDesconocida(argumentos));
        return 2;
    case Accion::Ventana:
        break;
    }

    const QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (!HaySesionGrafica(argumentos, entorno)) {
        escribir(stderr, MensajeSinSesionGrafica(QString()) + QLatin1Char('\n'));
        return 2;
    }
    VigilarAperturaPantalla(entorno.value(QStringLiteral("DISPLAY"), entorno.value(QStringLiteral("WAYLAND_DISPLAY"))));
    QApplication app(argc, argv);
    TerminarVigilanciaPantalla();
    CargarTraducciones(app);
    PonerIconoTrasPrimeraVentana(QCoreApplication::applicationDirPath() + QStringLiteral("/planta.png"));

    // The databases are closed before the program ends, whichever way it
    // ends (here, or ended by start-up or by a window): left to the end of
    // the process, their closing would reach what is already destroyed.
    ui::setAtProgramEnd(&ado::Connection::closeAll);
    std::unique_ptr<frmListadoArchivos> ventana = Arrancar(app.arguments().mid(1), QCoreApplication::applicationDirPath());
    int codigo = 1;
    if (ventana) {
        LeerMarcoDeGrupo(*ventana);
        ventana->show();
        codigo = app.exec();
        ventana.reset();
    }
    ui::runAtProgramEnd();
    return codigo;
}
