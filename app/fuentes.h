// The system's font configuration, read on a thread of its own while the
// application object and the first windows are made: the first text a window
// measures would otherwise read and parse it on the way to the first paint.
#pragma once

#include <thread>

class LecturaFuentes {
public:
    LecturaFuentes();   // starts reading
    ~LecturaFuentes();  // waits for it
    LecturaFuentes(const LecturaFuentes&) = delete;
    LecturaFuentes& operator=(const LecturaFuentes&) = delete;

    // Returns once the configuration has been read.
    void Esperar();

private:
    std::thread hilo_;
};
