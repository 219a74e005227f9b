// What every fuzz target shares: an operator that answers every question (so
// nothing waits on a dialog), an offscreen Qt application where fonts or
// pictures are needed, and a program folder of its own where the input is
// written under the file name the program reads.
#pragma once

#include "platform/runtime/files.h"
#include "platform/ui/scripted_operator.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

class AnsweringOperator : public ui::ScriptedOperator {
public:
    explicit AnsweringOperator(int respuesta) { defaultBoxAnswer = respuesta; }
    QString InputBox(const QString&, const QString&, const QString& deflt, bool) override { return deflt; }
};

// Set up once per process: the operator (answering `respuesta` to every box)
// and the program folder. With `conPantalla` an offscreen QApplication is
// made first (painting and fonts need one).
class Entorno {
public:
    explicit Entorno(bool conPantalla, int respuesta = ui::vbOK) : operador_(respuesta) {
        if (conPantalla) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char nombre[] = "fuzz";
            static char* argv[] = {nombre, nullptr};
            app_ = new QApplication(argc, argv);
        }
        if (!carpeta_.isValid()) std::abort();
        rt::SetProgramFolder(carpeta_.path());
        operador_.boxes.clear();
    }
    Entorno(const Entorno&) = delete;
    Entorno& operator=(const Entorno&) = delete;

    // The program folder, ending in "/".
    QString carpeta() const { return rt::ProgramFolder(); }

    // Writes the input as the file `nombre` of the program folder and returns
    // its path. The questions of the last input are forgotten.
    QString escribir(const QString& nombre, const std::uint8_t* data, std::size_t size) {
        operador_.boxes.clear();
        const QString ruta = carpeta() + nombre;
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        if (f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) std::abort();
        f.close();
        return ruta;
    }

private:
    QApplication* app_ = nullptr;  // lives as long as the process
    QTemporaryDir carpeta_;
    AnsweringOperator operador_;
    ui::ScopedOperator instalado_{operador_};
};

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Stops the run (libFuzzer reports it as a crash) when a property that must
// hold for every input does not.
inline void Exigir(bool condicion) {
    if (!condicion) std::abort();
}

}  // namespace fuzz
