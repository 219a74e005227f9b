/*
 * Turns values into text that can stand in a statement or connection string, and classifies column
 * type codes. LiteralSQL formats doubles and currency through TextoDecimal, while CodigoTipo gives
 * the code that the EsTipo tests take.
 */
#include "db/sql_literals.h"

#include "platform/runtime/currency.h"
#include "platform/runtime/err.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/utilidades.h"

#include <cmath>

namespace db {

QString TextoDecimal(double valor) {
    if (valor == 0) return QStringLiteral("0");
    // Whole numbers under 1e15 fit qint64 with room to spare; larger ones take the fixed-point
    // path, where the cast cannot overflow.
    if (std::fabs(valor) < 1e15 && valor == std::floor(valor)) return QString::number(qint64(valor));
    // Rounds to ten decimals, then trims: 2.5 becomes "2.5000000000" and ends as "2.5". The loop
    // stops once the point is gone, so 1e15 keeps its own zeros.
    QString t = QString::number(valor, 'f', 10);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

QString TextoNumero(const QString& texto) { return TextoDecimal(rt::Val(texto)); }

QString LiteralSQL(const rt::Variant& valor, const QString& tipo) {
    // Tested before the general Null case because a number mark turns Null into 0, not NULL.
    if (tipo == QLatin1String("@")) {
        if (valor.isNull() || valor.isEmpty()) return QStringLiteral("0");
        rt::Currency c;
        if (valor.isNumeric()) {
            c = rt::CurrencyFromDouble(valor.toDouble());
        } else {
            c = suite::Utilidades().ValorNumerico(valor.toString());
        }
        return rt::CurrencyToText(c).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (valor.isNull()) return QStringLiteral("NULL");
    QString body = valor.toString();
    // Done before the quoting, so quoted and bare marks both get the plain decimal form.
    if (valor.kind() == rt::Variant::Kind::Double || valor.kind() == rt::Variant::Kind::Currency)
        body = TextoDecimal(valor.toDouble());
    if (tipo == QLatin1String("'")) return QLatin1Char('\'') + body.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return body;
}

QString ValorConexion(const QString& valor) {
    // An inner double quote alone needs no quoting; a;b"c does, because of the ";", and becomes
    // "a;b""c".
    const bool simple = !valor.contains(QLatin1Char(';')) && !valor.startsWith(QLatin1Char('"')) &&
                        !valor.startsWith(QLatin1Char('\'')) && valor == valor.trimmed();
    if (simple) return valor;
    return QLatin1Char('"') + QString(valor).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The five tests do not overlap: currency (6) and logical (11) are not counted as numeric, and the
// -1 of CodigoTipo matches none.
bool EsTipoFecha(long t) { return t == 7 || t == 64 || t == 133 || t == 134 || t == 135 || t == 137; }
bool EsTipoTexto(long t) { return t == 8 || t == 129 || t == 130 || t == 200 || t == 201 || t == 202 || t == 203; }
bool EsTipoNumerico(long t) {
    switch (t) {
    case 2: case 3: case 4: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return true;
    default:
        return false;
    }
}
bool EsTipoMoneda(long t) { return t == 6; }
bool EsTipoLogico(long t) { return t == 11; }

long CodigoTipo(const rt::Variant& tipo) {
    if (tipo.isNumeric()) return long(tipo.toInt64());
    if (tipo.isText()) {
        bool ok = false;
        const long v = tipo.toString().trimmed().toLong(&ok);
        return ok ? v : -1;
    }
    return -1;
}

}  // namespace db
