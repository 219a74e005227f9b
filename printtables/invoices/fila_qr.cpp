#include "printtables/invoices/fila_qr.h"

#include "db/db_dll.h"
#include "frame/config.h"
#include "frame/helpers.h"
#include "frame/startup_suite.h"
#include "printtables/invoices/archivo_en_campo.h"
#include "printtables/invoices/filas_pares.h"
#include "printtables/invoices/impresion_comprobantes.h"
#include "printtables/invoices/numeros_afip.h"
#include "printtables/invoices/pasos_filas.h"
#include "platform/qr/componente_qr.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

#include <QFile>

namespace {

const QString kPaso = QStringLiteral("GeneraQR");
const QString kFechaCambioPorDefecto = QStringLiteral("01/12/2024");

bool SonDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127) return false;
    return true;
}

QString SinSeparadores(QString s) {
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('/'));
    return s;
}

// The document's date, or an unset value when it has none.
rt::Variant FechaDocumento(ImpresionComprobantes& imp) {
    const rt::Variant f = imp.CampoDocumento(QStringLiteral("Fecha"));
    if (f.isNull() || f.isEmpty()) return {};
    return rt::Variant(f.toDate());
}

// The rate of the currency on the document's day, as text; "" without one.
QString Cotizacion(ImpresionComprobantes& imp, qlonglong moneda) {
    const rt::Variant fecha = FechaDocumento(imp);
    if (fecha.isEmpty()) return QString();
    const QString columna = QStringLiteral("MONEDA") + QString::number(moneda);
    if (!gDB().ExisteCampoDB(QStringLiteral("TA_COTIZACION"), columna)) return QString();
    // The day as an ISO date and time, which every engine reads alike.
    QString sql = QStringLiteral("SELECT TOP 1 ") + columna +
                  QStringLiteral(" FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = '") +
                  rt::ToQDate(fecha.toDate()).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00' ORDER BY ID DESC");
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs);
    QString tasa;
    if (rs.State() == ado::adStateOpen && !rs.EOF()) tasa = TextoCampo(rs[columna].Value());
    gDB().CierraRecordset(rs);
    return tasa;
}

}  // namespace

qr::ValoresQR ValoresQRDocumento(ImpresionComprobantes& imp) {
    qr::ValoresQR v;
    v[qr::kVersion] = rt::Variant(1);
    imp.Paso(kPaso, [&] {
        const rt::Variant f = FechaDocumento(imp);
        v[qr::kFecha] = f.isEmpty() ? QString() : rt::ToQDate(f.toDate()).toString(QStringLiteral("yyyy-MM-dd"));
    });
    imp.Paso(kPaso, [&] { v[qr::kCuit] = SinSeparadores(Cfg(QStringLiteral("CUIT"))); });
    imp.Paso(kPaso, [&] { v[qr::kPuntoVenta] = rt::Variant(long(rt::CLng(rt::Variant(imp.Sucursal)))); });
    imp.Paso(kPaso, [&] {
        v[qr::kTipoComprobante] = rt::Variant(
            long(TipoComprobanteAFIP(frame::ValorSinNulo(imp.CampoDocumento(QStringLiteral("CodCpteAfip"))))));
    });
    imp.Paso(kPaso, [&] { v[qr::kNumero] = rt::Variant(long(rt::CLng(rt::Variant(imp.Numero)))); });
    imp.Paso(kPaso, [&] {
        v[qr::kImporte] = FormateaNroAS400(TextoCampo(imp.CampoDocumento(QStringLiteral("Importe"))), 13, 2);
    });

    // Currency and rate.
    const QString codigo = imp.Moneda.trimmed();
    bool numerico = false;  // a code of digits, read as its number
    const qlonglong numero = SonDigitos(codigo) ? codigo.toLongLong(&numerico) : 0;
    const bool pesos = codigo.isEmpty() || (numerico && numero <= 1);
    v[qr::kMoneda] = pesos ? QStringLiteral("PES") : QStringLiteral("DOL");
    v[qr::kCotizacion] = rt::Variant(1);
    if (!pesos && numerico) {
        imp.Paso(kPaso, [&] {
            const QString tasa = Cotizacion(imp, numero);
            if (!tasa.isEmpty()) v[qr::kCotizacion] = FormateaNroAS400(tasa, 13, 6);
        });
    }

    imp.Paso(kPaso, [&] {
        v[qr::kTipoDocumento] = rt::Variant(
            TipoDocumentoAFIP(frame::ValorSinNulo(imp.CampoDocumento(QStringLiteral("documentotipo")))));
    });
    imp.Paso(kPaso, [&] {
        v[qr::kNumeroDocumento] =
            SinSeparadores(frame::ValorSinNulo(imp.CampoDocumento(QStringLiteral("documentonumero"))));
    });
    v[qr::kTipoCodigo] = QStringLiteral("A");
    v[qr::kCodigo] = imp.CAE;
    return v;
}

