#include "platform/report/plantilla.h"

#include "platform/report/errores.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSizeF>
#include <cmath>

namespace report {
namespace {

// Bounds of a template's numbers: lengths in millimetres and font sizes in
// points. A number outside them is a template error, never converted.
constexpr double kMaximoMm = 1000;
constexpr double kMaximoPuntos = 200;

class Lectura {
public:
    explicit Lectura(const QString& nombre) : nombre_(nombre) {}

    [[noreturn]] void error(const QString& motivo) const {
        Fallar(errPlantilla, QStringLiteral("El reporte %1 no es válido: %2").arg(nombre_, motivo));
    }

    // A number within [minimo, maximo], checked before any use of it.
    double numero(const QJsonObject& o, const char* clave, double defecto, double minimo, double maximo) const {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return defecto;
        if (!v.isDouble()) error(QStringLiteral("\"%1\" debe ser un número").arg(QLatin1String(clave)));
        const double d = v.toDouble();
        if (!(d >= minimo && d <= maximo))  // NaN too
            error(QStringLiteral("\"%1\" está fuera de rango: %2 (va de %3 a %4)")
                      .arg(QLatin1String(clave), Numero(d), Numero(minimo), Numero(maximo)));
        return d;
    }

    // A whole number within [minimo, maximo].
    int entero(const QJsonObject& o, const char* clave, int defecto, int minimo, int maximo) const {
        const double d = numero(o, clave, defecto, minimo, maximo);
        if (d != std::floor(d))
            error(QStringLiteral("\"%1\" debe ser un número entero: %2").arg(QLatin1String(clave), Numero(d)));
        return int(d);
    }

    static QString Numero(double d) { return QString::number(d, 'g', 15); }

    QString texto(const QJsonObject& o, const char* clave, const QString& defecto = QString()) const {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return defecto;
        if (!v.isString()) error(QStringLiteral("\"%1\" debe ser un texto").arg(QLatin1String(clave)));
        return v.toString();
    }

    QJsonArray lista(const QJsonObject& o, const char* clave) const {
        const QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return {};
        if (!v.isArray()) error(QStringLiteral("\"%1\" debe ser una lista").arg(QLatin1String(clave)));
        return v.toArray();
    }

    QJsonObject objeto(const QJsonValue& v, const QString& que) const {
        if (!v.isObject()) error(QStringLiteral("%1 debe ser un objeto").arg(que));
        return v.toObject();
    }

    CampoFormula campo(const QJsonValue& v) const {
        const QString t = v.toString();
        const qsizetype punto = t.indexOf(QLatin1Char('.'));
        if (!v.isString() || punto <= 0 || punto == t.size() - 1)
            error(QStringLiteral("\"%1\" no es un campo Tabla.Columna").arg(t));
        return {t.left(punto).trimmed(), t.mid(punto + 1).trimmed()};
    }

    QList<ParCampos> pares(const QJsonArray& lista) const {
        QList<ParCampos> r;
        for (const QJsonValue& v : lista) {
            const QJsonArray par = v.toArray();
            if (!v.isArray() || par.size() != 2) error(QStringLiteral("cada vínculo es un par de campos"));
            r << ParCampos(campo(par[0]), campo(par[1]));
        }
        return r;
    }

    std::optional<NodoSeleccion> condicion(const QJsonObject& o) const {
        const QString t = texto(o, "cuando");
        try {
            return LeerSeleccion(t);
        } catch (const rt::RuntimeError& e) {
            error(e.Description);
        }
    }

    LineaPlantilla linea(const QJsonValue& v) const {
        const QJsonObject o = objeto(v, QStringLiteral("una línea"));
        LineaPlantilla l;
        l.alto = numero(o, "alto", 5, 0, kMaximoMm);
        l.cuando = condicion(o);
        const QString raya = texto(o, "raya").toLower();
        l.rayaArriba = raya == QLatin1String("arriba");
        l.rayaAbajo = raya == QLatin1String("abajo");
        if (!raya.isEmpty() && !l.rayaArriba && !l.rayaAbajo) error(QStringLiteral("\"raya\" es \"arriba\" o \"abajo\""));
        for (const QJsonValue& c : lista(o, "celdas")) l.celdas << celda(c);
        return l;
    }

