// The module of the serial port (see puerto_modulo.h).
#include "platform/serial/puerto_modulo.h"

#include <QSerialPort>

namespace serial::modulo {
namespace {

static_assert(QSerialPort::NoParity == 0 && QSerialPort::EvenParity == 2 && QSerialPort::OddParity == 3 &&
              QSerialPort::SpaceParity == 4 && QSerialPort::MarkParity == 5);
static_assert(QSerialPort::Data5 == 5 && QSerialPort::Data8 == 8);
static_assert(QSerialPort::OneStop == 1 && QSerialPort::OneAndHalfStop == 3 && QSerialPort::TwoStop == 2);

class PuertoQt : public Puerto {
public:
    bool Abrir(const QString& dispositivo, const Linea& linea, QString* motivo) override {
        puerto_.setPortName(dispositivo);
        puerto_.setBaudRate(linea.baudios);
        puerto_.setParity(QSerialPort::Parity(linea.paridad));
        puerto_.setDataBits(QSerialPort::DataBits(linea.datos));
        puerto_.setStopBits(QSerialPort::StopBits(linea.parada));
        puerto_.setFlowControl(QSerialPort::NoFlowControl);
        if (puerto_.open(QIODevice::ReadWrite)) return true;
        if (motivo) *motivo = puerto_.errorString();
        return false;
    }
    bool Abierto() const override { return puerto_.isOpen(); }
    void Cerrar() override { puerto_.close(); }
    qint64 Escribir(const QByteArray& bytes) override { return puerto_.write(bytes); }
    qint64 PorEscribir() const override { return puerto_.bytesToWrite(); }
    bool EsperarEscritura(int ms) override { return puerto_.waitForBytesWritten(ms); }
    bool ErrorDeTiempo() const override { return puerto_.error() == QSerialPort::TimeoutError; }
    void OlvidarError() override { puerto_.clearError(); }
    QString TextoError() const override { return puerto_.errorString(); }
    int Descriptor() const override { return int(puerto_.handle()); }
    void DescartarSalida() override { puerto_.clear(QSerialPort::Output); }

private:
    QSerialPort puerto_;
};

}  // namespace
}  // namespace serial::modulo

extern "C" __attribute__((visibility("default"))) serial::modulo::Puerto* planta_puerto_serie_nuevo() {
    return new serial::modulo::PuertoQt();
}
