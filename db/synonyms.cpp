#include "db/synonyms.h"

#include "db/sql_text.h"

#include <string>
#include <vector>

namespace db {

namespace {

using namespace sqltext;

struct Sinonimo {
    const char* objeto;
    const char* sinonimo;
    const char* excepto1;  // programs that read the real object
    const char* excepto2;
};

// In the order of the rewrite.
constexpr Sinonimo kSinonimos[] = {
    {"MA_CUENTAS", "SS_MA_CUENTAS", nullptr, nullptr},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO", "DORNAL_PELMIX", "KV_MURNEL"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS", nullptr, nullptr},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS", "VEZIRID", "TAVRO"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS", nullptr, nullptr},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO", nullptr, nullptr},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO", nullptr, nullptr},
};

// True when the name at p starts a table reference: after a separator, or
// after the owner "dbo." (also bracketed); "{" only where braces are allowed
// (report formulas name the chart of accounts that way).
bool InicioValido(const QString& s, int p, bool admiteLlave) {
    if (p == 0) return true;
    const QChar c = s[p - 1];
    if (c == QLatin1Char('{')) return admiteLlave;
    if (c == QLatin1Char('.')) {
        QString owner = s.left(p - 1);
        if (owner.endsWith(QLatin1Char(']'))) {
            if (!owner.endsWith(QStringLiteral("[dbo]"), Qt::CaseInsensitive)) return false;
            owner.chop(5);
        } else {
            if (!owner.endsWith(QStringLiteral("dbo"), Qt::CaseInsensitive)) return false;
            owner.chop(3);
        }
        return owner.isEmpty() || !EsCaracterNombre(owner.back()) || owner.back() == QLatin1Char('.');
    }
    return !EsCaracterNombre(c);
}

bool FinValido(const QString& s, int fin) { return fin >= s.size() || !EsCaracterNombre(s[fin]); }

// Positions of the whole-identifier references to name outside literals.
std::vector<int> Referencias(const QString& s, const QString& name, bool admiteLlave) {
    std::vector<int> out;
    int p = IndiceFuera(s, name);
    if (p < 0) return out;
    const auto dentro = MascaraLiterales(s);
    for (; p >= 0; p = IndiceFuera(s, name, p + 1, dentro)) {
        if (InicioValido(s, p, admiteLlave) && FinValido(s, p + int(name.size()))) out.push_back(p);
    }
    return out;
}

QString Reemplazar(const QString& s, const QString& name, const QString& syn, bool admiteLlave) {
    const auto refs = Referencias(s, name, admiteLlave);
    if (refs.empty()) return s;
    QString out = s;
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) out.replace(*it, int(name.size()), syn);
    return out;
}

bool Exceptuado(const Sinonimo& s, const QString& programa) {
    const QString p = programa.trimmed();
    return (s.excepto1 && p.compare(QLatin1String(s.excepto1), Qt::CaseInsensitive) == 0) ||
           (s.excepto2 && p.compare(QLatin1String(s.excepto2), Qt::CaseInsensitive) == 0);
}

// False when the text surely names none of the objects and holds no marker,
// so that no rewrite can change it: the common case. Every object name and
// the marker hold a "_", so only the text around each "_" is looked at: the
// letters on either side first, then the whole name, letter case ignored.
// Text beyond ASCII takes the full rewrite, whose comparisons fold letter
// case the Unicode way.
class FiltroSinonimos {
public:
    FiltroSinonimos() {
        buscados_.push_back(kMarcadorAdmin.toUpper().toStdString());
        for (const Sinonimo& s : kSinonimos) buscados_.emplace_back(s.objeto);
        for (const std::string& b : buscados_) {
            const std::size_t u = b.find('_');
            const unsigned antes = u > 0 ? static_cast<unsigned char>(b[u - 1]) : kCualquiera;
            const unsigned despues = u + 1 < b.size() ? static_cast<unsigned char>(b[u + 1]) : kCualquiera;
            for (unsigned x = 0; x <= kCualquiera; ++x)
                for (unsigned y = 0; y <= kCualquiera; ++y)
                    if ((antes == kCualquiera || x == antes) && (despues == kCualquiera || y == despues)) pares_[x][y] = true;
        }
    }

    bool PuedeCambiar(const QString& sql) const {
        if (!QtPrivate::isAscii(QStringView(sql))) return true;
        const char16_t* c = reinterpret_cast<const char16_t*>(sql.constData());
        const std::size_t n = std::size_t(sql.size());
        for (qsizetype p = sql.indexOf(QLatin1Char('_')); p >= 0; p = sql.indexOf(QLatin1Char('_'), p + 1)) {
            const std::size_t guion = std::size_t(p);
            const unsigned antes = guion > 0 ? mayuscula(c[guion - 1]) : kNinguna;
            const unsigned despues = guion + 1 < n ? mayuscula(c[guion + 1]) : kNinguna;
            if (!pares_[antes][despues]) continue;
            for (const std::string& b : buscados_) {
                const std::size_t primero = b.find('_');  // the name lies here when its first "_" is this one
                if (guion < primero || guion - primero + b.size() > n) continue;
                const char16_t* desde = c + (guion - primero);
                std::size_t k = 0;
                while (k < b.size() && mayuscula(desde[k]) == static_cast<unsigned char>(b[k])) ++k;
                if (k == b.size()) return true;
            }
        }
        return false;
    }

private:
    // Letters by their ASCII code; "no letter" (the text's edge) and "any"
    // take the two last places.
    static constexpr unsigned kNinguna = 128, kCualquiera = 129;
    static unsigned mayuscula(char16_t u) { return u >= u'a' && u <= u'z' ? unsigned(u - (u'a' - u'A')) : unsigned(u); }
    std::vector<std::string> buscados_;
    bool pares_[kCualquiera + 1][kCualquiera + 1] = {};
};

}  // namespace

bool PuedeReescribirse(const QString& sql) {
    static const FiltroSinonimos filtro;
    return filtro.PuedeCambiar(sql);
}

QString ReescribirSinonimos(const QString& sql, const OpcionesSinonimos& o) {
    if (!PuedeReescribirse(sql)) return sql;
    if (o.esAdmin) return QuitarMarcador(sql);
    if (!o.confidencialidad && !Referencias(sql, QStringLiteral("MV_ASIENTOS"), false).empty()) return QuitarMarcador(sql);

    // A statement that marks the chart of accounts reads the real chart everywhere.
    const bool cuentasMarcadas = ContieneFuera(sql, kMarcadorAdmin + QStringLiteral("MA_CUENTAS"));
    QString out = sql;
    for (const Sinonimo& s : kSinonimos) {
        const QString objeto = QLatin1String(s.objeto);
        const bool esCuentas = objeto == QLatin1String("MA_CUENTAS");
        if (esCuentas && cuentasMarcadas) continue;
        if (Exceptuado(s, o.programa)) continue;
        out = Reemplazar(out, objeto, QLatin1String(s.sinonimo), esCuentas);
    }
    return QuitarMarcador(out);
}

}  // namespace db
