#include "platform/suite/utilidades.h"

#include "platform/runtime/currency.h"
#include "platform/runtime/numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace suite {

namespace {
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }
}  // namespace

QString Utilidades::AlinearDerecha(const QString& Texto, int Largo) const {
    if (Largo <= 0) return QString();
    return Texto.size() >= Largo ? Texto.left(Largo) : Texto.rightJustified(Largo, QLatin1Char(' '));
}

QString Utilidades::AlinearIzquierda(const QString& Texto, int Largo) const {
    if (Largo <= 0) return QString();
    return Texto.leftJustified(Largo, QLatin1Char(' '), true);
}

rt::Currency Utilidades::ValorNumerico(const QString& Texto) const {
    bool ok = false;
    rt::Currency c = rt::CurrencyFromLocaleText(Texto, &ok);
    return ok ? c : rt::Currency{};
}

std::int32_t Utilidades::ValorEntero(const QString& Texto) const {
    const rt::Currency c = ValorNumerico(Texto);
    // Half to even on the exact fixed-point value.
    std::int64_t q = c.scaled / 10000, r = c.scaled % 10000;
    if (r < 0) { r += 10000; q -= 1; }
    if (r > 5000 || (r == 5000 && q % 2 != 0)) q += 1;
    if (q < INT32_MIN || q > INT32_MAX) rt::Raise(rt::errOverflow);
    return std::int32_t(q);
}

rt::Variant Utilidades::ValorSinNulo(const rt::Variant& Valor) const {
    if (Valor.isNull() || Valor.isEmpty()) return rt::Variant(QString());
    return Valor;
}

int Utilidades::CantidadPalabras(const QString& Texto) const {
    int n = 0;
    bool inWord = false;
    for (QChar c : Texto) {
        bool blank = isBlank(c);
        if (!blank && !inWord) ++n;
        inWord = !blank;
    }
    return n;
}

QString Utilidades::QuitarCaracteres(const QString& Texto, const QString& c1, const QString& c2,
                                     const QString& c3) const {
    QString s = Texto;
    for (const QString* c : {&c1, &c2, &c3})
        if (!c->isEmpty()) s.remove(*c);
    return s;
}

QString Utilidades::Reemplazar(const QString& Texto, const QString& Buscar, const QString& Reemplazo) const {
    if (Buscar.isEmpty()) return Texto;
    QString s = Texto;
    return s.replace(Buscar, Reemplazo);
}

QString Utilidades::ReemplazarCadena(const QString& Texto, const QString& Buscar, const QString& Reemplazo) const {
    return Reemplazar(Texto, Buscar, Reemplazo);
}

void Utilidades::AjustarFormulario(QWidget* Formulario, bool Opcion) const {
    if (!Formulario) return;
    QScreen* screen = Formulario->screen() ? Formulario->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = Formulario->frameGeometry();
    if (Opcion) frame.moveCenter(area.center());
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    Formulario->move(frame.topLeft());
}

QString Utilidades::LimpiarTexto(const QString& Texto) const {
    static const QString removed = QStringLiteral("'\"*?<>|");
    QString out;
    out.reserve(Texto.size());
    for (QChar c : Texto) {
        if (removed.contains(c)) continue;
        out += isControl(c) ? QLatin1Char(' ') : c;
    }
    return out;
}

QString Utilidades::FormatoCodigo(const QString& Texto, int Largo) const {
    const QString code = Texto.trimmed();
    return Largo > code.size() ? code.leftJustified(Largo, QLatin1Char(' ')) : code;
}

QString Utilidades::NormalizarTexto(const QString& Texto) const {
    QString out;
    out.reserve(Texto.size());
    for (QChar c : Texto) {
        QChar n = (isControl(c) || c.unicode() == 0xA0) ? QLatin1Char(' ') : c;
        if (n == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) continue;
        out += n;
    }
    return out;
}

int Utilidades::MostrarError(const rt::RuntimeError& Error, int Botones, const QString& Rutina) const {
    QString text = QStringLiteral("Error N° %1\r\n%2").arg(Error.Number).arg(Error.Description.trimmed());
    if (!Rutina.trimmed().isEmpty()) text += QStringLiteral("\r\nRutina: ") + Rutina.trimmed();
    return ui::MsgBox(text, ui::vbCritical + Botones, QString());
}

QString Utilidades::CarpetaConBarra(const QString& Carpeta) const {
    if (Carpeta.isEmpty() || Carpeta.endsWith(QLatin1Char('/')) || Carpeta.endsWith(QLatin1Char('\\'))) return Carpeta;
    const bool backslashes = Carpeta.contains(QLatin1Char('\\')) && !Carpeta.contains(QLatin1Char('/'));
    return Carpeta + (backslashes ? QLatin1Char('\\') : QLatin1Char('/'));
}

bool Utilidades::EstaEnLista(const rt::Variant& Valor, const QList<rt::Variant>& Lista) const {
    if (Valor.isNull()) return false;
    auto trimmedEnd = [](QString s) {
        while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
        return s;
    };
    for (const rt::Variant& e : Lista) {
        if (e.isNull()) continue;
        if (Valor.isNumeric() && e.isNumeric()) {
            if (Valor.toDouble() == e.toDouble()) return true;
            continue;
        }
        if (trimmedEnd(Valor.toString()).compare(trimmedEnd(e.toString()), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool Utilidades::EstaEnLista(const QString& Valor, const QStringList& Lista) const {
    QList<rt::Variant> list;
    list.reserve(Lista.size());
    for (const QString& s : Lista) list.append(rt::Variant(s));
    return EstaEnLista(rt::Variant(Valor), list);
}

QString Utilidades::TextoCampoFijo(const QString& Texto) const {
    QString s = Texto;
    int nul = s.indexOf(QChar(0));
    if (nul >= 0) s.truncate(nul);
    while (!s.isEmpty() && s.back() == QLatin1Char(' ')) s.chop(1);
    return s;
}

Utilidades& gUtilidades() {
    static Utilidades* instance = new Utilidades;  // kept until the program ends
    return *instance;
}

}  // namespace suite
