#include "frame/helpers.h"
#include "platform/runtime/err.h"

#include "frame/session.h"
#include "frame_fixture.h"
#include "platform/runtime/files.h"
#include "platform/runtime/locale.h"
#include "tests/platform/ado/otro_programa.h"

#include <QDir>
#include <QFile>

namespace {

// ---- money --------------------------------------------------------------------

struct MoneyCase {
    const char* importe;
    int decimales;
    bool separador;
    const char* esperado;
};
class FmtMonedaTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(FmtMonedaTest, FormatsWithHalfEvenRounding) {
    rt::Locale loc;  // decimal comma, "." grouping, 2 currency digits
    rt::ScopedLocale scoped(loc);
    gSesion().gCantidadDecimales = QStringLiteral("3");
    const MoneyCase& c = GetParam();
    EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.importe), c.decimales, c.separador), QString::fromUtf8(c.esperado));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, FmtMonedaTest,
    ::testing::Values(MoneyCase{"1234,5", 2, true, "1.234,50"}, MoneyCase{"1234,5", 0, true, "1.234,50"},
                      MoneyCase{"1234,5", -2, true, "1.234"},         // the half goes to the even neighbour
                      MoneyCase{"1235,5", -2, false, "1236"}, MoneyCase{"2,665", 2, false, "2,66"},
                      MoneyCase{"2,675", 2, false, "2,68"}, MoneyCase{"-1234567,891", 2, true, "-1.234.567,89"},
                      MoneyCase{"-0,004", 2, true, "0,00"}, MoneyCase{"1,5", -1, false, "1,500"},
                      MoneyCase{"7", 6, false, "7,000000"}, MoneyCase{"abc", 2, false, "0,00"},
                      MoneyCase{"no es número", -3, false, "no es número"}));

TEST(FmtMonedaSettingTest, SessionDecimalsAndWidth) {
    rt::ScopedLocale scoped{rt::Locale()};
    gSesion().gCantidadDecimales = QStringLiteral("-2");
    EXPECT_EQ(FmtMoneda(QStringLiteral("10,5"), -1, false), QStringLiteral("10"));
    gSesion().gCantidadDecimales = QStringLiteral(" ");
    EXPECT_EQ(FmtMoneda(QStringLiteral("10,5"), -1, false), QStringLiteral("10,50"));  // locale digits
    gSesion().gCantidadDecimales = QStringLiteral("-1");
    EXPECT_THROW(FmtMoneda(QStringLiteral("1"), -1, false), rt::RuntimeError);
    EXPECT_THROW(FmtMoneda(QStringLiteral("1"), -4, false), rt::RuntimeError);

    std::int16_t ancho = 40;
    const QString t = FmtMoneda(QStringLiteral("1234,5"), 2, true, ancho);
    EXPECT_EQ(ancho, 25);
    EXPECT_EQ(t, QStringLiteral("1.234,50").rightJustified(25, QLatin1Char(' ')));
    ancho = 10;
    EXPECT_EQ(FmtMoneda(QStringLiteral("5"), 2, true, ancho), QStringLiteral("      5,00"));
}

// ---- hours --------------------------------------------------------------------

struct HoursCase {
    double minutos;
    bool dosPuntos;
    const char* separadorGuardado;  // nullptr: no row
    const char* esperado;
    int horas, resto;               // -1: not written
};
class SeparadorHoraTest : public frametest::DatabaseTest, public ::testing::WithParamInterface<HoursCase> {};

TEST_P(SeparadorHoraTest, FormatsMinutes) {
    const HoursCase& c = GetParam();
    gSesion().gTablaConfiguracion = QStringLiteral("ta_configuracion");
    if (c.separadorGuardado)
        tmp.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES ('SEPARADORHORA', '%1', 'DATOS')")
                     .arg(QString::fromLatin1(c.separadorGuardado)));
    std::int32_t horas = -1, resto = -1;
    EXPECT_EQ(SeparadorHora(c.minutos, horas, resto, c.dosPuntos), QString::fromLatin1(c.esperado));
    EXPECT_EQ(horas, c.horas);
    EXPECT_EQ(resto, c.resto);
}
INSTANTIATE_TEST_SUITE_P(Cases, SeparadorHoraTest,
                         ::testing::Values(HoursCase{5, false, nullptr, "00:05", 0, 5},
                                           HoursCase{1500, false, nullptr, "25:00", 25, 0},
                                           HoursCase{90.5, false, nullptr, "01:30", 1, 30},  // half to even
                                           HoursCase{91.5, false, nullptr, "01:32", 1, 32},
                                           HoursCase{90, false, "h", "01h30", 1, 30},
                                           HoursCase{90, false, ".", "1.50", -1, -1},
                                           HoursCase{30, false, ".", ".50", -1, -1},
                                           HoursCase{30, true, ".", "00:30", 0, 30}));

// ---- paths and files -----------------------------------------------------------

