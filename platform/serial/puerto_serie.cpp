#include "platform/serial/puerto_serie.h"

#include "platform/runtime/err.h"
#include "platform/runtime/modulos.h"
#include "platform/serial/dispositivo.h"
#include "platform/serial/puerto_modulo.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <sys/ioctl.h>
#include <termios.h>

namespace serial {
namespace {

// The line settings: speed, parity letter, data bits and stop bits.
struct Linea : modulo::Linea {
    int bitsPorCaracter = 10;
};

// The values of modulo::Linea.
enum : int { kSinParidad = 0, kParidadPar = 2, kParidadImpar = 3, kParidadEspacio = 4, kParidadMarca = 5 };
enum : int { kUnaParada = 1, kDosParadas = 2, kParadaYMedia = 3 };

bool leerLinea(const QString& texto, Linea& linea) {
    const QStringList partes = texto.split(QLatin1Char(','));
    if (partes.size() != 4) return false;
    bool ok = false;
    linea.baudios = partes[0].trimmed().toInt(&ok);
    if (!ok || linea.baudios <= 0) return false;

    const QString paridad = partes[1].trimmed().toLower();
    if (paridad == QLatin1String("n")) linea.paridad = kSinParidad;
    else if (paridad == QLatin1String("e")) linea.paridad = kParidadPar;
    else if (paridad == QLatin1String("o")) linea.paridad = kParidadImpar;
    else if (paridad == QLatin1String("m")) linea.paridad = kParidadMarca;
    else if (paridad == QLatin1String("s")) linea.paridad = kParidadEspacio;
    else return false;

    const int datos = partes[2].trimmed().toInt(&ok);
    if (!ok || datos < 5 || datos > 8) return false;
    linea.datos = datos;

    const QString parada = partes[3].trimmed();
    if (parada == QLatin1String("1")) linea.parada = kUnaParada;
    else if (parada == QLatin1String("1.5")) linea.parada = kParadaYMedia;
    else if (parada == QLatin1String("2")) linea.parada = kDosParadas;
    else return false;

    linea.bitsPorCaracter = 1 + datos + (linea.paridad == kSinParidad ? 0 : 1) + (linea.parada == kUnaParada ? 1 : 2);
    return true;
}

// Bytes the driver still holds for the line; 0 when it cannot tell.
qint64 colaDelDriver(const modulo::Puerto& puerto) {
    int enCola = 0;
    if (::ioctl(puerto.Descriptor(), TIOCOUTQ, &enCola) != 0) return 0;
    return enCola;
}

// A new port of the serial-port module, opened the first time one is needed.
std::unique_ptr<modulo::Puerto> puertoNuevo(QString* error) {
    using Nuevo = modulo::Puerto* (*)();
    static Nuevo nuevo = nullptr;
    static QString motivo;
    if (!nuevo && motivo.isEmpty()) {
        void* m = rt::AbrirModulo(QStringLiteral(PLANTA_MODULO_PUERTO_ARCHIVO), QStringLiteral(PLANTA_MODULO_PUERTO), &motivo);
        nuevo = reinterpret_cast<Nuevo>(rt::FuncionDeModulo(m, "planta_puerto_serie_nuevo"));
        if (!nuevo && motivo.isEmpty()) motivo = QStringLiteral("no es un módulo de puerto serie");
    }
    if (!nuevo) {
        *error = QStringLiteral("no se pudo cargar el módulo de puerto serie: ") + motivo;
        return nullptr;
    }
    return std::unique_ptr<modulo::Puerto>(nuevo());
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

bool PuertoSerie::PortOpen() const { return puerto_ && puerto_->Abierto(); }

void PuertoSerie::setPortOpen(bool abrir) {
    if (abrir == PortOpen()) return;
    if (!abrir) {
        puerto_->Cerrar();
        return;
    }
    Linea linea;
    leerLinea(settings_, linea);  // checked when it was set
    dispositivo_ = DispositivoDePuerto(numero_);
    QString motivo;
    puerto_ = puertoNuevo(&motivo);
    if (puerto_ && !puerto_->Abrir(dispositivo_, linea, &motivo)) puerto_.reset();
    if (!puerto_)
        rt::Raise(errApertura, QStringLiteral("No se pudo abrir el puerto COM%1 (%2): %3").arg(numero_).arg(dispositivo_, motivo));
}

qint64 PuertoSerie::Pendientes() const {
    if (!PortOpen()) return 0;
    return puerto_->PorEscribir() + colaDelDriver(*puerto_);
}

void PuertoSerie::Output(const QByteArray& bytes) {
    if (!PortOpen()) rt::Raise(errPuertoCerrado, QStringLiteral("El puerto COM%1 no está abierto").arg(numero_));
    if (!bytes.isEmpty() && puerto_->Escribir(bytes) != bytes.size()) fallaEscritura(puerto_->TextoError());

    QDeadlineTimer plazo(esperaPara(Pendientes()));
    while (puerto_->PorEscribir() > 0) {
        if (plazo.hasExpired()) fallaEscritura(QStringLiteral("se agotó el tiempo de espera"));
        if (!puerto_->EsperarEscritura(int(qMax<qint64>(1, plazo.remainingTime())))) {
            if (!puerto_->ErrorDeTiempo()) fallaEscritura(puerto_->TextoError());
            puerto_->OlvidarError();
        }
    }
    while (colaDelDriver(*puerto_) > 0) {
        if (plazo.hasExpired()) fallaEscritura(QStringLiteral("se agotó el tiempo de espera"));
        QThread::msleep(5);
    }
}

void PuertoSerie::Descartar() {
    if (PortOpen()) puerto_->DescartarSalida();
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
