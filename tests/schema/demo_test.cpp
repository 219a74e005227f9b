// The demo installation: its user, settings, lots, pending codes and scanner
// files, and the lot lookups run against it.
#include "schema/schema.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/fixture.h"

#include <cstring>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace {

using support::TempDatabase;

QString markCipher(QString clear) {
    std::reverse(clear.begin(), clear.end());
    return QStringLiteral("#") + clear;
}

// Built on the first call and shared by the tests that only read. Tests that change the data make
// a TempDatabase of their own, so the order in which tests run does not matter.
const TempDatabase& demo() {
    static const TempDatabase db(true, markCipher);
    return db;
}

// The object the scanner reads a code letter from.
QString viewOf(QChar letter) {
    // Letters are matched without regard to case, so c2003 and C2003 read the same object. R, D
    // and any other letter fall through to the romaneo object.
    switch (letter.toUpper().unicode()) {
    case 'C': return QStringLiteral("V_MV_TROPA_CUARTEODESP");
    case 'M': return QStringLiteral("V_MV_TROPA_MENUDENCIAS");
    case 'E': return QStringLiteral("V_MV_TROPA_EMPAQUE");
    default: return QStringLiteral("V_MV_TROPA_ROMANEO");
    }
}

// Splits a code into its letter, which picks the object, and its number, which is the ID: R1001
// counts rows with ID 1001 in V_MV_TROPA_ROMANEO. The code must have at least one character, since
// the first is read unchecked.
int recordsOf(const QString& code) {
    const QString view = viewOf(code.at(0));
    return demo().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2")
                             .arg(view).arg(code.mid(1).toInt())).toInt();
}

// The user is looked up once as DEMO and once as demo, so the name has to match in either case.
// The business unit is text padded to four places, and the blanks count in both lookups.
TEST(Demo, HoldsTheDemoUserWithTheEncipheredPassword) {
    EXPECT_EQ(demo().scalar(QStringLiteral(
                  "SELECT Password FROM TA_USUARIOS WHERE NOMBRE = 'DEMO' AND SISTEMA = 'kd714mz'")),
              markCipher(QStringLiteral("demo")));
    EXPECT_EQ(demo().scalar(QStringLiteral("SELECT UNegocio FROM TA_USUARIOS WHERE NOMBRE = 'demo'")),
              QStringLiteral("   1"));
    EXPECT_EQ(demo().scalar(QStringLiteral(
                  "SELECT razon_social FROM v_ta_unidadNegocio WHERE codigo = '   1'")),
              QStringLiteral("Frigorifico Demo S.A."));
}

TEST(Demo, ConnectionDataNameTheDemoFiles) {
    const TempDatabase& db = demo();
    EXPECT_EQ(db.server(), QStringLiteral("sqlite:") + db.folder());
    // The string keeps the SQL Server form, and only its Server part tells that the data are
    // SQLite files in a folder.
    EXPECT_EQ(db.connectionString(),
              QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:%1;Database =PLANTA;UId=demo;Pwd=demo;")
                  .arg(db.folder()));
    EXPECT_TRUE(QFile::exists(db.folder() + QStringLiteral("/PLANTA.db")));
    EXPECT_TRUE(QFile::exists(db.folder() + QStringLiteral("/QS_ESTADISTICAS.db")));
}

TEST(Demo, ScannerFolderSettingPointsAtTheDemoFiles) {
    const QString folder = demo().scalar(QStringLiteral(
        "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaArchivosScaners' AND GRUPO = 'DATOS'"));
    // Compared as directories rather than as text, so a different spelling of the same path does
    // not fail the test.
    EXPECT_EQ(QDir(folder), QDir(demo().scannerFolder()));
    for (const QString& name : schema::demoScannerFiles())
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(name))) << name.toStdString();
    // This setting is read from the statistics database, not from the one that holds the scanner
    // folder.
    EXPECT_EQ(demo().scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'"),
                            TempDatabase::Db::Stats),
              QStringLiteral("90"));
}

TEST(Demo, PendingCodesLieInTwoZonesAndNameDemoRecords) {
    // The zones are sorted in the inner query, so the joined text has a fixed order to compare
    // with.
    EXPECT_EQ(demo().scalar(QStringLiteral(
                  "SELECT group_concat(Zona, '|') FROM (SELECT DISTINCT Zona FROM "
                  "mv_transmisionescodigos WHERE procesado = 0 ORDER BY Zona)")),
              QStringLiteral("Norte|Sur 2"));
    const QStringList codes = demo().scalar(QStringLiteral(
        "SELECT group_concat(Codigo, '|') FROM mv_transmisionescodigos")).split(QLatin1Char('|'));
    ASSERT_FALSE(codes.isEmpty());
    // Codes without a record would give a scanner file whose lines find nothing, so each pending
    // code is looked up in the object its letter selects.
    for (const QString& code : codes)
        EXPECT_GT(recordsOf(code), 0) << code.toStdString();
}

