// How the program starts, apart from the application object and its event
// loop: the wiring of the services a lower layer asks of a higher one, the
// installation settings, the demo installation and the scanner window,
// whose load handler starts the session.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QObject;
class frmListadoArchivos;

// Prints the enciphered form of the password read from standard input (the
// password never shows in a process list). Returns the exit code.
int Cifrar();

// Gives the application the icon in the picture file `archivo` once the first
// window other than the progress banner has been painted: reading the
// picture is kept off the way to the window the operator waits for. Nothing
// happens when the file is missing or cannot be read. Returns the watcher,
// which deletes itself once it has set the icon or found no picture.
QObject* PonerIconoTrasPrimeraVentana(const QString& archivo);

// Builds and loads the scanner window for the program's arguments (without
// the program name). "--demo" first builds (or refreshes) the demo
// installation in the program folder. When no start-up arguments are left
// and the program folder holds the INI file, the connection its workstation
// section names is handed to start-up as the command line. Start-up (banner,
// connection, login, access log) runs before the window is built, then the
// window's load handler does the rest. Returns nothing when the demo cannot
// be prepared (the operator has been told); start-up itself ends the program
// when it cannot go on.
std::unique_ptr<frmListadoArchivos> Arrancar(QStringList argumentos, const QString& carpetaEjecutable);
