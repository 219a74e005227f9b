#include "scanner/codigo_escaneado.h"

#include "platform/ado/ado.h"

#include "platform/runtime/ansi.h"
#include "platform/runtime/err.h"
#include "platform/runtime/numbers.h"

#include <QStringDecoder>
#include <array>
#include <cmath>
#include <limits>

QString TextoArchivoEscaner(const QByteArray& contenido) {
    static const QByteArray kMarcaUtf8("\xEF\xBB\xBF");
    if (contenido.startsWith(kMarcaUtf8)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString texto = utf8.decode(QByteArrayView(contenido).sliced(kMarcaUtf8.size()));
        if (!utf8.hasError()) return texto;
    }
    return rt::DecodeAnsi(contenido);
}

namespace {

// The letter of a code: one character, shared for the ASCII ones.
QString Letra(QChar c) {
    static const std::array<QString, 128> ascii = [] {
        std::array<QString, 128> t;
        for (int i = 0; i < 128; ++i) t[size_t(i)] = QString(QChar(i));
        return t;
    }();
    return c.unicode() < 128 ? ascii[c.unicode()] : QString(c);
}

// The usual code: a letter that is not a blank followed by at most nine
// digits, no "*". Its id is those digits as written (the general reading
// gives the same); false for any other code.
bool CodigoComun(QStringView codigo, CodigoEscaneado& r) {
    if (codigo.isEmpty() || codigo.size() > 10 || codigo.front().isSpace() || codigo.front() == QLatin1Char('*')) return false;
    std::int32_t id = 0;
    for (QChar c : codigo.sliced(1)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        id = id * 10 + (c.unicode() - '0');
    }
    r.letra = Letra(codigo.front());
    r.id = id;
    return true;
}

}  // namespace

CodigoEscaneado LeerCodigoEscaneado(const QString& linea) {
    CodigoEscaneado r;
    const qsizetype coma = linea.indexOf(QLatin1Char(','));
    if (coma < 0) return r;
    r.cuenta = true;
    if (CodigoComun(QStringView(linea).first(coma), r)) return r;
    QString codigo = linea.left(coma);
    codigo.remove(QLatin1Char('*'));
    if (codigo.trimmed().isEmpty()) {
        r.letra = codigo;
        return r;
    }
    double valor = 0;
    try {
        valor = rt::Val(codigo.mid(1));
    } catch (const rt::RuntimeError&) {
        valor = 0;  // beyond the number range: no usable id
    }
    const double redondeado = std::nearbyint(valor);  // half to even in the default rounding mode
    if (std::isfinite(redondeado) && redondeado >= std::numeric_limits<std::int32_t>::min() &&
        redondeado <= std::numeric_limits<std::int32_t>::max())
        r.id = std::int32_t(redondeado);
    r.letra = codigo.left(1);
    return r;
}

bool EsLetra(const QString& letra, QChar c) {
    return letra.size() == 1 && letra.at(0).toUpper() == c.toUpper();
}

QString ElegirVista(const QString& letra) {
    if (EsLetra(letra, QLatin1Char('C'))) return QStringLiteral("V_MV_TROPA_CUARTEODESP");
    if (EsLetra(letra, QLatin1Char('M'))) return QStringLiteral("V_MV_TROPA_MENUDENCIAS");
    if (EsLetra(letra, QLatin1Char('E'))) return QStringLiteral("V_MV_TROPA_EMPAQUE");
    return QStringLiteral("V_MV_TROPA_ROMANEO");
}

