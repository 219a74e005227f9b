// A serial port as the program drives it: a port number (CommPort), the
// line settings ("9600,n,8,1"), opening and closing (PortOpen) and writing
// (Output). The number is turned into a device of this machine when the
// port opens (dispositivo.h). No handshaking is used.
//
// Output does not return before the bytes have left: first the port's own
// buffer, then the driver's output queue. When that takes longer than the
// wait allowed, it raises errEscritura and the bytes not yet sent stay
// queued: a second Output (of nothing, or of more) goes on waiting, and
// Descartar drops them.
//
// Failures raise rt::RuntimeError with the numbers below; the texts name
// the device and the system's reason.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace serial {

enum ErrorPuerto : long {
    errPropiedad = 380,        // a settings text that cannot be read
    errNumeroPuerto = 8002,    // a port number outside 1..255
    errPuertoAbierto = 8005,   // the number or settings changed while open
    errApertura = 8010,        // the device could not be opened
    errPuertoCerrado = 8012,   // writing to a closed port
    errEscritura = 8020,       // a write failed or did not finish in time
};

class PuertoSerie {
public:
    PuertoSerie();
    ~PuertoSerie();
    PuertoSerie(const PuertoSerie&) = delete;
    PuertoSerie& operator=(const PuertoSerie&) = delete;

    int CommPort() const { return numero_; }
    void setCommPort(int numero);

    QString Settings() const { return settings_; }
    void setSettings(const QString& settings);

    bool PortOpen() const;
    // True opens the device of CommPort; False closes the port (nothing
    // happens when it already is in that state). Closing does not wait for
    // bytes still queued: Output has waited for them, Descartar drops them.
    void setPortOpen(bool abrir);

    // Writes the bytes and waits until everything queued has left.
    void Output(const QByteArray& bytes);
    // Drops the bytes still queued (the port's buffer and the driver's).
    void Descartar();
    // Bytes queued and not yet sent.
    qint64 Pendientes() const;

    // The longest wait of one Output, in milliseconds; 0 (the default)
    // allows three seconds plus twice the line time of what is queued.
    void setEsperaMaxima(int milisegundos) { esperaMaxima_ = milisegundos; }

    // The device the port was last opened on.
    QString Dispositivo() const { return dispositivo_; }

private:
    int esperaPara(qint64 bytes) const;
    [[noreturn]] void fallaEscritura(const QString& motivo) const;

    std::unique_ptr<QSerialPort> puerto_;
    int numero_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
    QString dispositivo_;
    int esperaMaxima_ = 0;
};

}  // namespace serial
