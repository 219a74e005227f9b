#include "platform/serial/puerto_serie.h"

#include "platform/runtime/err.h"
#include "platform/serial/dispositivo.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QStringList>
#include <QThread>

#include <sys/ioctl.h>
#include <termios.h>

namespace serial {
namespace {

// The line settings: speed, parity letter, data bits and stop bits.
struct Linea {
    qint32 baudios = 9600;
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    QSerialPort::DataBits datos = QSerialPort::Data8;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
    int bitsPorCaracter = 10;
};

bool leerLinea(const QString& texto, Linea& linea) {
    const QStringList partes = texto.split(QLatin1Char(','));
    if (partes.size() != 4) return false;
    bool ok = false;
    linea.baudios = partes[0].trimmed().toInt(&ok);
    if (!ok || linea.baudios <= 0) return false;

    const QString paridad = partes[1].trimmed().toLower();
    if (paridad == QLatin1String("n")) linea.paridad = QSerialPort::NoParity;
    else if (paridad == QLatin1String("e")) linea.paridad = QSerialPort::EvenParity;
    else if (paridad == QLatin1String("o")) linea.paridad = QSerialPort::OddParity;
    else if (paridad == QLatin1String("m")) linea.paridad = QSerialPort::MarkParity;
    else if (paridad == QLatin1String("s")) linea.paridad = QSerialPort::SpaceParity;
    else return false;

    const int datos = partes[2].trimmed().toInt(&ok);
    if (!ok || datos < 5 || datos > 8) return false;
    linea.datos = QSerialPort::DataBits(datos);

    const QString parada = partes[3].trimmed();
    if (parada == QLatin1String("1")) linea.parada = QSerialPort::OneStop;
    else if (parada == QLatin1String("1.5")) linea.parada = QSerialPort::OneAndHalfStop;
    else if (parada == QLatin1String("2")) linea.parada = QSerialPort::TwoStop;
    else return false;

    linea.bitsPorCaracter = 1 + datos + (linea.paridad == QSerialPort::NoParity ? 0 : 1) +
                            (linea.parada == QSerialPort::OneStop ? 1 : 2);
    return true;
}

// Bytes the driver still holds for the line; 0 when it cannot tell.
qint64 colaDelDriver(const QSerialPort& puerto) {
    int enCola = 0;
    if (::ioctl(int(puerto.handle()), TIOCOUTQ, &enCola) != 0) return 0;
    return enCola;
}

}  // namespace

PuertoSerie::PuertoSerie() = default;

PuertoSerie::~PuertoSerie() {
    if (PortOpen()) setPortOpen(false);
}

void PuertoSerie::setCommPort(int numero) {
    if (PortOpen()) rt::Raise(errPuertoAbierto, QStringLiteral("El puerto está abierto"));
    if (numero < 1 || numero > 255)
        rt::Raise(errNumeroPuerto, QStringLiteral("Número de puerto no válido (%1)").arg(numero));
    numero_ = numero;
}

void PuertoSerie::setSettings(const QString& settings) {
    if (PortOpen()) rt::Raise(errPuertoAbierto, QStringLiteral("El puerto está abierto"));
    Linea linea;
    if (!leerLinea(settings, linea))
        rt::Raise(errPropiedad, QStringLiteral("Configuración de puerto no válida: %1").arg(settings));
    settings_ = settings;
}

bool PuertoSerie::PortOpen() const { return puerto_ && puerto_->isOpen(); }

void PuertoSerie::setPortOpen(bool abrir) {
    if (abrir == PortOpen()) return;
    if (!abrir) {
        puerto_->close();
        return;
    }
    Linea linea;
    leerLinea(settings_, linea);  // checked when it was set
    dispositivo_ = DispositivoDePuerto(numero_);
    puerto_ = std::make_unique<QSerialPort>();
    puerto_->setPortName(dispositivo_);
    puerto_->setBaudRate(linea.baudios);
    puerto_->setParity(linea.paridad);
    puerto_->setDataBits(linea.datos);
    puerto_->setStopBits(linea.parada);
    puerto_->setFlowControl(QSerialPort::NoFlowControl);
    if (!puerto_->open(QIODevice::ReadWrite)) {
        const QString motivo = puerto_->errorString();
        puerto_.reset();
        rt::Raise(errApertura, QStringLiteral("No se pudo abrir el puerto COM%1 (%2): %3").arg(numero_).arg(dispositivo_, motivo));
    }
}

qint64 PuertoSerie::Pendientes() const {
    if (!PortOpen()) return 0;
    return puerto_->bytesToWrite() + colaDelDriver(*puerto_);
}

void PuertoSerie::Output(const QByteArray& bytes) {
    if (!PortOpen()) rt::Raise(errPuertoCerrado, QStringLiteral("El puerto COM%1 no está abierto").arg(numero_));
    if (!bytes.isEmpty() && puerto_->write(bytes) != bytes.size()) fallaEscritura(puerto_->errorString());

    QDeadlineTimer plazo(esperaPara(Pendientes()));
    while (puerto_->bytesToWrite() > 0) {
        if (plazo.hasExpired()) fallaEscritura(QStringLiteral("se agotó el tiempo de espera"));
        if (!puerto_->waitForBytesWritten(int(qMax<qint64>(1, plazo.remainingTime())))) {
            if (puerto_->error() != QSerialPort::TimeoutError) fallaEscritura(puerto_->errorString());
            puerto_->clearError();
        }
    }
    while (colaDelDriver(*puerto_) > 0) {
        if (plazo.hasExpired()) fallaEscritura(QStringLiteral("se agotó el tiempo de espera"));
        QThread::msleep(5);
    }
}

void PuertoSerie::Descartar() {
    if (PortOpen()) puerto_->clear(QSerialPort::Output);
}

int PuertoSerie::esperaPara(qint64 bytes) const {
    if (esperaMaxima_ > 0) return esperaMaxima_;
    Linea linea;
    leerLinea(settings_, linea);
    const qint64 milisegundos = bytes * linea.bitsPorCaracter * 1000 / linea.baudios;
    return int(qMin<qint64>(3000 + 2 * milisegundos, 600000));
}

void PuertoSerie::fallaEscritura(const QString& motivo) const {
    rt::Raise(errEscritura, QStringLiteral("No se pudo enviar al puerto COM%1 (%2): %3 (%4 bytes sin enviar)")
                                .arg(numero_)
                                .arg(dispositivo_, motivo)
                                .arg(Pendientes()));
}

}  // namespace serial