TEST(Demo, StoredDatesAreIsoText) {
    // SQLite has no date type of its own. Text in this fixed form, such as 2024-03-04 00:00:00,
    // sorts and compares in time order, which other spellings of a date would not.
    const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    const char* checks[][2] = {
        {"V_MV_TROPA", "FechaDte"}, {"V_MV_TROPA", "FechaHoraFinRomaneo"},
        {"V_MV_TROPA_EMPAQUE", "FechaAlta"}, {"V_MV_TROPA_MENUDENCIAS", "FechaElaboracion"},
        {"mv_transmisionescodigos", "fechahora"}};
    for (const auto& c : checks) {
        // The table fills %1 and the column %2, although %2 comes first in the text. group_concat
        // leaves out NULLs, so only dates that are present are checked.
        const QStringList values = demo().scalar(QStringLiteral("SELECT group_concat(%2, '|') FROM %1")
                                                     .arg(QLatin1String(c[0]), QLatin1String(c[1])))
                                       .split(QLatin1Char('|'));
        for (const QString& v : values)
            EXPECT_TRUE(iso.match(v).hasMatch()) << c[0] << "." << c[1] << " " << v.toStdString();
    }
}

// Every code line of the demo scanner files finds its record, except the one
// code kept to show a record that is not there.
TEST(DemoScannerFiles, CodesFindTheirRecordsButOne) {
    const QStringList files = schema::demoScannerFiles();
    ASSERT_GE(files.size(), 2);
    QStringList missing;
    int lines = 0;
    for (const QString& name : files) {
        QFile file(QDir(demo().scannerFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray content = file.readAll();
        // The counts are equal only if each line feed has a carriage return right before it.
        EXPECT_EQ(content.count("\r\n"), content.count('\n')) << "lines end with CR LF";
        for (const QByteArray& raw : content.split('\n')) {
            // Splitting at the line feed leaves the carriage return on the line, and trimming
            // removes it. Lines without a comma carry no code and are not counted.
            const QString line = QString::fromLatin1(raw).trimmed();
            if (!line.contains(QLatin1Char(',')))
                continue;
            ++lines;
            // The code is the text before the first comma, without asterisks: a line starting
            // "*R1001*," gives R1001.
            const QString code = line.section(QLatin1Char(','), 0, 0).remove(QLatin1Char('*'));
            if (recordsOf(code) == 0)
                missing << code;
        }
    }
    EXPECT_GE(lines, 8);
    // Misses are collected in a list and not a set, so R9999 has to appear exactly once across all
    // the files.
    EXPECT_EQ(missing, QStringList{QStringLiteral("R9999")});
}

// The lot lookups as the scanner window writes them, with the server's TOP
// and ISNULL spelled the SQLite way: the objects join without ambiguous
// column names and give each code its lot and delivery note.
struct Lookup {
    const char* code;
    int rows;
    const char* idTropa;
    const char* remito;
};

// Lets GoogleTest name a failing case by its code.
std::ostream& operator<<(std::ostream& os, const Lookup& l) { return os << l.code; }

// Builds the query for one code. The letter picks the objects to join, and in the C and default
// branches it is also the stock side to match, so R1001 and D1002 read the same objects but
// different stock rows.
QString lookupSql(const QString& code) {
    const QString letter = code.left(1);
    const QString id = code.mid(1);
    QString sql;
    switch (letter.at(0).toUpper().unicode()) {
    case 'C':
        // The stock join is an outer one, so a record without a stock row still appears and falls
        // back on its own IdComprobante. The joins to the lot and the article are inner: a record
        // missing either gives no row at all.
        sql = "select top 1000 a.id, A.idTropa, A.idPlanilla, A.Orden , OrdenPlanilla,A.Secuencia AS ANIMAL, A.kg AS kgi, b.FechaDte , b.FechaHoraFinRomaneo, ISNULL(c.nroRemito,A.IdComprobante) AS nroRemito, 'congelado' AS congelado , 'DIENTES' AS DIENTES,  A.IdArticulo AS CATEGORIA, R.DESCRIPCION   from V_MV_TROPA_CUARTEODESP A"
              " INNER JOIN V_MV_TROPA B ON A.idPlanilla = B.idPlanillaMatanza AND A.idTropa = B.IdTropa left outer join V_MV_TROPA_STOCK c on a.idTropa = c.idTropa and a.idPlanilla = c.idPlanilla and a.Secuencia = c.secuencia and c.lado = '" + letter + "' "
              " inner join V_MA_ARTICULOS R ON A.IdArticulo = R.IDARTICULO  WHERE A.id = " + id;
        break;
    case 'E':
        // Packed goods have no stock join. The note is the record's own, and the preparation
        // number takes its place when there is none.
        sql = "select E.ID, idTropa, idPlanilla, Orden , Secuencia, E.IdArticulo AS categoria, A.DESCRIPCION , kg AS KGI, Congelado, e.bultos as Animal,  '' AS DIENTES, FechaAlta AS fechadte, FechaElaboracion AS fechahorafinromaneo, IdPreparacion,     ISNULL(IdComprobante, IdPreparacion) AS nroremito  from V_MV_TROPA_EMPAQUE E  "
              " INNER JOIN V_MA_ARTICULOS A  ON  E.IdArticulo = A.IDARTICULO where E.ID = " + id;
        break;
    case 'M':
        sql = "select M.ID, idTropa, idPlanilla, Orden , Secuencia, M.IdArticulo AS categoria, A.DESCRIPCION , kg AS KGI, '' AS Congelado, M.bultos as Animal,  '' AS DIENTES, FechaAlta AS fechadte, FechaElaboracion AS fechahorafinromaneo, IdPreparacion,     ISNULL(IdComprobante, IdPreparacion) AS nroremito  from V_MV_TROPA_MENUDENCIAS M  "
              " INNER JOIN V_MA_ARTICULOS A  ON  M.IdArticulo = A.IDARTICULO where M.ID = " + id;
        break;
    default:
        // The lot must match on both its number and its idPlanilla, and the stock row also on
        // sequence and side. Dropping one of these could return several rows for one code, which
        // the expected count would catch.
        sql = "        SELECT top 1000 a.id, A.idTropa, A.idPlanilla , A.Orden, OrdenPlanilla, A.Secuencia AS ANIMAL, A.KGD, A.KGI, A.categoria, A.dientes, A.Congelado, b.FechaDte , b.FechaHoraFinRomaneo,  ISNULL(c.nroRemito,IdComprobante) AS nroRemito, '' AS Descripcion "
              " FROM V_MV_TROPA_ROMANEO A INNER JOIN V_MV_TROPA B ON A.idPlanilla = B.idPlanillaMatanza AND A.idTropa = B.IdTropa left outer join V_MV_TROPA_STOCK c on a.idTropa = c.idTropa and a.idPlanilla = c.idPlanilla and a.Secuencia = c.secuencia and c.lado = '" + letter + "' "
              " WHERE A.id = " + id;
    }
    // SQLite has no TOP clause, and its ISNULL is an operator rather than a function of two
    // arguments; IFNULL does the same job. The replacement is case-sensitive, so the texts above
    // must keep this spelling. The E and M queries have no TOP and pass the first step unchanged.
    sql.replace(QStringLiteral("top 1000 "), QString());
    sql.replace(QStringLiteral("ISNULL("), QStringLiteral("IFNULL("));
    return sql;
}

class DemoLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(DemoLookup, FindsTheLotAndDeliveryNote) {
    const Lookup l = GetParam();
    const QString sql = lookupSql(QLatin1String(l.code));
    // Wrapping the query lets the same text serve for the count and for single columns. The count
    // comes first because a code without a record has no lot or note to compare.
    EXPECT_EQ(demo().scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql)).toInt(), l.rows);
    if (l.rows == 0)
        return;
    EXPECT_EQ(demo().scalar(QStringLiteral("SELECT idTropa FROM (%1)").arg(sql)), QLatin1String(l.idTropa));
    EXPECT_EQ(demo().scalar(QStringLiteral("SELECT nroRemito FROM (%1)").arg(sql)), QLatin1String(l.remito));
    // A delivery-note number the list shows is a delivery note the demo can print.
    if (std::strlen(l.remito) == 13) {
        EXPECT_EQ(demo().scalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = '%1'")
                                    .arg(QLatin1String(l.remito))),
                  QStringLiteral("1"));
    }
}

