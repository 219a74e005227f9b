#include "platform/runtime/variant.h"

#include "platform/runtime/dates.h"

#include <QDate>
#include <QTime>
#include <cmath>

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

QString dateText(double serial) {
    const QDateTime dt = ToQDateTime(Date{serial});
    QString s = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    const int secs = (dt.time().msecsSinceStartOfDay() + 500) / 1000;
    if (secs > 0) s += QLatin1Char(' ') + QTime(0, 0).addSecs(secs).toString(QStringLiteral("HH:mm:ss"));
    return s;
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

Date Variant::toDate() const {
    if (kind() == Kind::Date) return std::get<Date>(v_);
    return Date{toDouble()};
}

}  // namespace rt
