// Loaded into a started program (LD_PRELOAD) by the start-up benchmark: once
// the top-level window whose title is PLANTA_MARCA_TITULO has been painted for
// the first time (the paint pass of the window and its children is over), it
// writes the monotonic clock in nanoseconds and the window's size to standard
// output, then ends the process as the program's own exit does (std::exit:
// its databases are closed, their write-ahead logs checkpointed and removed),
// so the next start finds the files a user's next start finds. Ending it
// abruptly instead would leave a write-ahead log that every following start
// recovers, as after a crash. The program itself is not changed; the bare
// baselines are timed by the same library.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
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
    explicit Marca(QString titulo) : titulo_(std::move(titulo)) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::Paint || pintada_ || !obj->isWidgetType()) return false;
        const QWidget* ventana = static_cast<QWidget*>(obj)->window();
        if (ventana->windowTitle() != titulo_) return false;
        pintada_ = true;
        // Runs once the paint pass that delivers this event is over.
        QTimer::singleShot(0, [ancho = ventana->width(), alto = ventana->height()] {
            std::printf("%lld %d %d\n", ahora(), ancho, alto);
            std::fflush(stdout);
            std::exit(0);
        });
        return false;
    }

private:
    QString titulo_;
    bool pintada_ = false;
};

void instalar() {
    const QByteArray titulo = qgetenv("PLANTA_MARCA_TITULO");
    if (titulo.isEmpty()) return;
    QCoreApplication::instance()->installEventFilter(new Marca(QString::fromUtf8(titulo)));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(instalar)