// The cases cover each branch of lookupSql and each source of the note: stock row, own record,
// preparation number or none. The lower-case c2003 checks that the letter picks its object in
// either case.
const Lookup kLookups[] = {
    {"R1001", 1, "101", "000100000012R"},  // stock row of side R
    {"D1002", 1, "101", "000100000013R"},  // stock row of side D
    {"R1004", 1, "102", "000100000045R"},  // no stock row of side R: the record's own note
    {"R1005", 1, "102", ""},               // neither
    {"C2001", 1, "101", "000100000020R"},
    {"c2003", 1, "102", ""},
    {"E3001", 1, "101", "000100000050R"},
    {"E3002", 1, "102", "701"},            // no note: the preparation number
    {"M4002", 1, "102", "000100000014R"},
    {"R9999", 0, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Codes, DemoLookup, ::testing::ValuesIn(kLookups));

TEST(CreateDemo, ReplacesAPreviousDemoAndKeepsOtherScannerFiles) {
    TempDatabase db(true);
    // The demo is damaged in two ways before it is made again, with its user and one of its
    // scanner files gone. A file the demo does not own is added beside them.
    db.exec(QStringLiteral("DELETE FROM TA_USUARIOS"));
    const QString scanned = QDir(db.scannerFolder()).filePath(schema::demoScannerFiles().first());
    QFile::remove(scanned);
    QFile other(QDir(db.scannerFolder()).filePath(QStringLiteral("propio.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("R1001,01/01/2025\r\n");
    other.close();

    // This cipher returns the text as it is, which is enough here because the password is not
    // compared.
    const schema::DemoPaths again = schema::CreateDemo(db.folder(), [](QString s) { return s; });

    EXPECT_EQ(again.folder, db.folder());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")), QStringLiteral("1"));
    // A single row shows that the settings were replaced and not added to the old ones.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'")),
              QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(scanned));
    EXPECT_TRUE(other.exists());
    // No file with the .new ending may be left beside the database once the demo has been
    // replaced.
    EXPECT_FALSE(QFile::exists(db.file() + QStringLiteral(".new")));
}

// The scanner folder's disk is full: the demo is refused naming the file
// that could not be written, and no empty or cut scanner file is left.
TEST(CreateDemo, AFullScannerDiskNamesTheFileAndLeavesNoCutFile) {
    QTemporaryDir dir;
    const QString escaner = QDir(dir.path()).filePath(QStringLiteral("scanner"));
    // Only the scanner folder lies on the small disk. The databases go to the folder above it and
    // have room, so the first write to fail is that of the first scanner file. The disk is
    // declared after the temporary folder, so it is destroyed before that folder is removed.
    support::DiscoChico disco(escaner, 64 * 1024);
    // Where the small disk cannot be mounted the test is skipped, as the failure could not be
    // provoked.
    if (!disco.Montado()) GTEST_SKIP() << "no tmpfs: " << disco.Error().toStdString();
    disco.Llenar(0);
    try {
        schema::CreateDemo(dir.path(), [](QString s) { return s; });
        FAIL() << "the demo was made";
    } catch (const std::runtime_error& e) {
        const QString mensaje = QString::fromStdString(e.what());
        EXPECT_TRUE(mensaje.startsWith(QDir(escaner).filePath(schema::demoScannerFiles().first()) + QStringLiteral(": Disco lleno")))
            << e.what();
    }
    // Hidden files are listed too, so a leftover under a dotted name would also fail the test.
    EXPECT_EQ(QDir(escaner).entryList(QDir::Files | QDir::Hidden), QStringList{"relleno"});  // the disk's own filler
}

// An empty function must be refused with an exception of its own type, not with the error that
// calling it would raise.
TEST(CreateDemo, RefusesAMissingCipher) {
    QTemporaryDir dir;
    EXPECT_THROW(schema::CreateDemo(dir.path(), {}), std::invalid_argument);
}

TEST(CreateDemo, WithoutDemoRowsLeavesEveryTableEmpty) {
    TempDatabase db(false);
    // A count of "0" needs the table to exist, so this checks that the schema is made even when
    // the demo rows are left out.
    for (const char* table : {"TA_CONFIGURACION", "TA_USUARIOS", "V_MV_TROPA_ROMANEO",
                              "mv_transmisionescodigos"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION"), TempDatabase::Db::Stats),
              QStringLiteral("0"));
    EXPECT_TRUE(QDir(db.scannerFolder()).isEmpty());
}

}  // namespace
