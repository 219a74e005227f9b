#include "frame/bases_txt.h"

#include "frame/startup_text.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/err.h"

#include "platform/runtime/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frame {
namespace {

bool finDeLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

rt::RuntimeError errorArchivo(const QString& ruta, const QFile& f) {
    return rt::RuntimeError(rt::errPermissionDenied, QStringLiteral("No se puede usar el archivo %1: %2").arg(ruta, f.errorString()));
}

// The error of a write the system refused with errno `err`, numbered by its
// cause (61 for a full disk or a size limit), naming the file.
[[noreturn]] void fallaAlEscribir(int err, const QString& ruta, const QString& ademas = QString()) {
    try {
        rt::RaiseFileError(err, ruta);
    } catch (rt::RuntimeError& e) {
        e.Description = QStringLiteral("No se puede usar el archivo %1: %2%3").arg(ruta, e.Description, ademas);
        throw;
    }
}

// Appends the line with checked writes: a line the disk takes only in part
// (a full disk, a size limit) is cut back off, so the file keeps the lines
// it had; a file this line would have begun is not left empty.
void agregarLinea(const QString& ruta, const QByteArray& linea) {
    const bool existia = QFileInfo::exists(ruta);
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fallaAlEscribir(errno, ruta);
    struct stat antes {};
    if (::fstat(fd, &antes) != 0) {
        const int err = errno;
        ::close(fd);
        fallaAlEscribir(err, ruta);
    }
    int err = 0;
    for (qsizetype hecho = 0; hecho < linea.size() && !err;) {
        const ssize_t n = ::write(fd, linea.constData() + hecho, size_t(linea.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) hecho += qsizetype(n);
        else err = n < 0 ? errno : ENOSPC;
    }
    if (err) {
        const int errCorte = ::ftruncate(fd, antes.st_size) == 0 ? 0 : errno;
        ::close(fd);
        if (!existia && !errCorte) ::unlink(QFile::encodeName(ruta).constData());
        if (errCorte)
            fallaAlEscribir(err, ruta,
                            QStringLiteral(". Tampoco se pudo quitar la parte de la línea ya escrita (%1): revise la última línea del archivo.")
                                .arg(QString::fromLocal8Bit(std::strerror(errCorte))));
        fallaAlEscribir(err, ruta);
    }
    if (::close(fd) != 0) fallaAlEscribir(errno, ruta);
}

}  // namespace

LectorBases::LectorBases(const QByteArray& contenido) {
    texto_ = rt::DecodeAnsi(contenido);
}

QString LectorBases::valor() {
    const qsizetype n = texto_.size();
    while (pos_ < n && (texto_[pos_] == QLatin1Char(' ') || texto_[pos_] == QLatin1Char('\t'))) ++pos_;
    QString v;
    if (pos_ < n && texto_[pos_] == QLatin1Char('"')) {
        const qsizetype cierre = texto_.indexOf(QLatin1Char('"'), pos_ + 1);
        const qsizetype fin = cierre < 0 ? n : cierre;
        v = texto_.mid(pos_ + 1, fin - pos_ - 1);
        pos_ = cierre < 0 ? n : cierre + 1;
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (pos_ < n && texto_[pos_] != QLatin1Char(',') && !finDeLinea(texto_[pos_])) ++pos_;
    } else {
        const qsizetype inicio = pos_;
        while (pos_ < n && texto_[pos_] != QLatin1Char(',') && !finDeLinea(texto_[pos_])) ++pos_;
        v = Recortar(texto_.mid(inicio, pos_ - inicio));
    }
    // Consume the delimiter: a comma, or one line end (CR LF counts as one).
    if (pos_ < n) {
        if (texto_[pos_] == QLatin1Char('\r')) {
            ++pos_;
            if (pos_ < n && texto_[pos_] == QLatin1Char('\n')) ++pos_;
        } else {
            ++pos_;
        }
    }
    return v;
}

RegistroBase LectorBases::Leer() {
    RegistroBase r;
    r.Nombre = valor();
    r.DbName = valor();
    r.Usuario = valor();
    r.Password = valor();
    r.Servidor = valor();
    return r;
}

QString RutaBases(const QString& carpetaPrograma) {
    QString c = carpetaPrograma;
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')) && !c.endsWith(QLatin1Char('\\'))) c += QLatin1Char('/');
    return c + QStringLiteral("BASES.TXT");
}

std::vector<RegistroBase> LeerBases(const QString& ruta) {
    std::vector<RegistroBase> r;
    QFile f(ruta);
    if (!f.exists()) return r;
    if (!f.open(QIODevice::ReadOnly)) throw errorArchivo(ruta, f);
    LectorBases lector(f.readAll());
    while (!lector.Fin()) r.push_back(lector.Leer());
    return r;
}

QString LineaBase(const RegistroBase& r) {
    QStringList campos;
    for (const QString* v : {&r.Nombre, &r.DbName, &r.Usuario, &r.Password, &r.Servidor}) {
        const QString t = Recortar(*v);
        if (t.contains(QLatin1Char(',')) || t.startsWith(QLatin1Char('"')))
            campos << QLatin1Char('"') + t + QLatin1Char('"');
        else
            campos << t;
    }
    return campos.join(QLatin1Char(','));
}

void AgregaBaseALista(const QString& ruta, const QString& nombre, const QString& dbName, const QString& usuario,
                      const QString& password, const QString& servidor, const QString& servidorAlternativo,
                      bool oracle, const std::function<QString(const QString&)>& encriptar) {
    const QString sufijo = servidorAlternativo.isEmpty() ? QString() : QLatin1Char('/') + servidorAlternativo + QLatin1Char(':');
    const QString conMarca = oracle ? servidor + QLatin1Char('#') : servidor;

    // The text after the last CR LF: a last line without a line break.
    bool faltaSalto = false;
    QFile f(ruta);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) throw errorArchivo(ruta, f);
        const QByteArray todo = f.readAll();
        f.close();
        const qsizetype ultimo = todo.lastIndexOf("\r\n");
        const QByteArray resto = ultimo < 0 ? todo : todo.mid(ultimo + 2);
        faltaSalto = !resto.trimmed().isEmpty();
    }

    RegistroBase r{nombre, dbName, usuario, encriptar(password), QString()};
    QByteArray linea;
    if (faltaSalto) linea += '\r';
    // The suffix follows the trimmed server directly.
    r.Servidor = Recortar(conMarca) + sufijo;
    linea += rt::EncodeAnsi(LineaBase(r));
    linea += "\r\n";
    agregarLinea(ruta, linea);
}

QString NombreConexion(const QString& servidor, const QString& dbName) {
    QString s = Recortar(servidor);
    if (!EsServidorEmbebido(s)) {
        s = s.toUpper();
        const qsizetype dosPuntos = s.indexOf(QLatin1Char(':'));
        if (dosPuntos >= 0) s = s.left(dosPuntos);
    }
    return s + QStringLiteral(" / ") + Recortar(dbName.toUpper());
}

bool EsServidorEmbebido(const QString& servidor) {
    return Recortar(servidor).startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
}

}  // namespace frame