QString ConsultaVista(const QString& vista) {
    if (vista == QLatin1String("V_MV_TROPA_CUARTEODESP"))
        return QStringLiteral(
                   "select top 1000 a.id, A.idTropa, A.idPlanilla, A.Orden , OrdenPlanilla,A.Secuencia AS ANIMAL, "
                   "A.kg AS kgi, b.FechaDte , b.FechaHoraFinRomaneo, ISNULL(c.nroRemito,A.IdComprobante) AS nroRemito, "
                   "'congelado' AS congelado , 'DIENTES' AS DIENTES,  A.IdArticulo AS CATEGORIA, R.DESCRIPCION   "
                   "from V_MV_TROPA_CUARTEODESP A") +
               QStringLiteral(
                   " INNER JOIN V_MV_TROPA B ON A.idPlanilla = B.idPlanillaMatanza AND A.idTropa = B.IdTropa "
                   "left outer join V_MV_TROPA_STOCK c on a.idTropa = c.idTropa and a.idPlanilla = c.idPlanilla "
                   "and a.Secuencia = c.secuencia and c.lado = ?") +
               QStringLiteral(" ") +
               QStringLiteral(" inner join V_MA_ARTICULOS R ON A.IdArticulo = R.IDARTICULO  WHERE A.id = ?");
    if (vista == QLatin1String("V_MV_TROPA_EMPAQUE"))
        return QStringLiteral(
                   "select E.ID, idTropa, idPlanilla, Orden , Secuencia, E.IdArticulo AS categoria, A.DESCRIPCION , "
                   "kg AS KGI, Congelado, e.bultos as Animal,  '' AS DIENTES, FechaAlta AS fechadte, "
                   "FechaElaboracion AS fechahorafinromaneo, IdPreparacion,     "
                   "ISNULL(IdComprobante, IdPreparacion) AS nroremito  from V_MV_TROPA_EMPAQUE E  ") +
               QStringLiteral(" INNER JOIN V_MA_ARTICULOS A  ON  E.IdArticulo = A.IDARTICULO where E.ID = ?");
    if (vista == QLatin1String("V_MV_TROPA_MENUDENCIAS"))
        return QStringLiteral(
                   "select M.ID, idTropa, idPlanilla, Orden , Secuencia, M.IdArticulo AS categoria, A.DESCRIPCION , "
                   "kg AS KGI, '' AS Congelado, M.bultos as Animal,  '' AS DIENTES, FechaAlta AS fechadte, "
                   "FechaElaboracion AS fechahorafinromaneo, IdPreparacion,     "
                   "ISNULL(IdComprobante, IdPreparacion) AS nroremito  from V_MV_TROPA_MENUDENCIAS M  ") +
               QStringLiteral(" INNER JOIN V_MA_ARTICULOS A  ON  M.IdArticulo = A.IDARTICULO where M.ID = ?");
    return QStringLiteral(
               "        SELECT top 1000 a.id, A.idTropa, A.idPlanilla , A.Orden, OrdenPlanilla, A.Secuencia AS ANIMAL, "
               "A.KGD, A.KGI, A.categoria, A.dientes, A.Congelado, b.FechaDte , b.FechaHoraFinRomaneo,  "
               "ISNULL(c.nroRemito,IdComprobante) AS nroRemito, '' AS Descripcion ") +
           QStringLiteral(
               " FROM V_MV_TROPA_ROMANEO A INNER JOIN V_MV_TROPA B ON A.idPlanilla = B.idPlanillaMatanza AND "
               "A.idTropa = B.IdTropa left outer join V_MV_TROPA_STOCK c on a.idTropa = c.idTropa and "
               "a.idPlanilla = c.idPlanilla and a.Secuencia = c.secuencia and c.lado = ?") +
           QStringLiteral(" ") + QStringLiteral(" WHERE A.id = ?");
}

bool VistaConLado(const QString& vista) {
    return vista == QLatin1String("V_MV_TROPA_ROMANEO") || vista == QLatin1String("V_MV_TROPA_CUARTEODESP");
}

std::vector<rt::Variant> ValoresVista(const QString& vista, const QString& letra, std::int32_t id) {
    if (VistaConLado(vista)) return {rt::Variant(letra), rt::Variant(long(id))};
    return {rt::Variant(long(id))};
}

QString SentenciaVista(const QString& vista, const QString& letra, std::int32_t id) {
    return ado::Command(ConsultaVista(vista)).textWith(ValoresVista(vista, letra, id));
}
