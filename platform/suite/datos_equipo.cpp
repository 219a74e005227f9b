#include "platform/suite/datos_equipo.h"

#include "platform/runtime/files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace suite {

namespace {
DatosEquipo::Abridor& abridor() {
    static DatosEquipo::Abridor a;
    return a;
}
}  // namespace

QString DatosEquipo::NombrePC() const { return QSysInfo::machineHostName(); }

QString DatosEquipo::UsuarioWindows() const {
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.trimmed().isEmpty()) return v;
    }
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

QString DatosEquipo::CarpetaTemporal() const { return QDir::tempPath(); }

long DatosEquipo::EjecutarArchivo(qintptr, const QString&, const QString& Archivo, const QString&,
                                  const QString& Carpeta, int) const {
    QString target = Archivo.trimmed();
    if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
        target = target.mid(1, target.size() - 2).trimmed();
    if (target.isEmpty()) return 2;

    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + target, QUrl::StrictMode);
    } else if (scheme.match(target).hasMatch()) {  // two letters at least: "C:" is a drive
        url = QUrl(target, QUrl::StrictMode);
    } else {
        QString path = rt::NormalizePath(target);
        if (QFileInfo(path).isRelative() && !Carpeta.trimmed().isEmpty())
            path = rt::NormalizePath(Carpeta.trimmed()) + QLatin1Char('/') + path;
        path = rt::ResolvePathNoCase(path);
        if (!QFileInfo::exists(path)) return 2;
        url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
    if (!url.isValid()) return 2;
    const bool opened = abridor() ? abridor()(url) : QDesktopServices::openUrl(url);
    return opened ? 33 : 31;
}

void DatosEquipo::SetAbridor(Abridor a) { abridor() = std::move(a); }

DatosEquipo& gDatosEquipo() {
    static DatosEquipo* instance = new DatosEquipo;  // kept until the program ends
    return *instance;
}

}  // namespace suite