    CeldaPlantilla celda(const QJsonValue& v) const {
        const QJsonObject o = objeto(v, QStringLiteral("una celda"));
        CeldaPlantilla c;
        c.x = numero(o, "x", 0, 0, kMaximoMm);
        c.ancho = numero(o, "ancho", 0, 0, kMaximoMm);
        c.segmentos = LeerSegmentos(texto(o, "texto"));
        const QString a = texto(o, "alineacion", QStringLiteral("izquierda")).toLower();
        if (a == QLatin1String("derecha")) c.alineacion = Qt::AlignRight;
        else if (a == QLatin1String("centro")) c.alineacion = Qt::AlignHCenter;
        else if (a != QLatin1String("izquierda")) error(QStringLiteral("alineación desconocida \"%1\"").arg(a));
        c.negrita = o.value(QLatin1String("negrita")).toBool(false);
        c.puntos = numero(o, "puntos", 0, 0, kMaximoPuntos);
        c.formato = texto(o, "formato");
        return c;
    }

    QList<LineaPlantilla> lineas(const QJsonObject& o, const char* clave) const {
        QList<LineaPlantilla> r;
        for (const QJsonValue& v : lista(o, clave)) r << linea(v);
        return r;
    }

private:
    QString nombre_;
};

QPageSize tamano(const QString& nombre, const Lectura& l) {
    const QString n = nombre.toUpper();
    if (n == QLatin1String("A4")) return QPageSize(QPageSize::A4);
    if (n == QLatin1String("A5")) return QPageSize(QPageSize::A5);
    if (n == QLatin1String("CARTA") || n == QLatin1String("LETTER")) return QPageSize(QPageSize::Letter);
    if (n == QLatin1String("OFICIO") || n == QLatin1String("LEGAL")) return QPageSize(QPageSize::Legal);
    l.error(QStringLiteral("tamaño de página desconocido \"%1\"").arg(nombre));
}

}  // namespace

int Plantilla::tabla(const QString& alias) const {
    for (int i = 0; i < tablas.size(); ++i)
        if (tablas[i].alias.compare(alias, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QList<Segmento> LeerSegmentos(const QString& texto) {
    QList<Segmento> r;
    auto literal = [&](const QString& t) {
        if (t.isEmpty()) return;
        if (!r.isEmpty() && r.last().tipo == Segmento::Tipo::Texto) r.last().texto += t;
        else r << Segmento{Segmento::Tipo::Texto, t, {}};
    };
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype abre = texto.indexOf(QLatin1Char('{'), i);
        const qsizetype cierra = abre < 0 ? -1 : texto.indexOf(QLatin1Char('}'), abre);
        if (abre < 0 || cierra < 0) {
            literal(texto.mid(i));
            break;
        }
        literal(texto.mid(i, abre - i));
        const QString dentro = texto.mid(abre + 1, cierra - abre - 1).trimmed();
        Segmento s;
        const qsizetype punto = dentro.indexOf(QLatin1Char('.'));
        if (dentro.startsWith(QLatin1Char('@'))) {
            s.tipo = Segmento::Tipo::Formula;
            s.texto = dentro.mid(1).trimmed();
        } else if (dentro.startsWith(QLatin1Char('='))) {
            s.tipo = Segmento::Tipo::Total;
            s.texto = dentro.mid(1).trimmed();
        } else if (dentro.compare(QLatin1String("#PAGINA"), Qt::CaseInsensitive) == 0) {
            s.tipo = Segmento::Tipo::Pagina;
        } else if (dentro.compare(QLatin1String("#PAGINAS"), Qt::CaseInsensitive) == 0) {
            s.tipo = Segmento::Tipo::Paginas;
        } else if (punto > 0 && punto < dentro.size() - 1) {
            s.tipo = Segmento::Tipo::Campo;
            s.campo = {dentro.left(punto).trimmed(), dentro.mid(punto + 1).trimmed()};
        } else {
            literal(texto.mid(abre, cierra - abre + 1));
            i = cierra + 1;
            continue;
        }
        r << s;
        i = cierra + 1;
    }
    return r;
}

Plantilla LeerPlantilla(const QByteArray& json, const QString& nombre) {
    const Lectura l(nombre);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        l.error(QStringLiteral("%1 (posición %2)").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject()) l.error(QStringLiteral("no es un objeto JSON"));
    const QJsonObject o = doc.object();

    Plantilla p;
    p.titulo = l.texto(o, "titulo", QFileInfo(nombre).completeBaseName());
    if (o.contains(QLatin1String("pagina"))) {
        const QJsonObject pag = l.objeto(o.value(QLatin1String("pagina")), QStringLiteral("\"pagina\""));
        p.tamano = tamano(l.texto(pag, "tamano", QStringLiteral("A4")), l);
        const QString orientacion = l.texto(pag, "orientacion", QStringLiteral("vertical")).toLower();
        if (orientacion == QLatin1String("horizontal")) p.orientacion = QPageLayout::Landscape;
        else if (orientacion != QLatin1String("vertical")) l.error(QStringLiteral("orientación desconocida"));
        if (pag.contains(QLatin1String("margenes"))) {
            const QJsonObject m = l.objeto(pag.value(QLatin1String("margenes")), QStringLiteral("\"margenes\""));
            p.margenes = QMarginsF(l.numero(m, "izquierdo", 15, 0, kMaximoMm), l.numero(m, "superior", 12, 0, kMaximoMm),
                                   l.numero(m, "derecho", 15, 0, kMaximoMm), l.numero(m, "inferior", 12, 0, kMaximoMm));
        }
        // The margins leave room on the page.
        QSizeF hoja = p.tamano.size(QPageSize::Millimeter);
        if (p.orientacion == QPageLayout::Landscape) hoja.transpose();
        const QMarginsF& m = p.margenes;
        if (m.left() + m.right() >= hoja.width())
            l.error(QStringLiteral("los márgenes \"izquierdo\" %1 y \"derecho\" %2 no dejan lugar en una página de %3 mm de ancho")
                        .arg(Lectura::Numero(m.left()), Lectura::Numero(m.right()), Lectura::Numero(hoja.width())));
        if (m.top() + m.bottom() >= hoja.height())
            l.error(QStringLiteral("los márgenes \"superior\" %1 e \"inferior\" %2 no dejan lugar en una página de %3 mm de alto")
                        .arg(Lectura::Numero(m.top()), Lectura::Numero(m.bottom()), Lectura::Numero(hoja.height())));
    }
    if (o.contains(QLatin1String("fuente"))) {
        const QJsonObject f = l.objeto(o.value(QLatin1String("fuente")), QStringLiteral("\"fuente\""));
        p.familia = l.texto(f, "familia", p.familia);
        p.puntos = l.numero(f, "puntos", p.puntos, 1, kMaximoPuntos);
    }

    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QJsonValue& v : l.lista(o, "tablas")) {
        const QJsonObject t = l.objeto(v, QStringLiteral("una tabla"));
        TablaPlantilla tabla;
        tabla.tabla = l.texto(t, "tabla");
        tabla.alias = l.texto(t, "alias", tabla.tabla);
        if (!identificador.match(tabla.tabla).hasMatch()) l.error(QStringLiteral("nombre de tabla no válido \"%1\"").arg(tabla.tabla));
        if (tabla.alias.trimmed().isEmpty() || tabla.alias.contains(QLatin1Char('.')) || p.tabla(tabla.alias) >= 0)
            l.error(QStringLiteral("alias de tabla no válido o repetido \"%1\"").arg(tabla.alias));
        const QString u = l.texto(t, "union", QStringLiteral("interna")).toLower();
        tabla.izquierda = u == QLatin1String("izquierda");
        if (!tabla.izquierda && u != QLatin1String("interna")) l.error(QStringLiteral("unión desconocida \"%1\"").arg(u));
        tabla.en = l.pares(l.lista(t, "en"));
        if (!p.tablas.isEmpty() && tabla.en.isEmpty())
            l.error(QStringLiteral("la tabla %1 no dice cómo se une").arg(tabla.alias));
        p.tablas << tabla;
    }
    for (const QJsonValue& v : l.lista(o, "orden")) {
        try {
            if (const std::optional<CampoOrden> c = LeerOrden(v.toString())) p.orden << *c;
        } catch (const rt::RuntimeError& e) {
            l.error(e.Description);
        }
    }
    p.encabezado = l.lineas(o, "encabezado");
    p.detalle = l.lineas(o, "detalle");
    p.resumen = l.lineas(o, "resumen");
    p.pie = l.lineas(o, "pie");
    for (const QJsonValue& v : l.lista(o, "totales")) {
        const QJsonObject t = l.objeto(v, QStringLiteral("un total"));
        TotalPlantilla total;
        total.nombre = l.texto(t, "nombre");
        total.campo = l.campo(t.value(QLatin1String("campo")));
        total.cuando = l.condicion(t);
        if (total.nombre.isEmpty()) l.error(QStringLiteral("un total sin nombre"));
        p.totales << total;
    }
    for (const QJsonValue& v : l.lista(o, "subreportes")) {
        const QJsonObject s = l.objeto(v, QStringLiteral("un subreporte"));
        SubreportePlantilla sub;
        sub.numero = l.entero(s, "numero", 1, 1, 3);
        sub.vinculos = l.pares(l.lista(s, "vinculos"));
        p.subreportes << sub;
    }
    return p;
}

Plantilla CargarPlantilla(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        Fallar(errArchivoReporte, QStringLiteral("No se puede leer el reporte %1: %2").arg(ruta, f.errorString()));
    return LeerPlantilla(f.readAll(), QFileInfo(ruta).fileName());
}

}  // namespace report
