#include "frame/skin.h"

#include "db/db_dll.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/archivo_ini.h"
#include "platform/suite/datos_equipo.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

std::int16_t gSkin = 0;

namespace {

template <class F>
void Intentar(F&& f) {
    try {
        f();
    } catch (const rt::RuntimeError&) {
    }
}

QString ConBarra(const QString& carpeta) {
    return carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')) ? carpeta : carpeta + QLatin1Char('/');
}

// Styles are shared by every skinned window and live as long as the program,
// so no window is ever left pointing at a style that was deleted.
QStyle* EstiloCompartido(const QString& nombre) {
    static QHash<QString, QStyle*> estilos;
    const QString k = nombre.toLower();
    auto it = estilos.find(k);
    if (it == estilos.end()) it = estilos.insert(k, QStyleFactory::create(nombre));
    return it.value();
}

}  // namespace

SkinFramework::SkinFramework(QWidget* ventana) : QObject(ventana) { setObjectName(QStringLiteral("SkinFramework1")); }

SkinFramework::~SkinFramework() = default;

QString SkinFramework::EstiloQtDe(const QString& RutaEstilo) {
    const QString n = RutaEstilo.toLower();
    if (n.contains(QLatin1String("winxp"))) return QStringLiteral("Windows");
    return QStringLiteral("Fusion");
}

void SkinFramework::LoadSkin(const QString& RutaEstilo, const QString& IniEstilo) {
    const QString ruta = rt::NormalizePath(RutaEstilo);
    QString hoja;
    if (IniEstilo.isEmpty()) {
        const QFileInfo fi(ruta);
        hoja = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".qss");
    } else {
        hoja = ConBarra(ruta) + QFileInfo(IniEstilo).completeBaseName() + QStringLiteral(".qss");
    }
    QFile f(rt::ResolvePathNoCase(hoja));
    if (!f.open(QIODevice::ReadOnly)) throw rt::RuntimeError(rt::errFileNotFound, QStringLiteral("File not found"));
    hoja_ = QString::fromUtf8(f.readAll());
    archivoHoja_ = f.fileName();
    estiloQt_ = EstiloQtDe(RutaEstilo);
}

void SkinFramework::ApplyWindow(QWidget* ventana) {
    if (!ventana || estiloQt_.isEmpty()) throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("No skin loaded"));
    if (QStyle* estilo = EstiloCompartido(estiloQt_)) {
        ventana->setStyle(estilo);
        for (QWidget* w : ventana->findChildren<QWidget*>()) w->setStyle(estilo);
    }
    ventana->setStyleSheet(hoja_);
}

EstiloSkin EstiloDeNumero(int numero) {
    switch (numero) {
    case 1: return {QStringLiteral("Styles\\Vista.cjstyles"), QString()};
    case 2: return {QStringLiteral("Styles\\WinXP.Luna.cjstyles"), QString()};
    case 3: return {QStringLiteral("Styles\\WinXP.Royale.cjstyles"), QString()};
    case 4: return {QStringLiteral("Styles\\iTunes"), QStringLiteral("Normalitunes.ini")};
    default: return {QStringLiteral("Styles\\Office2007.cjstyles"), QString()};
    }
}

void CargarSkin(QWidget* Ventana) {
    QString valor;
    Intentar([&] {
        const QString seccion = suite::gDatosEquipo().UsuarioWindows().toUpper() + QLatin1Char('_') +
                                gDB().gDBName.toUpper() + QStringLiteral("Styles");
        valor = suite::gArchivoIni().LeerValor(QStringLiteral("kd714mz.ini"), seccion, QStringLiteral("Styles"),
                                              QStringLiteral("4"));
    });
    Intentar([&] { gSkin = rt::CInt(rt::Val(valor)); });  // too large: keeps the previous number
    const EstiloSkin estilo = EstiloDeNumero(gSkin);
    SkinFramework* skin = Ventana ? Ventana->findChild<SkinFramework*>(QStringLiteral("SkinFramework1")) : nullptr;
    if (!skin) return;  // a window without the control keeps its look
    Intentar([&] { skin->LoadSkin(rt::ProgramFolder() + estilo.ruta, estilo.ini); });
    Intentar([&] { skin->ApplyWindow(Ventana); });
    skin->ApplyOptions |= 1;
}
