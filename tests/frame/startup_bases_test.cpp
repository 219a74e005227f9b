// BASES.TXT: reading the delimited values and appending lines.
#include "frame/bases_txt.h"
#include "platform/runtime/err.h"
#include "tests/support/disco_lleno.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString enClaro(const QString& s) { return QStringLiteral("enc:") + s; }

class BasesTxtTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ruta = frame::RutaBases(dir.path());
    void escribir(const QByteArray& b) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray leer() {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void agregar(const QString& servidor, const QString& db, const QString& usuario = QStringLiteral("sa"),
                 const QString& pass = QStringLiteral("x")) {
        frame::AgregaBaseALista(ruta, frame::NombreConexion(servidor, db), db, usuario, pass, servidor, QString(), false,
                                enClaro);
    }
};

TEST_F(BasesTxtTest, NewFileGetsOneCrLfLineThatReadsBack) {
    agregar(QStringLiteral("srv1:1500"), QStringLiteral(" ventas "));
    EXPECT_EQ(leer(), QByteArray("SRV1 / VENTAS,ventas,sa,enc:x,srv1:1500\r\n"));
    const auto r = frame::LeerBases(ruta);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Nombre, QStringLiteral("SRV1 / VENTAS"));
    EXPECT_EQ(r[0].Servidor, QStringLiteral("srv1:1500"));
    EXPECT_EQ(r[0].Password, QStringLiteral("enc:x"));
}

TEST_F(BasesTxtTest, EmbeddedServerKeepsItsFolderInTheNameAndTheLine) {
    agregar(QStringLiteral(" sqlite:/srv/Planta Datos "), QStringLiteral("planta"));
    EXPECT_EQ(leer(), QByteArray("sqlite:/srv/Planta Datos / PLANTA,planta,sa,enc:x,sqlite:/srv/Planta Datos\r\n"));
    EXPECT_EQ(frame::NombreConexion(QStringLiteral("SRV1\\INST:1500"), QStringLiteral("ventas")),
              QStringLiteral("SRV1\\INST / VENTAS"));
}

TEST_F(BasesTxtTest, LastLineWithoutBreakGetsALoneCrAndBothRead) {
    escribir("A / B,b,u,p,A");
    agregar(QStringLiteral("C"), QStringLiteral("d"));
    EXPECT_EQ(leer(), QByteArray("A / B,b,u,p,A\rC / D,d,sa,enc:x,C\r\n"));
    const auto r = frame::LeerBases(ruta);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Servidor, QStringLiteral("A"));
    EXPECT_EQ(r[1].Nombre, QStringLiteral("C / D"));
}

TEST_F(BasesTxtTest, LineEndsOfEveryKindAndRecordsOverLines) {
    // CR only, LF only, CR LF, a record of four values finishing on the next
    // line, and blanks before values.
    escribir("A,a,u,p,S1\rB,b,u,p,S2\nC,c,u,p,\r\nS3\r\nD,  d, u ,p,ORA1#\r\n");
    const auto r = frame::LeerBases(ruta);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].Servidor, QStringLiteral("S1"));
    EXPECT_EQ(r[1].Servidor, QStringLiteral("S2"));
    EXPECT_EQ(r[2].Servidor, QStringLiteral(""));
    EXPECT_EQ(r[3].Nombre, QStringLiteral("S3"));
    EXPECT_EQ(r[3].DbName, QStringLiteral("D"));
    EXPECT_EQ(r[3].Usuario, QStringLiteral("d"));
    EXPECT_EQ(r[3].Password, QStringLiteral("u"));
    EXPECT_EQ(r[4].Nombre, QStringLiteral("ORA1#"));
}

TEST_F(BasesTxtTest, RecordWithFourValuesTakesTheFifthFromTheNextLine) {
    escribir("A,a,u,p\r\nS1\r\n");
    const auto r = frame::LeerBases(ruta);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Servidor, QStringLiteral("S1"));
}

TEST_F(BasesTxtTest, FieldWithACommaIsQuotedAndReadsBackAsWritten) {
    agregar(QStringLiteral("srv,2"), QStringLiteral("ven,tas"), QStringLiteral("u,1"), QStringLiteral("p,w"));
    const auto r = frame::LeerBases(ruta);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Nombre, QStringLiteral("SRV,2 / VEN,TAS"));
    EXPECT_EQ(r[0].DbName, QStringLiteral("ven,tas"));
    EXPECT_EQ(r[0].Usuario, QStringLiteral("u,1"));
    EXPECT_EQ(r[0].Password, QStringLiteral("enc:p,w"));
    EXPECT_EQ(r[0].Servidor, QStringLiteral("srv,2"));
}

