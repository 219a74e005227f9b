// A disk that refuses writes, for tests: a small file system of the test's
// own, filled up (a tmpfs mounted on a folder; only root may mount, so the
// tests that need it skip otherwise), or a limit on the size of the files
// the process writes, its signal ignored, so that a write past it fails with
// EFBIG as a write to a full disk fails with ENOSPC.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace support {

// A tmpfs of `bytes` bytes mounted on `carpeta` (made when missing) while
// the object lives. The test's files go in Datos(); the filler lies beside.
class DiscoChico {
public:
    DiscoChico(const QString& carpeta, qint64 bytes) : carpeta_(carpeta) {
        QDir().mkpath(carpeta_);
        const QByteArray opciones = "size=" + QByteArray::number(bytes);
        if (::mount("tmpfs", QFile::encodeName(carpeta_).constData(), "tmpfs", 0, opciones.constData()) != 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        montado_ = true;
        QDir().mkpath(Datos());
    }
    ~DiscoChico() {
        if (montado_) ::umount2(QFile::encodeName(carpeta_).constData(), MNT_DETACH);
    }
    DiscoChico(const DiscoChico&) = delete;
    DiscoChico& operator=(const DiscoChico&) = delete;

    bool Montado() const { return montado_; }
    QString Error() const { return error_; }  // why it could not be mounted
    QString Datos() const { return carpeta_ + QStringLiteral("/datos"); }

    // Fills the disk to the last byte, then gives back `libre` bytes.
    void Llenar(qint64 libre) {
        const QByteArray ruta = QFile::encodeName(carpeta_ + QStringLiteral("/relleno"));
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const QByteArray bloque(64 * 1024, 'r');
        off_t total = 0;
        for (ssize_t n; (n = ::write(fd, bloque.constData(), size_t(bloque.size()))) > 0 || (n < 0 && errno == EINTR);)
            if (n > 0) total += n;
        if (libre > 0 && ::ftruncate(fd, total > libre ? total - libre : 0) != 0) ADD_FAILURE() << "ftruncate";
        ::close(fd);
    }
    void Vaciar() { QFile::remove(carpeta_ + QStringLiteral("/relleno")); }

private:
    QString carpeta_, error_;
    bool montado_ = false;
};

// While it lives, no file the process writes grows past `bytes` bytes.
class LimiteDeTamano {
public:
    explicit LimiteDeTamano(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &anterior_);
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeTamano() {
        ::setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, senal_);
    }
    LimiteDeTamano(const LimiteDeTamano&) = delete;
    LimiteDeTamano& operator=(const LimiteDeTamano&) = delete;

private:
    rlimit anterior_{};
    void (*senal_)(int) = nullptr;
};

}  // namespace support
