// The Qt printer end to end: a template read by bare name, printed to each
// destination; what goes wrong is an error and prints nothing.
#include "platform/report/errores.h"
#include "platform/report/impresor_qt.h"
#include "platform/ui/scripted_operator.h"
#include "tests/platform/report/fuente_sqlite.h"
#include "tests/support/en_otro_proceso.h"
#include "tests/support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace report;

namespace {

const QString kConexion = QStringLiteral("DSN=PLANTA; UID=sa; PWD=Secreto#99");

class ImpresorQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacionQt();
        op.fixedNow = QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30));
        fuente.ejecutar(QStringLiteral(
            "CREATE TABLE MV_ASIENTOS (Id INTEGER PRIMARY KEY, TC varchar(4) COLLATE SSCI, CUENTA varchar(15) COLLATE SSCI,"
            " IMPORTE money);"
            "INSERT INTO MV_ASIENTOS VALUES (1, 'FC', 'Caja', 121), (2, 'FC', 'Ventas', 100), (3, 'RM', 'Otra', 5);"));
        EscribirArchivo(fuente.carpeta.filePath(QStringLiteral("ASIENTOS.RPT")), R"J({
            "titulo": "Asiento",
            "tablas": [{"alias": "MV_ASIENTOS", "tabla": "MV_ASIENTOS"}],
            "orden": ["+{MV_ASIENTOS.Id}"],
            "encabezado": [{"celdas": [{"ancho": 120, "texto": "{@EMPRESA} - Asiento de {MV_ASIENTOS.TC}"}]}],
            "detalle": [{"celdas": [{"ancho": 50, "texto": "{MV_ASIENTOS.CUENTA}"},
                                    {"x": 60, "ancho": 30, "alineacion": "derecha", "formato": "0.00", "texto": "{MV_ASIENTOS.IMPORTE}"}]}]
        })J");
        impresor.setCarpetaAplicacion(fuente.carpeta.path());
        impresor.AsignarFormulas({QStringLiteral("EMPRESA = 'Frigorífico O''Higgins'")});
    }

    void imprimir(const QString& formula = QStringLiteral("{MV_ASIENTOS.TC} = 'fc'")) {
        impresor.ImprimirReporte(QStringLiteral("Asientos"), {QString()}, formula, kConexion);
    }

    QStringList archivos(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files); }

    ui::ScriptedOperator op;
    ui::ScopedOperator guarda{op};
    FuenteSqlite fuente;
    ImpresorQt impresor{&fuente};
};

