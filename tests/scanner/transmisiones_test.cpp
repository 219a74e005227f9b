#include "platform/runtime/ansi.h"
#include "scanner/transmisiones_codigos.h"
#include "scanner_fixture.h"

namespace {

class TransmisionesTest : public ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        configurarCarpeta(carpeta_);
    }
    void pendiente(const QString& zona, const QString& codigo, const QString& fecha) {
        auto lit = [](const QString& v) {
            return v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        };
        exec(QStringLiteral("insert into mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) values (%1, %2, %3, 0)")
                 .arg(lit(zona), lit(codigo), lit(fecha)));
    }
    QStringList archivos() const { return QDir(carpeta_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray leer(const QString& nombre) const {
        QFile f(QDir(carpeta_).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    QString pendientes() { return scalar(QStringLiteral("select count(*) from mv_transmisionescodigos where procesado = 0")); }
};

TEST_F(TransmisionesTest, UnArchivoPorZonaYUnaSegundaPasadaNoEscribeNada) {
    pendiente("Norte", "R1", "2024-03-04 10:00:00");
    pendiente("Norte", " R2 ", "2024-03-05 09:00:00");
    pendiente("Norte", "", "2024-03-05 09:00:00");  // no line, still accounted for
    pendiente(" Sur 2 ", "E7", "2024-12-31 23:59:59");
    pendiente("O'Higgins", QString::fromLatin1("M\xe9"), "2024-01-02 00:00:00");
    GeneraTxt_TransmisionesCodigos();

    // The apostrophe is no part of a clean file name.
    EXPECT_EQ(archivos(), (QStringList{"Norte.txt", "OHiggins.txt", "Sur_2.txt"}));
    EXPECT_EQ(leer("Norte.txt"), QByteArray("R2,05/03/2024\r\nR1,04/03/2024\r\n"));
    EXPECT_EQ(leer("Sur_2.txt"), QByteArray("E7,31/12/2024\r\n"));
    EXPECT_EQ(leer("OHiggins.txt"), rt::EncodeAnsi(QString::fromLatin1("M\xe9")) + "," + "02/01/2024\r\n");
    EXPECT_EQ(pendientes(), QStringLiteral("0"));
    EXPECT_TRUE(op_.boxes.empty());

    for (const QString& f : archivos()) QFile::remove(QDir(carpeta_).filePath(f));
    GeneraTxt_TransmisionesCodigos();
    EXPECT_TRUE(archivos().isEmpty());
}

TEST_F(TransmisionesTest, ZonasDeIgualNombreDeArchivoVanAUnSoloArchivo) {
    pendiente("Sur 2", "R1", "2024-03-01 00:00:00");
    pendiente("Sur.2", "R2", "2024-03-02 00:00:00");
    pendiente("SUR 2", "R3", "2024-03-03 00:00:00");
    pendiente("sur,2", "R4", "2024-03-04 00:00:00");
    GeneraTxt_TransmisionesCodigos();
    const QStringList a = archivos();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.first().toLower(), QStringLiteral("sur_2.txt"));
    const QList<QByteArray> lineas = leer(a.first()).split('\n');
    EXPECT_EQ(lineas.size(), 5);  // four lines and the end after the last
    EXPECT_EQ(pendientes(), QStringLiteral("0"));
}

TEST_F(TransmisionesTest, CarpetaQueNoSePuedeEscribirDejaTodoPendiente) {
    escribir(QStringLiteral("soy-un-archivo"), "x");
    configurarCarpeta(QDir(carpeta_).filePath(QStringLiteral("soy-un-archivo/zonas")));
    pendiente("Norte", "R1", "2024-03-04 10:00:00");
    pendiente("Sur", "R2", "2024-03-04 10:00:00");
    op_.defaultBoxAnswer = ui::vbIgnore;
    GeneraTxt_TransmisionesCodigos();
    ASSERT_EQ(op_.boxes.size(), 2u);  // each file's failure was put to the operator
    for (const ui::AskedBox& b : op_.boxes) {
        EXPECT_TRUE(b.prompt.contains(QStringLiteral("Rutina: GeneraTxt_TransmisionesCodigos")));
        // The box names the file that could not be written.
        EXPECT_TRUE(b.prompt.contains(QDir(carpeta_).filePath(QStringLiteral("soy-un-archivo/zonas/"))))
            << b.prompt.toStdString();
        EXPECT_EQ(b.style, ui::vbCritical + ui::vbAbortRetryIgnore);
    }
    EXPECT_EQ(pendientes(), QStringLiteral("2"));
    EXPECT_TRUE(archivos() == QStringList{"soy-un-archivo"});

    // Retry runs the failing step again.
    op_.boxes.clear();
    op_.defaultBoxAnswer = ui::vbIgnore;
    op_.boxAnswers = {ui::vbRetry};
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(op_.boxes.size(), 3u);
    EXPECT_EQ(pendientes(), QStringLiteral("2"));

    // Any answer other than retry or ignore stops at the first file.
    op_.boxes.clear();
    op_.defaultBoxAnswer = ui::vbAbort;
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(pendientes(), QStringLiteral("2"));
}

TEST_F(TransmisionesTest, ZonasSinNombreUsableSinZonaOSinFechaQuedanPendientes) {
    pendiente("../../fuera", "R1", "2024-03-04 10:00:00");
    pendiente("/\\", "R2", "2024-03-04 10:00:00");
    pendiente("  ", "R3", "2024-03-04 10:00:00");
    pendiente(QString(), "R4", "2024-03-04 10:00:00");
    pendiente("Norte", "R5", QString());
    pendiente("Es\tte", "R6", "2024-03-04 10:00:00");
    GeneraTxt_TransmisionesCodigos();

    EXPECT_EQ(archivos(), (QStringList{"Este.txt", "____fuera.txt"}));
    EXPECT_FALSE(QFileInfo::exists(QDir(carpeta_).filePath("../../fuera.txt")));
    EXPECT_EQ(pendientes(), QStringLiteral("4"));
    ASSERT_EQ(op_.boxes.size(), 1u);  // told once, with every reason
    EXPECT_TRUE(op_.boxes[0].prompt.contains(QStringLiteral("2 código(s) sin zona")));
    EXPECT_TRUE(op_.boxes[0].prompt.contains(QStringLiteral("1 código(s) sin fecha")));
    EXPECT_TRUE(op_.boxes[0].prompt.contains(QStringLiteral("/\\")));
}

TEST_F(TransmisionesTest, SinCarpetaConfiguradaNoSeExportaYSeAvisaUnaVez) {
    exec(QStringLiteral("delete from TA_CONFIGURACION"));
    pendiente("Norte", "R1", "2024-03-04 10:00:00");
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(pendientes(), QStringLiteral("1"));
}

TEST(NombreArchivoZonaTest, LimpiaSoloElNombre) {
    EXPECT_EQ(NombreArchivoZona(QStringLiteral(" A.B,C ")), QStringLiteral("A_B_C.txt"));
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("C:\\x")), QStringLiteral("Cx.txt"));
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("..")), QStringLiteral("__.txt"));
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("<>|?*\"")), QString());
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("O'Higgins\r\nSur")), QStringLiteral("OHigginsSur.txt"));
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("' '")), QStringLiteral("_.txt"));
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("''")), QString());
    EXPECT_EQ(NombreArchivoZona(QStringLiteral("a/b\\c:d")), QStringLiteral("abcd.txt"));
}

}  // namespace
