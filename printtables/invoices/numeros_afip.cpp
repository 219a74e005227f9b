#include "printtables/invoices/numeros_afip.h"

#include "frame/helpers.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"

#include <cmath>

namespace {

// The leading number of the text (blanks skipped, "." decimal point) in
// Enteros zero digits. A zero written with a sign ("-0" of "-0,5") keeps
// its sign, so an amount between -1 and 0 stays negative.
QString ParteEntera(const QString& texto, int enteros) {
    const double n = rt::Val(texto);
    QString sinBlancos = texto;
    sinBlancos.remove(QLatin1Char(' '));
    const bool negativo = n < 0 || (n == 0 && sinBlancos.startsWith(QLatin1Char('-')));
    const QString digitos = rt::Format(rt::Variant(std::fabs(n)), QString(enteros, QLatin1Char('0')));
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

}  // namespace

QString FormateaNroAS400(const QString& Texto, int Enteros, int Decimales) {
    const QChar separador = SeparadorDecimal() == QLatin1String(",") ? QLatin1Char(',') : QLatin1Char('.');
    const int p = Texto.indexOf(separador);
    QString entero, decimales;
    if (p >= 0) {
        entero = ParteEntera(Texto.left(p), Enteros);
        decimales = Texto.mid(p + 1);
        const int largo = int(decimales.trimmed().size());
        if (largo < Decimales) decimales += QString(Decimales - largo, QLatin1Char('0'));
        else decimales = decimales.left(Decimales);
    } else {
        entero = ParteEntera(Texto, Enteros);
        if (Decimales > 0) decimales = QString(Decimales, QLatin1Char('0'));
    }
    return entero + decimales.trimmed();
}

namespace {

int CodigoAFIP(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n <= 32767 ? n : 0;
}

}  // namespace

int TipoComprobanteAFIP(const QString& CodCpteAfip) { return CodigoAFIP(CodCpteAfip); }

int TipoDocumentoAFIP(const QString& documentotipo) { return CodigoAFIP(documentotipo); }