struct PathCase {
    const char* nombre;
    const char* esperado;  // "@" stands for the program folder
};
class RutaCompletaTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(RutaCompletaTest, CompletesNames) {
    rt::SetProgramFolder(QStringLiteral("/opt/suite"));
    QString esperado = QString::fromLatin1(GetParam().esperado);
    esperado.replace(QLatin1Char('@'), rt::ProgramFolder());
    EXPECT_EQ(RutaCompleta(QString::fromLatin1(GetParam().nombre)), esperado);
    rt::SetProgramFolder(QString());
}
INSTANTIATE_TEST_SUITE_P(Cases, RutaCompletaTest,
                         ::testing::Values(PathCase{"ab", ""}, PathCase{"logo.jpg", "@logo.jpg"},
                                           PathCase{"img\\logo.jpg", "@img\\logo.jpg"},
                                           PathCase{"C:\\data", "C:\\data\\"},
                                           PathCase{"C:\\data\\x.txt", "C:\\data\\x.txt"},
                                           PathCase{"\\\\srv\\share", "\\\\srv\\share\\"},
                                           PathCase{"/var/data/x.txt", "/var/data/x.txt"},
                                           PathCase{"imagenes", "@imagenes/"},
                                           PathCase{".oculto", "@.oculto/"}));

TEST(FileTestsTest, QuotesFoldersAndMissingFiles) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("con blanco.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString citado = QLatin1Char('"') + archivo + QLatin1Char('"');
    EXPECT_TRUE(ExisteArchivo(archivo));
    EXPECT_TRUE(ArchivoExiste(citado));
    EXPECT_FALSE(ExisteArchivo(citado));
    EXPECT_TRUE(ArchivoExiste(dir.filePath(QStringLiteral("CON BLANCO.TXT"))));  // letter case ignored
    EXPECT_FALSE(ArchivoExiste(dir.path()));
    EXPECT_FALSE(ArchivoExiste(dir.filePath(QStringLiteral("no.txt"))));
    EXPECT_FALSE(ExisteArchivo(QString()));
}

// Asking whether a database file the program has open can be read leaves
// it unopened: closing a descriptor of it would let go of the program's
// locks, and another program closing its own connection would then take the
// write-ahead log, and with it the rows the program writes next.
TEST(FileTestsTest, AskingOfAnOpenDatabaseFileKeepsItsLocks) {
    support::TempDatabase base;
    ado::Connection a;
    a.Open(base.connectionString());
    a.Execute(QStringLiteral("CREATE TABLE T_BLOQUEOS (ID INT)"));
    a.Execute(QStringLiteral("INSERT INTO T_BLOQUEOS (ID) VALUES (1)"));
    const QString archivo = base.file();
    for (const QString& companero : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        EXPECT_TRUE(ArchivoExiste(archivo + companero));
        EXPECT_TRUE(ExisteArchivo(archivo + companero));
    }
    EXPECT_EQ(adotest::otroPrograma(archivo, "SELECT COUNT(*) FROM T_BLOQUEOS"), "1");
    EXPECT_TRUE(QFile::exists(archivo + QStringLiteral("-wal")));
    a.Execute(QStringLiteral("INSERT INTO T_BLOQUEOS (ID) VALUES (2)"));
    EXPECT_EQ(adotest::otroPrograma(archivo, "SELECT COUNT(*) FROM T_BLOQUEOS"), "2");
    a.Close();
}

TEST(SeparadorDecimalTest, FollowsTheRegionalSettings) {
    rt::Locale loc;
    {
        rt::ScopedLocale s(loc);
        EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
    }
    loc.decimalSeparator = QLatin1Char('.');
    loc.thousandsSeparator = QLatin1Char(',');
    rt::ScopedLocale s(loc);
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral("."));
}

// ---- server clock ---------------------------------------------------------------

class FechaServidorTest : public frametest::DatabaseTest {};

TEST_F(FechaServidorTest, ServerClockToTheSecond) {
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime f = FechaServidor();
    EXPECT_EQ(f.time().msec(), 0);
    EXPECT_GE(f, antes.addSecs(-86400));  // the server may run on another zone, never on 1899
    EXPECT_LE(f, antes.addSecs(86400));
}

TEST_F(FechaServidorTest, UnreadableServerClockGivesTheWorkstationClock) {
    frametest::Cerrar(gDB());
    op.fixedNow = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
    op.defaultBoxAnswer = ui::vbAbort;
    gSesion().gUtilizarFechaDia = false;
    EXPECT_EQ(FechaServidor(), op.fixedNow);
}

TEST(DescripcionConRutaTest, NamesTheFileOnce) {
    struct Caso {
        rt::RuntimeError error;
        QString esperado;
    };
    const Caso casos[] = {
        {rt::RuntimeError(70, QStringLiteral("Permiso denegado"), QStringLiteral("/home/ana/demo/data")),
         QStringLiteral("Permiso denegado: /home/ana/demo/data")},
        {rt::RuntimeError(75, QStringLiteral("No se pudo escribir /x/a.txt"), QStringLiteral("/x/a.txt")),
         QStringLiteral("No se pudo escribir /x/a.txt")},
        {rt::RuntimeError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Desencriptar")),
         QStringLiteral("No coinciden los tipos")},
        {rt::RuntimeError(53, QStringLiteral("No se ha encontrado el archivo")), QStringLiteral("No se ha encontrado el archivo")},
    };
    for (const Caso& c : casos) EXPECT_EQ(DescripcionConRuta(c.error), c.esperado) << c.esperado.toStdString();
}

}  // namespace
