#include "platform/runtime/variant.h"

#include "platform/runtime/dates.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {
// Half to even, as the language's whole-number conversions round.
double roundHalfEven(double v) {
    double r = std::nearbyint(v);  // default FE_TONEAREST is half to even
    return r;
}

QString numberText(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<long long>(d));
    return QString::number(d, 'g', 15);
}

QString currencyText(std::int64_t scaled) {
    bool neg = scaled < 0;
    unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
    QString s = QString::number(a / 10000);
    unsigned long long frac = a % 10000;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

// "dd/MM/yyyy", and " HH:mm:ss" when there is a time; worked out from the
// serial alone (no local-time conversion of the C library per value).
QString dateText(double serial) {
    const double whole = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - whole) * 86400000.0);
    QDate d = QDate(1899, 12, 30).addDays(qint64(whole));
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms -= 86400000;
    }
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    const int secs = int((ms + 500) / 1000);
    if (year < 0 || year > 9999) {
        char buf[48];
        int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
        if (secs > 0) std::snprintf(buf + n, sizeof buf - size_t(n), " %02d:%02d:%02d", secs / 3600 % 24, secs / 60 % 60, secs % 60);
        return QString::fromLatin1(buf);
    }
    // The same digits as "%02d/%02d/%04d %02d:%02d:%02d", written directly:
    // every date cell of a list goes through here.
    char16_t out[19];
    auto digits = [&](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) out[at + i] = char16_t(u'0' + value % 10);
    };
    digits(0, day, 2);
    out[2] = u'/';
    digits(3, month, 2);
    out[5] = u'/';
    digits(6, year, 4);
    if (secs <= 0) return QString(reinterpret_cast<const QChar*>(out), 10);
    out[10] = u' ';
    digits(11, secs / 3600 % 24, 2);
    out[13] = u':';
    digits(14, secs / 60 % 60, 2);
    out[16] = u':';
    digits(17, secs % 60, 2);
    return QString(reinterpret_cast<const QChar*>(out), 19);
}
}  // namespace

Currency Currency::fromDouble(double v) { return Currency{static_cast<std::int64_t>(roundHalfEven(v * 10000.0))}; }

bool Variant::isNumeric() const {
    Kind k = kind();
    return k == Kind::Int || k == Kind::Double || k == Kind::Currency;
}

QString Variant::toString() const {
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null: return QString();
    case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int: return QString::number(std::get<std::int64_t>(v_));
    case Kind::Double: return numberText(std::get<double>(v_));
    case Kind::Currency: return currencyText(std::get<Currency>(v_).scaled);
    case Kind::Date: return dateText(std::get<Date>(v_).serial);
    case Kind::Text: return std::get<QString>(v_);
    case Kind::Bytes: return QString::fromLatin1(std::get<QByteArray>(v_));
    }
    return QString();
}

double Variant::toDouble() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? -1.0 : 0.0;
    case Kind::Int: return double(std::get<std::int64_t>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Currency: return std::get<Currency>(v_).toDouble();
    case Kind::Date: return std::get<Date>(v_).serial;
    case Kind::Text: {
        bool ok = false;
        double d = std::get<QString>(v_).trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

std::int64_t Variant::toInt64() const {
    if (kind() == Kind::Int) return std::get<std::int64_t>(v_);
    return static_cast<std::int64_t>(roundHalfEven(toDouble()));
}

bool Variant::toBool() const {
    if (kind() == Kind::Bool) return std::get<bool>(v_);
    if (kind() == Kind::Text) {
        QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QStringLiteral("verdadero"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return toDouble() != 0.0;
}

Currency Variant::toCurrency() const {
    if (kind() == Kind::Currency) return std::get<Currency>(v_);
    if (kind() == Kind::Int) return Currency{std::get<std::int64_t>(v_) * 10000};
    return Currency::fromDouble(toDouble());
}

QByteArray Variant::toBytes() const {
    if (kind() == Kind::Bytes) return std::get<QByteArray>(v_);
    if (kind() == Kind::Text) return std::get<QString>(v_).toUtf8();
    return QByteArray();
}

Date Variant::toDate() const {
    if (kind() == Kind::Date) return std::get<Date>(v_);
    return Date{toDouble()};
}

}  // namespace rt