TEST_F(BasesTxtTest, AnsiTextAndOracleAndAlternativeServer) {
    frame::AgregaBaseALista(ruta, QStringLiteral("ORA1 / AÑO"), QStringLiteral("año"), QStringLiteral("u"),
                            QStringLiteral("p"), QStringLiteral("ORA1"), QStringLiteral("ALT"), true, enClaro);
    EXPECT_EQ(leer(), QByteArray("ORA1 / A\xD1O,a\xF1o,u,enc:p,ORA1#/ALT:\r\n"));
    EXPECT_EQ(frame::LeerBases(ruta)[0].DbName, QStringLiteral("año"));
}

TEST_F(BasesTxtTest, MissingFileHasNoRecords) { EXPECT_TRUE(frame::LeerBases(ruta).empty()); }

TEST_F(BasesTxtTest, AppendingToAFolderThatCannotBeWrittenRaises) {
    EXPECT_THROW(frame::AgregaBaseALista(dir.path() + QStringLiteral("/no/such/BASES.TXT"), QStringLiteral("A / B"),
                                         QStringLiteral("b"), QStringLiteral("u"), QStringLiteral("p"),
                                         QStringLiteral("A"), QString(), false, enClaro),
                 rt::RuntimeError);
}

// A line the disk refuses half-way is not left cut in the file: the append
// raises and the file keeps the lines it had.
// A line the disk refuses is the disk-full error with its cause, whether
// the disk took part of it (cut back off) or nothing; the file keeps the
// lines it had, or is not made, and takes the next line once there is room.
struct CasoSinLugar {
    const char* nombre;
    bool archivoNuevo;      // BASES.TXT does not exist yet
    const char* causa;      // words of the description
};

class BasesSinLugar : public ::testing::TestWithParam<CasoSinLugar> {};

TEST_P(BasesSinLugar, EsDiscoLlenoConSuCausaYElArchivoQuedaComoEstaba) {
    const CasoSinLugar& c = GetParam();
    QTemporaryDir dir;
    support::DiscoChico disco(dir.filePath(QStringLiteral("disco")), 256 * 1024);
    const bool limite = !c.archivoNuevo;
    if (!limite && !disco.Montado()) GTEST_SKIP() << "no file system can be mounted here: " << disco.Error().toStdString();
    const QString ruta = frame::RutaBases(limite ? dir.path() : disco.Datos());
    auto agregar = [&](const QString& servidor) {
        frame::AgregaBaseALista(ruta, frame::NombreConexion(servidor, QStringLiteral("ventas")), QStringLiteral("ventas"),
                                QStringLiteral("sa"), QStringLiteral("x"), servidor, QString(), false, enClaro);
    };
    auto leer = [&] {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (limite) agregar(QStringLiteral("srv1"));
    const QByteArray antes = leer();
    rt::RuntimeError error;
    try {
        std::unique_ptr<support::LimiteDeTamano> tope;
        if (limite) tope = std::make_unique<support::LimiteDeTamano>(rlim_t(antes.size() + 10));
        else disco.Llenar(0);
        agregar(QStringLiteral("otro-servidor-de-nombre-largo"));
        ADD_FAILURE() << "the line was taken";
    } catch (const rt::RuntimeError& e) {
        error = e;
    }
    EXPECT_EQ(error.Number, rt::errDiskFull) << error.Description.toStdString();
    EXPECT_TRUE(error.Description.contains(ruta)) << error.Description.toStdString();
    EXPECT_TRUE(error.Description.contains(QString::fromUtf8(c.causa))) << error.Description.toStdString();
    EXPECT_EQ(leer(), antes);
    EXPECT_EQ(QFile::exists(ruta), !c.archivoNuevo);
    disco.Vaciar();
    agregar(QStringLiteral("srv2"));
    EXPECT_EQ(frame::LeerBases(ruta).size(), c.archivoNuevo ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Discos, BasesSinLugar,
    ::testing::Values(CasoSinLugar{"LimiteDeTamanoAMitadDeLinea", false, "el archivo supera el tamaño máximo permitido"},
                      CasoSinLugar{"DiscoLlenoSinNadaEscrito", true, "Disco lleno"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
