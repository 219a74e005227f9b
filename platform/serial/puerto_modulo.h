// The serial port of the toolkit (QSerialPort), reached through a module of
// its own (built from modulo/) that the program opens the first time a port
// is opened: the serial-port library and the device library it brings are
// not loaded with the program. Only toolkit types cross between the two.
#pragma once

#include <QByteArray>
#include <QString>

namespace serial::modulo {

// Line settings, in the values of the toolkit's QSerialPort enumerations.
struct Linea {
    qint32 baudios = 9600;
    int paridad = 0;  // QSerialPort::Parity: 0 none, 2 even, 3 odd, 4 space, 5 mark
    int datos = 8;    // QSerialPort::DataBits: 5 to 8
    int parada = 1;   // QSerialPort::StopBits: 1 one, 3 one and a half, 2 two
};

// One port, as QSerialPort offers it.
class Puerto {
public:
    virtual ~Puerto() = default;
    // Opens the device for reading and writing, without handshaking; false
    // and the reason in `motivo` when it cannot.
    virtual bool Abrir(const QString& dispositivo, const Linea& linea, QString* motivo) = 0;
    virtual bool Abierto() const = 0;
    virtual void Cerrar() = 0;
    virtual qint64 Escribir(const QByteArray& bytes) = 0;
    // Bytes still in the port's own buffer.
    virtual qint64 PorEscribir() const = 0;
    // Waits up to `ms` for bytes to be written; false when none were.
    virtual bool EsperarEscritura(int ms) = 0;
    // Whether the last error was only a time-out; and forgetting it.
    virtual bool ErrorDeTiempo() const = 0;
    virtual void OlvidarError() = 0;
    virtual QString TextoError() const = 0;
    // The device's file descriptor, -1 when closed.
    virtual int Descriptor() const = 0;
    // Drops the bytes not yet written.
    virtual void DescartarSalida() = 0;
};

}  // namespace serial::modulo

// The module's one entry: a new closed port, which the caller deletes.
extern "C" serial::modulo::Puerto* planta_puerto_serie_nuevo();
