// The program's own options, read before any window or display is needed:
// help, version and the password cipher run on a plain terminal; the window
// needs a graphical session, and without one the program says so in one
// line instead of failing inside the toolkit.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QCoreApplication;

enum class Accion { Ventana, Ayuda, Version, Cifrar, Desconocida };

// What the arguments (without the program name) ask for, by the first of
// them that decides it. An argument starting with "--" that is neither the
// program's own option nor one of the toolkit's is an unknown option; any
// other argument belongs to the window's start-up.
Accion LeerAccion(const QStringList& argumentos);

QString TextoAyuda();
// What the program writes on standard error for an unknown option: the
// option named, then the usage text.
QString TextoOpcionDesconocida(const QStringList& argumentos);
QString TextoVersion();

// Whether a window can be shown: a platform named by "-platform" or by
// QT_QPA_PLATFORM, else a display named by DISPLAY or WAYLAND_DISPLAY.
bool HaySesionGrafica(const QStringList& argumentos, const QProcessEnvironment& entorno);

// The one line the program writes to standard error when it cannot reach a
// graphical session (the display's name when one was named).
QString MensajeSinSesionGrafica(const QString& pantalla);

// Makes a fatal failure of the toolkit to open the display (a display named
// but not reachable) end the program with that one line and exit code 2,
// instead of an abort. Holds until TerminarVigilanciaPantalla.
void VigilarAperturaPantalla(const QString& pantalla);
void TerminarVigilanciaPantalla();

// Loads the toolkit's own Spanish texts (standard buttons and dialogs).
// False when they are not installed.
bool CargarTraducciones(QCoreApplication& app);
