// The bare baseline of the start-up benchmark: a Qt program that shows one
// empty window of the given client size and title and runs its event loop.
//   startup_vacio <width> <height> <title> [dialog|window]
#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    const bool dialogo = argc < 5 || QByteArray(argv[4]) != "window";
    std::unique_ptr<QWidget> ventana = dialogo ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    ventana->setWindowTitle(QString::fromLocal8Bit(argv[3]));
    ventana->resize(QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt());
    ventana->show();
    return app.exec();
}
