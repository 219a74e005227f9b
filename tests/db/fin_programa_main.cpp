// A program that ends holding its databases as the real one does: gDB and
// gDBConsulta open on the folder of the embedded engine given (each of them
// writes one row to the table "fin" of PLANTA), and then one of the ways a
// program ends:
//
//   fin_programa <carpeta> volver       main returns with the connections open
//   fin_programa <carpeta> exit         std::exit with the connections open
//
// Ends with 0 when it got that far; 2 for a bad command line, 3 when a
// database could not be opened or written (the cause on standard error).
#include "db/db_dll.h"

#include <QApplication>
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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString forma = args.value(2);
    const QStringList formas{QStringLiteral("volver"), QStringLiteral("exit")};
    if (args.size() != 3 || !formas.contains(forma)) {
        std::fprintf(stderr, "uso: fin_programa <carpeta> volver|exit\n");
        return 2;
    }
    if (!abrirYEscribir(gDB(), args[1], 1) || !abrirYEscribir(gDBConsulta(), args[1], 2)) return 3;

    if (forma == QLatin1String("exit")) std::exit(0);
    return 0;
}
