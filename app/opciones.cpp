#include "app/opciones.h"

#include "platform/runtime/files.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#ifndef PLANTA_VERSION
#define PLANTA_VERSION "0"
#endif

namespace {

// The toolkit's own options, which it also takes written with "--".
bool OpcionDelToolkit(const QString& a) {
    static const char* const opciones[] = {
        "--platform", "--platformpluginpath", "--platformtheme", "--plugin", "--qwindowgeometry", "--qwindowicon",
        "--qwindowtitle", "--geometry", "--title", "--icon", "--display", "--name", "--reverse", "--session",
        "--nograb", "--dograb", "--style", "--stylesheet", "--widgetcount", "--testability"};
    for (const char* o : opciones)
        if (a == QLatin1String(o)) return true;
    return a.startsWith(QLatin1String("--qmljsdebugger=")) || a.startsWith(QLatin1String("--style=")) ||
           a.startsWith(QLatin1String("--stylesheet="));
}

bool OpcionDesconocida(const QString& a) {
    return a.startsWith(QLatin1String("--")) && a != QLatin1String("--demo") && !OpcionDelToolkit(a);
}

}  // namespace

Accion LeerAccion(const QStringList& argumentos) {
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return Accion::Ayuda;
        if (a == QLatin1String("--version")) return Accion::Version;
        if (a == QLatin1String("--cifrar")) return Accion::Cifrar;
        if (OpcionDesconocida(a)) return Accion::Desconocida;
    }
    return Accion::Ventana;
}

QString TextoOpcionDesconocida(const QStringList& argumentos) {
    QString opcion;
    for (const QString& a : argumentos)
        if (OpcionDesconocida(a)) {
            opcion = a;
            break;
        }
    return QStringLiteral("planta: opción desconocida: %1\n\n").arg(opcion) + TextoAyuda();
}

QString TextoAyuda() {
    return QStringLiteral(
               "Uso: planta [--demo] [argumentos de inicio]\n"
               "     planta --cifrar < clave\n"
               "     planta --help | --version\n"
               "\n"
               "Lee los archivos de los escáneres y muestra los registros de tropa de cada código.\n"
               "\n"
               "  --demo      prepara (o actualiza) la instalación de demostración en la carpeta\n"
               "              del programa y arranca sobre ella\n"
               "  --cifrar    lee una contraseña de la entrada estándar e imprime su forma cifrada\n"
               "              con la clave de la instalación (planta.key de la carpeta del programa)\n"
               "  --help      muestra esta ayuda\n"
               "  --version   muestra la versión\n"
               "\n"
               "Argumentos de inicio: \"@server=...; @dbname=...; @usuario=...; @Password=...;\"\n"
               "Carpeta del programa: la que nombra PLANTA_HOME, si no la del ejecutable\n"
               "(ahora %1).\n"
               "La ventana necesita una sesión gráfica (DISPLAY o WAYLAND_DISPLAY).\n")
        .arg(rt::ProgramFolder());
}

QString TextoVersion() { return QStringLiteral("planta " PLANTA_VERSION "\n"); }

bool HaySesionGrafica(const QStringList& argumentos, const QProcessEnvironment& entorno) {
    if (argumentos.contains(QLatin1String("-platform")) || argumentos.contains(QLatin1String("--platform"))) return true;
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!entorno.value(QString::fromLatin1(variable)).trimmed().isEmpty()) return true;
    return false;
}

QString MensajeSinSesionGrafica(const QString& pantalla) {
    if (pantalla.isEmpty())
        return QStringLiteral("planta: no hay una sesión gráfica (DISPLAY y WAYLAND_DISPLAY vacías); "
                              "la ventana necesita una pantalla (vea planta --help)");
    return QStringLiteral("planta: no se pudo abrir la pantalla %1; la ventana necesita una sesión gráfica "
                          "(vea planta --help)")
        .arg(pantalla);
}

namespace {

QString gPantalla;
QtMessageHandler gAnterior = nullptr;

void vigilante(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", MensajeSinSesionGrafica(gPantalla).toLocal8Bit().constData());
        std::_Exit(2);
    }
    // The toolkit's own lines about the display it could not open are left out.
    if (contexto.category && QByteArray(contexto.category).startsWith("qt.qpa")) return;
    if (gAnterior) gAnterior(tipo, contexto, texto);
}

}  // namespace

void VigilarAperturaPantalla(const QString& pantalla) {
    gPantalla = pantalla;
    gAnterior = qInstallMessageHandler(vigilante);
}

void TerminarVigilanciaPantalla() { qInstallMessageHandler(gAnterior); }

bool CargarTraducciones(QCoreApplication& app) {
    auto* traductor = new QTranslator(&app);
    if (!traductor->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}