QString ImagenAutoridadDocumento(ImpresionComprobantes& imp) {
    QString imagen = QStringLiteral("ARCA.PNG");
    imp.Paso(kPaso, [&] {
        QString cambio = Cfg(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed();
        if (cambio.isEmpty()) {
            cambio = kFechaCambioPorDefecto;
            GrabaDfg(QStringLiteral("cfgFechaInicioeFacARCA"), rt::Variant(cambio), QString(), false,
                     QStringLiteral("DATOS"), true, false);
        }
        bool ok = false;
        const rt::Date desde = rt::ParseDate(cambio, &ok);
        const rt::Variant fecha = FechaDocumento(imp);
        if (ok && !fecha.isEmpty() && fecha.toDate().serial < desde.serial) imagen = QStringLiteral("AFIP.PNG");
    });
    return rt::FindFileNoCase(rt::ProgramFolder(), imagen);
}

QString ArchivoLogoEmpresa(ImpresionComprobantes& imp) {
    QString archivo;
    imp.Paso(kPaso, [&] {
        const QString ruta = rt::NormalizePath(Cfg(QStringLiteral("RutaImagenes")).trimmed() + QStringLiteral("logo.jpg"));
        const QString completa = rt::ResolvePathNoCase(RutaCompleta(ruta));
        if (ExisteArchivo(completa)) archivo = completa;
    });
    return archivo;
}

void GeneraQR(ImpresionComprobantes& imp) {
    // 1-3. The QR image of the document, in a file of the temporary folder.
    qr::PyQR componente;
    QString archivo, resultado;
    imp.Paso(kPaso, [&] { archivo = componente.CrearArchivo(); });
    const qr::ValoresQR valores = ValoresQRDocumento(imp);
    imp.Paso(kPaso, [&] { resultado = componente.GenerarImagen(valores); });

    // 4-5. The pictures beside it.
    const QString imagenAutoridad = ImagenAutoridadDocumento(imp);
    const QString logo = ArchivoLogoEmpresa(imp);

    // 6. One row per document, whichever workstation printed it before.
    imp.Ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTEQR WHERE TC = ") + ImpresionComprobantes::Literal(imp.TC) +
                     QStringLiteral(" AND IDCOMPROBANTE = ") + ImpresionComprobantes::Literal(imp.IdComprobante()),
                 kPaso);

    // 7-11. The row, its values bound.
    imp.Paso(kPaso, [&] {
        ado::Recordset rs;
        imp.NuevaFila(rs, QStringLiteral("AUX_MV_CPTEQR"));
        rs[QStringLiteral("muestra_logo")].setValue(imp.PosicionLogo);
        if (resultado.trimmed().isEmpty()) {
            rs[QStringLiteral("QR_AFIP")].setValue(rt::Variant(QByteArray("")));
            rs[QStringLiteral("IMG_AFIP")].setValue(rt::Variant(QByteArray("")));
        } else {
            CargarArchivoEnCampo(rs[QStringLiteral("QR_AFIP")], archivo);
            CargarArchivoEnCampoPorBloques(rs[QStringLiteral("IMG_AFIP")], imagenAutoridad);
        }
        if (!logo.isEmpty()) {
            rs[QStringLiteral("muestra_logo")].setValue(imp.PosicionLogo);
            if (imp.PosicionLogo.trimmed() != QLatin1String("NO"))
                CargarArchivoEnCampoPorBloques(rs[QStringLiteral("LOGO_EMPRESA")], logo);
        } else {
            rs[QStringLiteral("muestra_logo")].setValue(QStringLiteral("NO"));
        }
        rs.Update();
        gDB().CierraRecordset(rs);
    });

    // The image is in the row: its file goes.
    if (!archivo.isEmpty()) QFile::remove(archivo);
}
