// The program's entry.
//
//   planta [--demo] [start-up arguments]
//   planta --cifrar < clave      prints the enciphered form of the password
//                                read from standard input, for the settings
//                                files (installation key of the program folder)
//
// --demo first builds (or refreshes) the demo installation in the program
// folder (PLANTA_HOME when set) and starts on it.
#include "app/arranque.h"
#include "scanner/frm_listado_archivos.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--cifrar")) {
            QCoreApplication consola(argc, argv);
            return Cifrar();
        }
    }
    QApplication app(argc, argv);
    std::unique_ptr<frmListadoArchivos> ventana = Arrancar(app.arguments().mid(1), QCoreApplication::applicationDirPath());
    if (!ventana) return 1;
    ventana->show();
    return app.exec();
}
