// Loaded into a started program (LD_PRELOAD) by the start-up benchmark and by
// the test of the program's end: once the top-level window whose title is
// PLANTA_MARCA_TITULO has been painted for the first time (the paint pass of
// the window and its children is over), it writes the monotonic clock in
// nanoseconds and the window's size to standard output. Then:
//
//   - by default it ends the process as the program's own exit does
//     (std::exit: its databases are closed, their write-ahead logs
//     checkpointed and removed), so the next start finds the files a user's
//     next start finds. Ending it abruptly instead would leave a write-ahead
//     log that every following start recovers, as after a crash;
//   - with PLANTA_MARCA_CERRAR set, it closes the window as the window
//     manager does when the user closes it (the close reaches the program
//     through the window system), and the program ends its own way.
//
// The program itself is not changed; the bare baselines are timed by the
// same library.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long ahora() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class Marca : public QObject {
public:
    Marca(QString titulo, bool cerrar, QObject* programa)
        : QObject(programa), titulo_(std::move(titulo)), cerrar_(cerrar) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::Paint || pintada_ || !obj->isWidgetType()) return false;
        QWidget* ventana = static_cast<QWidget*>(obj)->window();
        if (ventana->windowTitle() != titulo_) return false;
        pintada_ = true;
        // Runs once the paint pass that delivers this event is over.
        QTimer::singleShot(0, [ventana = QPointer<QWidget>(ventana), cerrar = cerrar_] {
            if (!ventana) return;
            std::printf("%lld %d %d\n", ahora(), ventana->width(), ventana->height());
            std::fflush(stdout);
            if (!cerrar) std::exit(0);
            QWindowSystemInterface::handleCloseEvent(ventana->windowHandle());
        });
        return false;
    }

private:
    QString titulo_;
    bool cerrar_;
    bool pintada_ = false;
};

void instalar() {
    const QByteArray titulo = qgetenv("PLANTA_MARCA_TITULO");
    if (titulo.isEmpty()) return;
    QCoreApplication* programa = QCoreApplication::instance();
    programa->installEventFilter(
        new Marca(QString::fromUtf8(titulo), !qEnvironmentVariableIsEmpty("PLANTA_MARCA_CERRAR"), programa));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(instalar)
