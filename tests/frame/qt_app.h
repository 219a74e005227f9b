// A QApplication for the widget tests of this folder (offscreen platform).
#pragma once

#include <QApplication>

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "frame_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
