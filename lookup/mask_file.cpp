#include "lookup/mask_file.h"

#include "platform/runtime/ansi.h"
#include "platform/runtime/err.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <array>
#include <limits>

namespace lookup {
namespace {

QByteArray ansi(const QString& s) { return rt::EncodeAnsi(s); }
QString fromAnsi(const QByteArray& b) { return rt::DecodeAnsi(b); }

// Blank-filled or cut to exactly width bytes.
QByteArray campoFijo(const QString& s, int width) {
    QByteArray b = ansi(s).left(width);
    if (b.size() < width) b.append(QByteArray(width - b.size(), ' '));
    return b;
}

// Leading and trailing blanks (spaces only) removed.
QString recortar(const QString& s) {
    qsizetype a = 0, z = s.size();
    while (a < z && s[a] == QLatin1Char(' ')) ++a;
    while (z > a && s[z - 1] == QLatin1Char(' ')) --z;
    return s.mid(a, z - a);
}

QString sinNulNiFF(QString s) {
    s.remove(QChar(0));
    s.remove(QChar(0xFF));
    return s;
}

struct MascaraDefault {
    const char* tipo;
    const char* vista;
    const char* campos;
};

// The defaults, in writing order. Entry 9 carries trailing blanks that the
// blank fill swallows.
constexpr std::array<MascaraDefault, 11> kDefaults{{
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
}};

}  // namespace

QByteArray RegistroMascara(const MascaraConsulta& m) {
    QByteArray r;
    r.reserve(kLargoRegistroMascara);
    r += campoFijo(m.TipoConsulta, kLargoTipoConsulta);
    r += campoFijo(m.Vista, kLargoVista);
    r += campoFijo(m.Campos, kLargoCampos);
    r += campoFijo(m.Condicion, kLargoCondicion);
    r += "\r\n";
    return r;
}

MascaraConsulta LeerRegistroMascara(const QByteArray& bytes) {
    QByteArray b = bytes.leftJustified(kLargoRegistroMascara, ' ', true);
    MascaraConsulta m;
    m.TipoConsulta = fromAnsi(b.mid(0, kLargoTipoConsulta));
    m.Vista = fromAnsi(b.mid(100, kLargoVista));
    m.Campos = fromAnsi(b.mid(200, kLargoCampos));
    m.Condicion = fromAnsi(b.mid(700, kLargoCondicion));
    return m;
}

void EscribirMascarasDefault(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite)) {
        const bool noFolder = !QFileInfo(ruta).absoluteDir().exists();
        throw rt::RuntimeError(noFolder ? rt::errPathNotFound : rt::errPermissionDenied,
                               QStringLiteral("No se puede abrir el archivo %1: %2").arg(ruta, f.errorString()),
                               QStringLiteral("GenerarMascarasConsultas"));
    }
    for (const MascaraDefault& d : kDefaults) {
        const qint64 next = f.size() / kLargoRegistroMascara + 1;
        if (next > std::numeric_limits<qint16>::max())
            throw rt::RuntimeError(rt::errOverflow, QStringLiteral("Desbordamiento"),
                                   QStringLiteral("GenerarMascarasConsultas"));
        MascaraConsulta m;
        m.TipoConsulta = recortar(QString::fromLatin1(d.tipo));
        m.Vista = QString::fromLatin1(d.vista);
        m.Campos = recortar(QString::fromLatin1(d.campos));
        const QByteArray rec = RegistroMascara(m);
        if (!f.seek((next - 1) * kLargoRegistroMascara) || f.write(rec) != rec.size())
            throw rt::RuntimeError(rt::errDiskFull,
                                   QStringLiteral("No se puede escribir el archivo %1: %2").arg(ruta, f.errorString()),
                                   QStringLiteral("GenerarMascarasConsultas"));
    }
    f.close();
}

QString ListaCamposMascara(const QString& campos) {
    QString c = recortar(QString(campos).replace(QLatin1Char('|'), QLatin1Char(',')));
    if (c.startsWith(QLatin1Char(','))) c.remove(0, 1);
    if (c.endsWith(QLatin1Char(','))) c.chop(1);
    if (recortar(c).isEmpty()) c = QStringLiteral("*");
    return c;
}

std::optional<MascaraEncontrada> BuscarMascara(const QString& ruta, const QString& vista) {
    const QFileInfo info(ruta);
    if (!info.exists() || !info.isFile() || info.isHidden()) return std::nullopt;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString buscada = recortar(vista);
    while (!f.atEnd()) {
        const QByteArray bytes = f.read(kLargoRegistroMascara);
        if (bytes.isEmpty()) break;
        const MascaraConsulta m = LeerRegistroMascara(bytes);
        const QString nombre = recortar(sinNulNiFF(m.Vista));
        if (nombre.compare(buscada, Qt::CaseInsensitive) != 0) continue;
        return MascaraEncontrada{nombre, ListaCamposMascara(m.Campos), recortar(sinNulNiFF(m.Condicion))};
    }
    return std::nullopt;
}

}  // namespace lookup
