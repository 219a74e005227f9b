#include "output/notas_pedido_categoria.h"

#include "db/db_dll.h"
#include "frame/session.h"
#include "frame/startup_suite.h"
#include "output/impresion_documento.h"
#include "output/impresora_comprobante.h"
#include "platform/report/impresor_reportes.h"

#include <utility>
#include <vector>

namespace {

QString Literal(const QString& valor) { return gDB().SQLValue(rt::Variant(valor)).toString(); }

// "(col = 'a' OR col = 'b')" over the non-blank codes of a comma-separated
// list; empty when it has none.
QString AlgunoDe(const QString& columna, const QString& lista) {
    QStringList terminos;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty()) continue;
        terminos << QStringLiteral("LTRIM(") + columna + QStringLiteral(") = ") +
                        Literal(frame::FormatoCodigo(item.trimmed(), 4));
    }
    return terminos.isEmpty() ? QString() : QLatin1Char('(') + terminos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace

QString CondicionDivision(const QString& valoraux) {
    const QString texto = valoraux.trimmed();
    const qsizetype barra = texto.indexOf(QLatin1Char('|'));
    if (texto.isEmpty() || barra < 0) return QString();
    const QString rubros = AlgunoDe(QStringLiteral("A.idrubro"), texto.left(barra));
    const QString unidades = AlgunoDe(QStringLiteral("C.UNegocio"), texto.mid(barra + 1));
    if (rubros.isEmpty()) return unidades;
    if (unidades.isEmpty()) return rubros;
    return rubros + QStringLiteral(" AND ") + unidades;
}

QString TerminoArticulos(const QStringList& articulos) {
    QStringList vistos, terminos;
    for (const QString& a : articulos) {
        if (vistos.contains(a, Qt::CaseInsensitive)) continue;
        vistos << a;
        terminos << QStringLiteral("{AUX_MV_CPTE.IDARTICULO} = ") + EntreApostrofes(a);
    }
    return terminos.isEmpty() ? QString() : QLatin1Char('(') + terminos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void ImpresionDocumento::ImprimirPorCategorias(const QString& ruta) {
    // 1. The splits, in the order the database returns them.
    std::vector<std::pair<QString, QString>> divisiones;  // valoraux, VALOR
    Paso([&] {
        divisiones.clear();
        QString sql = QStringLiteral("SELECT * FROM TA_CONFIGURACION  with(nolock)  WHERE CLAVE LIKE 'NPS_IMPRESION_%'");
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs);
        if (rs.State() != ado::adStateOpen) return;
        for (; !rs.EOF(); rs.MoveNext()) {
            const QString clave = frame::ValorSinNulo(rs.Fields().Item(QStringLiteral("CLAVE")).Value()).trimmed();
            if (!clave.startsWith(QLatin1String(kPrefijoDivisionNotas), Qt::CaseInsensitive)) continue;
            divisiones.emplace_back(frame::ValorSinNulo(rs.Fields().Item(QStringLiteral("valoraux")).Value()),
                                    frame::ValorSinNulo(rs.Fields().Item(QStringLiteral("VALOR")).Value()));
        }
        gDB().CierraRecordset(rs);
    });

    report::ImpresorReportes& imp = Impresor();
    for (const auto& [valoraux, valor] : divisiones) {
        const QString condicion = CondicionDivision(valoraux);
        if (condicion.isEmpty()) continue;
        // The note's lines under the split's categories and units.
        QStringList articulos;
        Paso([&] {
            articulos.clear();
            QString sql =
                QStringLiteral("SELECT C.TC, C.IDCOMPROBANTE, C.UNegocio, I.IDARTICULO, A.DESCRIPCION, A.idrubro "
                               "FROM V_MV_CPTE C LEFT JOIN V_MV_CPTEINSUMOS I ON C.TC = I.TC AND "
                               "C.IDCOMPROBANTE = I.IDCOMPROBANTE AND C.IDCOMPLEMENTO = I.IDCOMPLEMENTO "
                               "LEFT JOIN V_MA_ARTICULOS A ON I.IDARTICULO = A.IDARTICULO WHERE C.TC = ") +
                Literal(TC) + QStringLiteral(" AND C.IDCOMPROBANTE = ") + Literal(IdComprobante) +
                QStringLiteral(" AND ") + condicion;
            ado::Recordset rs;
            gDB().AbrirRecordset(sql, rs);
            if (rs.State() != ado::adStateOpen) return;
            for (; !rs.EOF(); rs.MoveNext()) {
                const QString id = frame::ValorSinNulo(rs.Fields().Item(QStringLiteral("IDARTICULO")).Value()).trimmed();
                if (!id.isEmpty()) articulos << id;
            }
            gDB().CierraRecordset(rs);
        });
        const QString termino = TerminoArticulos(articulos);
        if (termino.isEmpty()) continue;
        Paso([&, &valor = valor] {
            QString nombre, puerto;
            SepararImpresora(valor, nombre, puerto);
            imp.setNombreImpresora(nombre);
            imp.setDispositivoImpresora(nombre);
            imp.setPuertoImpresora(puerto);
        });
        const QString seleccion =
            FormulaSeleccion + (FormulaSeleccion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ")) + termino;
        Paso([&] {
            imp.ImprimirReporte(ruta, OrdenCampos, seleccion, gSesion().gConexionReportes, {}, {}, {},
                                QStringLiteral("Encabezado = ") + EntreApostrofes(Titulo));
        });
    }
}
