#include "frame/demo_setup.h"

#include "frame/startup.h"
#include "frame/startup_command.h"
#include "frame/startup_suite.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>
#include <QFileInfo>

namespace frame {

namespace {

// Creates the folder and those above it; a folder that cannot be made is
// a failure that names it.
void CrearCarpeta(const QString& carpeta) {
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(carpeta).toStdString(), ec);
    if (!ec) return;
    const long numero = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                            ? rt::errPermissionDenied
                        : ec == std::errc::no_space_on_device ? rt::errDiskFull
                                                              : rt::errPathFileAccess;
    rt::Raise(numero, QString(), QDir(carpeta).absolutePath());
}

}  // namespace

void PrepararDemo(const QString& carpeta) {
    const QString datos = QDir(carpeta).filePath(QStringLiteral("data"));
    const QString archivo = QDir(datos).filePath(QStringLiteral("PLANTA.db"));
    const QString archivoEst = QDir(datos).filePath(QStringLiteral("QS_ESTADISTICAS.db"));
    QString servidor = QStringLiteral("sqlite:") + QDir(datos).absolutePath();
    QString base = QStringLiteral("PLANTA");
    if (!QFileInfo::exists(archivo) || !QFileInfo::exists(archivoEst)) {
        CrearCarpeta(datos);
        const schema::DemoPaths p = schema::CreateDemo(datos, [](QString t) { return CifrarClave(t); });
        servidor = p.server;
        base = p.database;
    }

    // The demo's report templates, where the folder has none of that name.
    for (const QString& nombre : schema::demoReportFiles())
        if (rt::FindFileNoCase(carpeta, nombre).isEmpty())
            rt::SaveFileAtomic(QDir(carpeta).filePath(nombre), schema::demoReportFile(nombre));
    // The pictures printed beside the invoice QR, likewise.
    for (const QString& nombre : schema::demoPictureFiles())
        if (rt::FindFileNoCase(carpeta, nombre).isEmpty())
            rt::SaveFileAtomic(QDir(carpeta).filePath(nombre), schema::demoPictureFile(nombre));

    const QString seccion = SeccionBaseDeDatos(NombrePC(), UsuarioWindows());
    QString ini = rt::FindFileNoCase(carpeta, kArchivoIni);
    if (ini.isEmpty()) ini = QDir(carpeta).filePath(QStringLiteral("KD714MZ.INI"));
    QStringList lineas;
    if (QFileInfo::exists(ini)) {
        lineas = rt::ReadLines(ini);
        const QString cabecera = QLatin1Char('[') + seccion + QLatin1Char(']');
        for (const QString& l : lineas)
            if (l.trimmed().compare(cabecera, Qt::CaseInsensitive) == 0) return;
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty()) lineas << QString();
    }
    lineas << QLatin1Char('[') + seccion + QLatin1Char(']') << QStringLiteral("Servidor=") + servidor
           << QStringLiteral("DbName=") + base
           << QStringLiteral("Usuario=") + CifrarClave(QString::fromLatin1(schema::kDemoUser))
           << QStringLiteral("UserPassWord=") + CifrarClave(QString::fromLatin1(schema::kDemoPassword));
    rt::WriteLines(ini, lineas);
}

}  // namespace frame
