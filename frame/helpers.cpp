#include "frame/helpers.h"

#include "db/db_dll.h"
#include "frame/config.h"
#include "frame/session.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/datos_equipo.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::int64_t Potencia10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// |scaled| / div rounded with an exact half going to the even neighbour.
std::uint64_t DividirParAlPar(std::uint64_t a, std::uint64_t div) {
    std::uint64_t q = a / div, r = a % div;
    if (r * 2 > div || (r * 2 == div && (q & 1))) ++q;
    return q;
}

QString Agrupado(const QString& digitos, QChar sep) {
    QString out;
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digitos[i];
    }
    return out;
}

// "#####00": at least two digits.
QString DosDigitos(std::int64_t v) {
    const QString d = QString::number(std::llabs(v)).rightJustified(2, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + d : d;
}

QString CarpetaPrograma() { return suite::gUtilidades().CarpetaConBarra(rt::ProgramFolder()); }

// Asked of the file system without opening the file: the file may be one
// of the program's open databases, and closing any descriptor of it would
// let go of the locks its connections hold on it.
bool SePuedeLeer(const QString& nombre) {
    if (nombre.isEmpty()) return false;
    const QByteArray ruta = QFile::encodeName(rt::ResolvePathNoCase(nombre));
    struct stat st;
    if (::stat(ruta.constData(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::faccessat(AT_FDCWD, ruta.constData(), R_OK, AT_EACCESS) == 0;
}

QDateTime ComoFechaHora(const rt::Variant& v) {
    if (v.kind() == rt::Variant::Kind::Date) return rt::ToQDateTime(v.toDate());
    const QString s = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(s.left(19), Qt::ISODate);
    if (!d.isValid()) d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid()) {
        bool ok = false;
        const rt::Date serial = rt::ParseDate(s, &ok);
        if (ok) d = rt::ToQDateTime(serial);
    }
    return d;
}

}  // namespace

QString FmtMoneda(QString Importe, int Decimales, bool ConSeparador, db::Ref<std::int16_t> Ancho) {
    if (Decimales == -3) return Importe;
    int dec = Decimales;
    if (dec == -1) dec = rt::CInt(rt::Val(gSesion().gCantidadDecimales));
    if (dec == 0) dec = rt::locale().currencyDigits;
    if (dec == -2) dec = 0;
    if (dec < 0) throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("Invalid procedure call or argument"));

    const rt::Currency valor = suite::gUtilidades().ValorNumerico(Importe);
    const bool negativo = valor.scaled < 0;
    const std::uint64_t magnitud =
        negativo ? 0ULL - static_cast<std::uint64_t>(valor.scaled) : static_cast<std::uint64_t>(valor.scaled);
    QString entero, fraccion;
    if (dec < 4) {
        const std::uint64_t q = DividirParAlPar(magnitud, std::uint64_t(Potencia10(4 - dec)));
        const std::uint64_t escala = std::uint64_t(Potencia10(dec));
        entero = QString::number(q / escala);
        if (dec > 0) fraccion = QString::number(q % escala).rightJustified(dec, QLatin1Char('0'));
    } else {
        entero = QString::number(magnitud / 10000);
        fraccion = QString::number(magnitud % 10000).rightJustified(4, QLatin1Char('0')) + QString(dec - 4, QLatin1Char('0'));
    }
    const rt::Locale& loc = rt::locale();
    QString texto = ConSeparador ? Agrupado(entero, loc.thousandsSeparator) : entero;
    if (dec > 0) texto += loc.decimalSeparator + fraccion;
    bool cero = entero == QLatin1String("0");
    for (QChar c : fraccion) cero = cero && c == QLatin1Char('0');
    if (negativo && !cero) texto.prepend(QLatin1Char('-'));

    if (*Ancho > 0) {
        if (*Ancho > 25) Ancho = std::int16_t(25);
        texto = suite::gUtilidades().AlinearDerecha(texto, *Ancho);
    }
    return texto;
}

QString SeparadorHora(double Minutos, db::Ref<std::int32_t> Horas, db::Ref<std::int32_t> Resto, bool DosPuntos) {
    QString aux;
    QString separador = Cfg(QStringLiteral("SeparadorHora"), aux, QStringLiteral("DATOS"));
    if (DosPuntos) separador = QStringLiteral(":");
    if (separador.trimmed().isEmpty()) separador = QStringLiteral(":");

    if (separador != QLatin1String(".")) {
        const std::int32_t total = rt::CLng(Minutos);
        Horas = total / 60;
        Resto = total % 60;
        return DosDigitos(*Horas) + separador + DosDigitos(*Resto);
    }
    QString texto = rt::Format(rt::Variant(Minutos / 60.0), QStringLiteral("#####.00"));
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

QString RutaCompleta(const QString& Nombre) {
    if (Nombre.size() <= 2) return QString();
    const bool absoluta = Nombre.startsWith(QLatin1String("\\\\")) || Nombre.at(1) == QLatin1Char(':') ||
                          Nombre.startsWith(QLatin1Char('/'));
    const bool esArchivo = Nombre.indexOf(QLatin1Char('.'), 1) >= 0;
    if (esArchivo) return absoluta ? Nombre : CarpetaPrograma() + Nombre;
    return suite::gUtilidades().CarpetaConBarra(absoluta ? Nombre : CarpetaPrograma() + Nombre);
}

bool ExisteArchivo(const QString& Nombre) { return SePuedeLeer(Nombre); }

bool ArchivoExiste(const QString& Nombre) {
    QString n = Nombre;
    n.remove(QLatin1Char('"'));
    return SePuedeLeer(n);
}

QString SeparadorDecimal() {
    const QString t = rt::CStr(rt::Variant(10.0 / 3.0));
    return t.contains(QLatin1Char(',')) ? QStringLiteral(",") : QStringLiteral(".");
}

QDateTime FechaServidor() {
    bool leida = false;
    QDateTime resultado;
    ado::Recordset rs;
    try {
        QString sql = QStringLiteral("select  getDate() as fecha");
        gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (rs.State() == ado::adStateOpen && !rs.EOF()) {
            const QDateTime d = ComoFechaHora(rs["Fecha"].Value());
            if (d.isValid()) {
                const QTime t = d.time();
                resultado = QDateTime(d.date(), QTime(t.hour(), t.minute(), t.second()));
                leida = true;
            }
        }
    } catch (const rt::RuntimeError&) {
    }
    try {
        gDB().CierraRecordset(rs);
    } catch (const rt::RuntimeError&) {
    }
    if (leida) return resultado;

    // No answer from the server: the operation date when the session works on
    // a fixed day, else the workstation's clock.
    if (gSesion().gUtilizarFechaDia) {
        QString aux;
        const QString fecha = Cfg(QStringLiteral("FECHAOPERHASTA"), aux, QStringLiteral("DATOS"));
        bool ok = false;
        const rt::Date d = rt::ParseDate(fecha.trimmed(), &ok);
        if (ok && !fecha.trimmed().isEmpty()) return rt::ToQDateTime(d);
    }
    return ui::Now();
}

void AbrirArchivoExterno(QString Archivo, bool Minimizado) {
    if (!Archivo.contains(QLatin1Char('"')) && Archivo.contains(QLatin1Char(' ')))
        Archivo = QLatin1Char('"') + Archivo + QLatin1Char('"');
    suite::gDatosEquipo().EjecutarArchivo(0, QString(), Archivo, QString(), QString(), Minimizado ? 6 : 1);
}

bool TieneApostrofe(const QString& Texto) { return Texto.contains(QLatin1Char('\'')); }

QString DescripcionConRuta(const rt::RuntimeError& e) {
    const QString ruta = e.Source.trimmed();
    const bool esRuta = ruta.contains(QLatin1Char('/')) || ruta.contains(QLatin1Char('\\'));
    if (!esRuta || e.Description.contains(ruta)) return e.Description;
    return e.Description + QStringLiteral(": ") + QDir::toNativeSeparators(ruta);
}
