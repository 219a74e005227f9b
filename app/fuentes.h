// The system's font configuration, read on a thread of its own while the
// application object and the first windows are made: the first text a window
// measures would otherwise read and parse it on the way to the first paint.
// Once the application object exists, the same thread lists the system's
// fonts and finds the stand-ins for the families the program's windows name
// and the system may lack; the toolkit keeps both for every thread, so the
// first windows find them ready.
#pragma once

#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

class LecturaFuentes {
public:
    LecturaFuentes();   // starts reading
    ~LecturaFuentes();  // waits for it
    LecturaFuentes(const LecturaFuentes&) = delete;
    LecturaFuentes& operator=(const LecturaFuentes&) = delete;

    // Returns once the configuration has been read.
    void Esperar();
    // Called once the application object exists: the fonts are listed and
    // the stand-ins of `familias` found on the thread, after the reading.
    void Preparar(const QStringList& familias);
    // Returns once the thread is over (before the application object goes);
    // a preparation not begun is dropped.
    void Terminar();

private:
    std::thread hilo_;
    std::mutex m_;
    std::condition_variable cambio_;
    bool leida_ = false;
    bool preparar_ = false;
    bool terminar_ = false;
    QStringList familias_;
};
