#include "platform/suite/archivo_ini.h"

#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace suite {

namespace {

QString locate(const QString& archivo) {
    const QString name = archivo.trimmed();
    if (name.isEmpty()) return QString();
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return rt::ResolvePathNoCase(name);
    return rt::FindFileNoCase(rt::ProgramFolder(), name);
}

QString decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    return rt::DecodeAnsi(bytes);
}

QString unquote(const QString& v) {
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

}  // namespace

QString ArchivoIni::LeerValor(const QString& Archivo, const QString& Seccion, const QString& Clave,
                              const rt::Variant& PorDefecto) const {
    const QString deflt = PorDefecto.isNull() ? QString() : PorDefecto.toString();
    const QString path = locate(Archivo);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return deflt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return deflt;
    const QStringList lines = rt::SplitLines(decode(f.readAll()));

    const QString section = Seccion.trimmed(), key = Clave.trimmed();
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            int close = line.indexOf(QLatin1Char(']'));
            QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return unquote(line.mid(eq + 1).trimmed());
    }
    return deflt;
}

ArchivoIni& gArchivoIni() {
    static ArchivoIni* instance = new ArchivoIni;  // kept until the program ends
    return *instance;
}

}  // namespace suite
