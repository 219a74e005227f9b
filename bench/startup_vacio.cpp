// The bare baselines of the start-up benchmark: a Qt program that shows one
// window of the given client size and title and runs its event loop.
//   startup_vacio <width> <height> <title> [dialog|window] [texto]
// Without "texto" the window is empty. With it, the window holds the same
// kind of widgets with text as the program's window: a label, a line edit
// and a push button, and in a main window ("window") also a tree view with
// its header, so that the font configuration, the fonts and the text drawing
// are paid as in the program.
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWidget>
#include <memory>

namespace {

void ponerTexto(QWidget* ventana, bool conLista) {
    auto* etiqueta = new QLabel(QStringLiteral("Usuario"), ventana);
    etiqueta->setGeometry(16, 16, 120, 20);
    auto* caja = new QLineEdit(QStringLiteral("Ingrese el usuario"), ventana);
    caja->setGeometry(140, 16, 200, 22);
    auto* boton = new QPushButton(QStringLiteral("Conectar"), ventana);
    boton->setGeometry(360, 16, 100, 26);
    if (!conLista) return;
    auto* modelo = new QStandardItemModel(0, 4, ventana);
    modelo->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre archivo"), QStringLiteral("Fecha"), QStringLiteral("Orden"), QStringLiteral("Remito")});
    auto* lista = new QTreeView(ventana);
    lista->setRootIsDecorated(false);
    lista->setModel(modelo);
    lista->setGeometry(16, 56, ventana->width() - 32, ventana->height() - 72);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    const bool dialogo = argc < 5 || QByteArray(argv[4]) != "window";
    const bool texto = argc > 5 && QByteArray(argv[5]) == "texto";
    std::unique_ptr<QWidget> ventana = dialogo ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    ventana->setWindowTitle(QString::fromLocal8Bit(argv[3]));
    ventana->resize(QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt());
    if (texto) ponerTexto(ventana.get(), !dialogo);
    ventana->show();
    return app.exec();
}
