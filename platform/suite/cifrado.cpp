#include "platform/suite/cifrado.h"

#include "platform/runtime/files.h"
#include "platform/suite/utilidades.h"

#include <QByteArray>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {

namespace {

constexpr const char* kPrefix = "v1:";

[[noreturn]] void keyError(const QString& what, const QString& path) {
    throw rt::RuntimeError(errArchivoClave, QStringLiteral("Archivo de clave de la instalación: %1").arg(what), path);
}

[[noreturn]] void invalidValue() {
    throw rt::RuntimeError(errCifradoInvalido,
                           QStringLiteral("El valor cifrado no es válido o fue alterado"), QStringLiteral("Desencriptar"));
}

void initSodium() {
    if (sodium_init() < 0)
        throw rt::RuntimeError(errArchivoClave, QStringLiteral("No se pudo iniciar la biblioteca criptográfica"));
}

// Holds the key and wipes it when done.
struct Key {
    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool readKey(const QString& path, Key& key) {
    const QByteArray native = path.toLocal8Bit();
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        keyError(QStringLiteral("no se puede leer (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))), path);
    }
    unsigned char extra = 0;
    ssize_t n = ::read(fd, key.bytes.data(), key.bytes.size());
    ssize_t more = n == ssize_t(key.bytes.size()) ? ::read(fd, &extra, 1) : 0;
    ::close(fd);
    if (n != ssize_t(key.bytes.size()) || more != 0) keyError(QStringLiteral("tamaño incorrecto"), path);
    return true;
}

void loadOrCreateKey(Key& key) {
    const QString folder = rt::ProgramFolder();
    QString path = rt::FindFileNoCase(folder, QString::fromLatin1(kArchivoClave));
    if (path.isEmpty()) path = folder + QString::fromLatin1(kArchivoClave);
    if (readKey(path, key)) return;

    const QByteArray native = path.toLocal8Bit();
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST && readKey(path, key)) return;  // created meanwhile by another process
        keyError(QStringLiteral("no se puede crear (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))), path);
    }
    randombytes_buf(key.bytes.data(), key.bytes.size());
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
              ::write(fd, key.bytes.data(), key.bytes.size()) == ssize_t(key.bytes.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(native.constData());
        keyError(QStringLiteral("no se puede escribir"), path);
    }
}

}  // namespace

QString Encriptar(const QString& texto) {
    if (texto.isEmpty()) return QString();
    initSodium();
    Key key;
    loadOrCreateKey(key);
    QByteArray plain = texto.toUtf8();
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key.bytes.data());
    sodium_memzero(plain.data(), size_t(plain.size()));
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(out.toBase64());
}

QString Desencriptar(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return QString();
    if (!t.startsWith(QLatin1String(kPrefix))) invalidValue();
    auto decoded = QByteArray::fromBase64Encoding(t.mid(int(std::strlen(kPrefix))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        invalidValue();
    initSodium();
    Key key;
    loadOrCreateKey(key);
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype sealed = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(sealed - qsizetype(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed), nonce, key.bytes.data()) != 0)
        invalidValue();
    QString result = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return result;
}

QString Utilidades::Encriptar(const QString& Texto) const { return suite::Encriptar(Texto); }
QString Utilidades::Desencriptar(const QString& Texto) const { return suite::Desencriptar(Texto); }

}  // namespace suite
