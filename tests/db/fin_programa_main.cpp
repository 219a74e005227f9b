// A program that ends holding its databases as the real one does: gDB and
// gDBConsulta open on the folder of the embedded engine given (each of them
// writes one row to the table "fin" of PLANTA), what it does as it ends set
// as the program's entry sets it, and then one of the ways a program ends:
//
//   fin_programa <carpeta> volver       main returns with the connections open
//   fin_programa <carpeta> exit         std::exit with the connections open
//   fin_programa <carpeta> EndProgram   the Qt operator ends it from inside the
//                                       event loop (the "&Salir" button)
//   fin_programa <carpeta> fin          its event loop over, main runs the
//                                       program's ending and returns
//
// Ends with 0 when it got that far; 2 for a bad command line, 3 when a
// database could not be opened or written (the cause on standard error), 5
// when the last two ways left a connection open for the end of the process.
#include "db/db_dll.h"
#include "platform/ui/operator.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

bool abrirYEscribir(DB_Dll& db, const QString& carpeta, int valor) {
    db.gServidor = QStringLiteral("sqlite:") + carpeta;
    db.gDBName = QStringLiteral("PLANTA");
    db.gUsuario = QStringLiteral("sa");
    db.OpenServerADODB(false, 3, QString(), false, false);
    if (db.gCnn.State() == ado::adStateOpen && db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO fin (n) VALUES (%1)").arg(valor)))
        return true;
    const QString causa = db.gCnn.Errors().Count() > 0 ? db.gCnn.Errors().Item(0).Description : QStringLiteral("sin abrir");
    std::fprintf(stderr, "%s\n", causa.toLocal8Bit().constData());
    return false;
}

// Run as the process ends, before the objects of static lifetime made
// earlier (the connections among them) are destroyed.
void exigirCerradas() {
    if (gDB().gCnn.State() == ado::adStateOpen || gDBConsulta().gCnn.State() == ado::adStateOpen) {
        std::fputs("una conexión seguía abierta al terminar el proceso\n", stderr);
        std::_Exit(5);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString forma = args.value(2);
    const QStringList formas{QStringLiteral("volver"), QStringLiteral("exit"), QStringLiteral("EndProgram"), QStringLiteral("fin")};
    if (args.size() != 3 || !formas.contains(forma)) {
        std::fprintf(stderr, "uso: fin_programa <carpeta> volver|exit|EndProgram|fin\n");
        return 2;
    }
    ui::setAtProgramEnd(&ado::Connection::closeAll);
    if (!abrirYEscribir(gDB(), args[1], 1) || !abrirYEscribir(gDBConsulta(), args[1], 2)) return 3;

    if (forma == QLatin1String("volver")) return 0;
    if (forma == QLatin1String("exit")) std::exit(0);
    std::atexit(exigirCerradas);
    QTimer::singleShot(0, &app, [&] {
        if (forma == QLatin1String("EndProgram")) ui::EndProgram(0);
        app.quit();
    });
    app.exec();
    if (forma == QLatin1String("EndProgram")) return 4;  // EndProgram does not return
    ui::runAtProgramEnd();
    return 0;
}