TEST_F(ImpresorQtTest, SinPantallaLaVistaPreviaEsUnPdfConLasFilasElegidas) {
    impresor.setDestino(impresor.DestinoPantalla());
    imprimir();
    const SalidaReporte& s = impresor.UltimaSalida();
    ASSERT_TRUE(QFile::exists(s.archivo));
    EXPECT_TRUE(s.archivo.startsWith(impresor.CarpetaVistaPrevia()));
    EXPECT_TRUE(s.archivo.endsWith(QStringLiteral("Asiento_20260305_102030_000.pdf"))) << s.archivo.toStdString();
    const QString texto = support::PdfText(s.archivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Frigorífico O'Higgins - Asiento de FC"))) << texto.toStdString();
    EXPECT_LT(texto.indexOf(QStringLiteral("Caja")), texto.indexOf(QStringLiteral("Ventas")));
    EXPECT_TRUE(texto.contains(QStringLiteral("121,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Otra")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Secreto")));

    // Any code that is no destination shows on the screen as well; a second
    // print of the same second gets a name of its own.
    impresor.setDestino(7);
    imprimir();
    EXPECT_EQ(archivos(impresor.CarpetaVistaPrevia()).size(), 2);
}

TEST_F(ImpresorQtTest, ElCorreoQuedaEnLaBandejaDeSalidaYNoSeDaPorEnviado) {
    impresor.setDestino(impresor.DestinoEmail());
    imprimir();
    const SalidaReporte& s = impresor.UltimaSalida();
    EXPECT_TRUE(s.archivo.startsWith(impresor.CarpetaCorreo()));
    EXPECT_TRUE(QFile::exists(s.archivo));
    QFile log(impresor.CarpetaCorreo() + QStringLiteral("correo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linea = QString::fromLatin1(log.readAll());
    EXPECT_EQ(linea, QStringLiteral("05/03/2026 10:20:30 No enviado (no hay servicio de correo): ") + s.archivo +
                         QStringLiteral("\r\n"));
}

TEST_F(ImpresorQtTest, UnaImpresoraQueNoExisteEsUnErrorYNoSeImprimeEnOtra) {
    impresor.setDestino(impresor.DestinoImpresora());
    impresor.setNombreImpresora(QStringLiteral("Impresora Que No Existe"));
    impresor.setPuertoImpresora(QStringLiteral("LPT1"));
    try {
        imprimir();
        FAIL();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, errImpresora);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("Impresora Que No Existe")));
    }
    EXPECT_TRUE(archivos(impresor.CarpetaVistaPrevia()).isEmpty());
}

TEST_F(ImpresorQtTest, LoQueFallaNoImprimeNadaNiMuestraLaConexion) {
    impresor.setDestino(impresor.DestinoPantalla());
    for (const QString& formula : {QStringLiteral("{MV_ASIENTOS.TC} = 'FC' OR"), QStringLiteral("{MV_ASIENTOS.NADA} = 1")}) {
        try {
            imprimir(formula);
            FAIL() << formula.toStdString();
        } catch (const rt::RuntimeError& e) {
            EXPECT_FALSE(e.Description.contains(QStringLiteral("Secreto"))) << e.Description.toStdString();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Secreto")));
        }
    }
    try {
        impresor.ImprimirReporte(QStringLiteral("NoExiste"), {}, QString(), kConexion);
        FAIL();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, errArchivoReporte);
        EXPECT_EQ(e.Description, QStringLiteral("No se encuentra el reporte NoExiste"));
    }
    EXPECT_TRUE(archivos(impresor.CarpetaVistaPrevia()).isEmpty());
}

TEST_F(ImpresorQtTest, LaRutaCompletaSeUsaComoSeDaConBarrasInvertidas) {
    const QString ruta = QDir::toNativeSeparators(fuente.carpeta.path()).replace(QLatin1Char('/'), QLatin1Char('\\')) +
                         QStringLiteral("\\asientos.rpt");
    PedidoReporte p;
    p.Archivo = ruta;
    EXPECT_EQ(impresor.Preparar(p, {}).lineas().size(), 4);  // header and the three rows
    EXPECT_EQ(impresor.ResolverArchivo(QStringLiteral("ASIENTOS")), fuente.carpeta.filePath(QStringLiteral("ASIENTOS.RPT")));
}

// A PDF that cannot be written whole (here a file-size limit, as a full disk
// would) is an error naming the file and the reason, and leaves no file: not
// the PDF, not its temporary, and no line in the mail log. The print runs in
// a child process, the limit being the process's own.
class PdfCortado : public ImpresorQtTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PdfCortado, EsUnErrorYNoDejaArchivo) {
    const bool correo = GetParam();
    constexpr rlim_t kLimite = 16 * 1024;
    QString filas = QStringLiteral("BEGIN;");
    for (int i = 10; i < 600; ++i) filas += QStringLiteral("INSERT INTO MV_ASIENTOS VALUES (%1, 'FC', 'Cuenta %1', %1);").arg(i);
    fuente.ejecutar(filas + QStringLiteral("COMMIT;"));
    const QString carpeta = correo ? impresor.CarpetaCorreo() : impresor.CarpetaVistaPrevia();
    impresor.setDestino(correo ? impresor.DestinoEmail() : impresor.DestinoPantalla());
    // Without the limit the report is larger than the limit.
    imprimir();
    ASSERT_GT(QFileInfo(impresor.UltimaSalida().archivo).size(), qint64(kLimite));
    ASSERT_TRUE(QDir(carpeta).removeRecursively());

    const support::SalidaDelHijo salida = support::EnOtroProceso([&] {
        alarm(120);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{kLimite, kLimite};
        setrlimit(RLIMIT_FSIZE, &limite);
        try {
            imprimir();
        } catch (const rt::RuntimeError& e) {
            return std::pair<int, QByteArray>(e.Number == errSalida ? 0 : 3, e.Description.toUtf8());
        } catch (...) {
            return std::pair<int, QByteArray>(4, {});
        }
        return std::pair<int, QByteArray>(2, {});  // reported as written
    });
    const QByteArray& mensaje = salida.texto;
    ASSERT_EQ(salida.senal, 0) << "the child died of signal " << salida.senal;
    EXPECT_EQ(salida.codigo, 0) << "2: reported as written; 3: another error: " << mensaje.toStdString();
    const QString texto = QString::fromUtf8(mensaje);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se puede escribir el archivo ") + carpeta + QStringLiteral("Asiento_")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromLocal8Bit(std::strerror(EFBIG)), Qt::CaseInsensitive)) << texto.toStdString();
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{}) << "a file left behind";
}

INSTANTIATE_TEST_SUITE_P(Destinos, PdfCortado, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Correo" : "Pantalla"; });

}  // namespace
