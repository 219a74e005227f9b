#include "tests/support/falla_base.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace support {

namespace {

constexpr uid_t kNadie = 65534;
// Below the size of the engine's shared-memory index: reading the database
// already has to write past it.
constexpr rlim_t kLimiteEscritura = 4096;

mode_t Modo(const QString& ruta) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0) << ruta.toStdString();
    return st.st_mode & 07777;
}

void Cambiar(const QString& ruta, mode_t modo) { EXPECT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0); }

}  // namespace

const char* NombreFalla(FallaArchivo falla) {
    switch (falla) {
    case FallaArchivo::ArchivoSoloLectura: return "ArchivoSoloLectura";
    case FallaArchivo::CarpetaSoloLectura: return "CarpetaSoloLectura";
    case FallaArchivo::ArchivoAusente: return "ArchivoAusente";
    case FallaArchivo::ErrorDeEscritura: return "ErrorDeEscritura";
    case FallaArchivo::NingunaEscritura: return "NingunaEscritura";
    }
    return "";
}

void VolverAlBucleDeEventos() {
    QEventLoop bucle;
    QTimer::singleShot(1, &bucle, &QEventLoop::quit);
    bucle.exec();
}

FallaDeBase::FallaDeBase(FallaArchivo falla, const QString& archivo)
    : falla_(falla), archivo_(archivo), carpeta_(QFileInfo(archivo).absolutePath()) {
    modoArchivo_ = Modo(archivo_);
    modoCarpeta_ = Modo(carpeta_);
    switch (falla_) {
    case FallaArchivo::ArchivoSoloLectura:
        Cambiar(archivo_, 0444);
        Cambiar(carpeta_, 0777);
        sinPrivilegios();
        break;
    case FallaArchivo::CarpetaSoloLectura:
        Cambiar(archivo_, 0666);
        Cambiar(carpeta_, 0555);
        sinPrivilegios();
        break;
    case FallaArchivo::ArchivoAusente:
        EXPECT_TRUE(QFile::rename(archivo_, archivo_ + QStringLiteral(".aparte")));
        break;
    case FallaArchivo::ErrorDeEscritura:
    case FallaArchivo::NingunaEscritura: {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &limite_), 0);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit bajo = limite_;
        bajo.rlim_cur = falla_ == FallaArchivo::ErrorDeEscritura ? kLimiteEscritura : 0;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &bajo), 0);
        break;
    }
    }
}

// Acting as "nobody" from here on; the folders above the file must let
// that user through.
void FallaDeBase::sinPrivilegios() {
    if (::geteuid() != 0) return;
    EXPECT_EQ(::setegid(kNadie), 0);
    EXPECT_EQ(::seteuid(kNadie), 0);
    cambioUsuario_ = true;
}

FallaDeBase::~FallaDeBase() {
    if (cambioUsuario_) {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
    switch (falla_) {
    case FallaArchivo::ArchivoAusente:
        EXPECT_TRUE(QFile::rename(archivo_ + QStringLiteral(".aparte"), archivo_));
        break;
    case FallaArchivo::ErrorDeEscritura:
    case FallaArchivo::NingunaEscritura:
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limite_), 0);
        std::signal(SIGXFSZ, senal_);
        break;
    default: break;
    }
    Cambiar(archivo_, modoArchivo_);
    Cambiar(carpeta_, modoCarpeta_);
}

}  // namespace support
