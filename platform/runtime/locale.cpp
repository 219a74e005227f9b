#include "platform/runtime/locale.h"

namespace rt {

Locale::Locale()
    : monthNames({QStringLiteral("enero"), QStringLiteral("febrero"), QStringLiteral("marzo"), QStringLiteral("abril"),
                  QStringLiteral("mayo"), QStringLiteral("junio"), QStringLiteral("julio"), QStringLiteral("agosto"),
                  QStringLiteral("septiembre"), QStringLiteral("octubre"), QStringLiteral("noviembre"),
                  QStringLiteral("diciembre")}),
      monthAbbrevs({QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
                    QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
                    QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")}),
      dayNames({QStringLiteral("domingo"), QStringLiteral("lunes"), QStringLiteral("martes"), QStringLiteral("miércoles"),
                QStringLiteral("jueves"), QStringLiteral("viernes"), QStringLiteral("sábado")}),
      dayAbbrevs({QStringLiteral("dom"), QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"),
                  QStringLiteral("jue"), QStringLiteral("vie"), QStringLiteral("sáb")}) {}

QString Locale::shortDateOrder() const {
    QString order;
    for (QChar c : shortDatePattern) {
        QChar u = c.toUpper();
        QChar k = u == QLatin1Char('D') ? QLatin1Char('D') : u == QLatin1Char('M') ? QLatin1Char('M')
                : u == QLatin1Char('Y') ? QLatin1Char('Y') : QChar();
        if (!k.isNull() && !order.contains(k)) order += k;
    }
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

namespace {
Locale& current() {
    static Locale l;
    return l;
}
}  // namespace

const Locale& locale() { return current(); }
void setLocale(const Locale& l) { current() = l; }

}  // namespace rt
