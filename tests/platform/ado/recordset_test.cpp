// Recordset: navigation, field values and types, and writing rows back.
#include "ado_test_support.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.open(conn, QStringLiteral("Main"));
        adotest::exec(conn, QStringLiteral(
            "CREATE TABLE AUX (ID INTEGER PRIMARY KEY, Texto varchar(20), Fijo char(3), Uni nvarchar(10), Largo text,"
            " N int, Chico smallint, Mini tinyint, Grande bigint, B bit, F float, R real, M money, D decimal(18,2),"
            " D6 numeric(18,6), Fecha datetime, Dia date, Img image, Definido varchar(5) DEFAULT 'def');"
            "INSERT INTO AUX (ID, Texto, N, Fecha) VALUES (1, 'uno', 1, '2026-12-14 10:30:00');"
            "INSERT INTO AUX (ID, Texto, N) VALUES (2, '', 2);"
            "INSERT INTO AUX (ID, Texto, N) VALUES (3, NULL, 3);"));
    }
    adotest::Server server;
    Connection conn;
};

TEST_F(RecordsetTest, NavigatesBetweenBofAndEof) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX ORDER BY ID"), conn);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs[QStringLiteral("id")].Value().toInt64(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_THROW(rs.MoveNext(), AdoError);
    try {
        rs[QStringLiteral("ID")].Value();
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrNoCurrentRecord);
    }
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    rs.Close();
    EXPECT_THROW(rs.EOF(), AdoError);

    Recordset empty;
    empty.Open(QStringLiteral("SELECT * FROM AUX WHERE ID = 99"), conn);
    EXPECT_TRUE(empty.BOF());
    EXPECT_TRUE(empty.EOF());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_F(RecordsetTest, NullIsNotEmptyText) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Texto FROM AUX ORDER BY ID"), conn);
    rs.MoveNext();
    EXPECT_TRUE(rs[0].Value().isText());
    EXPECT_EQ(rs[0].Value().toString(), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs[0].Value().isNull());
}

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndMissingNamesRaise3265) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Texto AS Nombre, N, Fijo AS [A\u00f1o], Uni AS Nombres FROM AUX"), conn);
    EXPECT_EQ(rs.Fields().Count(), 4);
    EXPECT_EQ(rs.Fields().Item(QStringLiteral("NOMBRE")).Name(), QStringLiteral("Nombre"));
    EXPECT_EQ(rs.Fields().indexOf(QStringLiteral("n")), 1);
    EXPECT_EQ(rs.Fields().indexOf(QStringLiteral("A\u00d1O")), 2);  // letters beyond ASCII fold too
    EXPECT_EQ(rs.Fields().indexOf(QStringLiteral("nombreS")), 3);
    // A name as written wins over an earlier one of other letter case.
    Recordset dos;
    dos.Open(QStringLiteral("SELECT Texto AS nombre, N AS NOMBRE FROM AUX"), conn);
    EXPECT_EQ(dos.Fields().indexOf(QStringLiteral("NOMBRE")), 1);
    EXPECT_EQ(dos.Fields().indexOf(QStringLiteral("Nombre")), 0);
    try {
        rs.Fields().Item(QStringLiteral("Falta"));
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrItemNotFound);
    }
}

struct TypeCase {
    const char* column;
    const char* value;  // SQL literal stored in row 1
    long type;
    Variant::Kind kind;
};

class FieldTypes : public RecordsetTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FieldTypes, DeclaredTypeGivesAdoTypeAndValueKind) {
    const TypeCase& c = GetParam();
    conn.Execute(QStringLiteral("UPDATE AUX SET %1 = %2 WHERE ID = 1").arg(QLatin1String(c.column), QString::fromUtf8(c.value)));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM AUX WHERE ID = 1").arg(QLatin1String(c.column)), conn);
    EXPECT_EQ(rs[0].Type(), c.type);
    EXPECT_EQ(rs[0].Value().kind(), c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, FieldTypes,
    ::testing::Values(TypeCase{"Texto", "'x'", adVarChar, Variant::Kind::Text}, TypeCase{"Fijo", "'x'", adChar, Variant::Kind::Text},
                      TypeCase{"Uni", "'ñ'", adVarWChar, Variant::Kind::Text}, TypeCase{"Largo", "'x'", adLongVarChar, Variant::Kind::Text},
                      TypeCase{"N", "5", adInteger, Variant::Kind::Int}, TypeCase{"Chico", "5", adSmallInt, Variant::Kind::Int},
                      TypeCase{"Mini", "5", adTinyInt, Variant::Kind::Int}, TypeCase{"Grande", "5", adBigInt, Variant::Kind::Int},
                      TypeCase{"B", "1", adBoolean, Variant::Kind::Bool}, TypeCase{"F", "1.5", adDouble, Variant::Kind::Double},
                      TypeCase{"R", "1.5", adSingle, Variant::Kind::Double}, TypeCase{"M", "1.5", adCurrency, Variant::Kind::Currency},
                      TypeCase{"D", "1.5", adNumeric, Variant::Kind::Currency}, TypeCase{"D6", "1.5", adNumeric, Variant::Kind::Double},
                      TypeCase{"Fecha", "'14/12/2026'", adDBTimeStamp, Variant::Kind::Date},
                      TypeCase{"Dia", "'2026-12-14'", adDBDate, Variant::Kind::Date},
                      TypeCase{"Img", "x'00ff'", adLongVarBinary, Variant::Kind::Bytes}));

TEST_F(RecordsetTest, DatesReadAsDateSerials) {
    Variant d = adotest::scalar(conn, QStringLiteral("SELECT Fecha FROM AUX WHERE ID = 1"));
    EXPECT_DOUBLE_EQ(d.toDate().serial, 46370.4375);  // 14/12/2026 10:30
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("select  getDate() as fecha")).kind(), Variant::Kind::Date);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT M FROM AUX WHERE ID = 1")).kind(), Variant::Kind::Null);
}

// Values read once give what Value gives, before and after the row's values
// are kept; rows read that way are added to and changed as any others.
TEST_F(RecordsetTest, ReadValueGivesWhatValueGives) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT ID, Texto, N, Fecha, M, F FROM AUX ORDER BY ID"), conn, adOpenKeyset, adLockOptimistic);
    std::vector<Variant> leidos, guardados;
    for (; !rs.EOF(); rs.MoveNext())
        for (int i = 0; i < rs.Fields().Count(); ++i) leidos.push_back(rs.Fields().Item(i).ReadValue());
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            guardados.push_back(rs.Fields().Item(i).Value());
            EXPECT_EQ(rs.Fields().Item(i).ReadValue(), guardados.back());
        }
    EXPECT_EQ(leidos, guardados);
    EXPECT_EQ(leidos.size(), 18u);
    EXPECT_EQ(leidos[3].kind(), Variant::Kind::Date);
    EXPECT_TRUE(leidos[13].isNull());

    Recordset otro;
    otro.Open(QStringLiteral("SELECT ID, Texto FROM AUX ORDER BY ID"), conn, adOpenKeyset, adLockOptimistic);
    EXPECT_EQ(otro[QStringLiteral("Texto")].ReadValue().toString(), QStringLiteral("uno"));
    otro.AddNew();
    otro[QStringLiteral("Texto")].setValue(Variant(QStringLiteral("cuatro")));
    EXPECT_EQ(otro[QStringLiteral("Texto")].ReadValue().toString(), QStringLiteral("cuatro"));
    otro.Update();
    EXPECT_EQ(otro.RecordCount(), 4);
    otro.MoveFirst();
    EXPECT_EQ(otro[QStringLiteral("Texto")].ReadValue().toString(), QStringLiteral("uno"));
    otro.MoveLast();
    EXPECT_EQ(otro[QStringLiteral("ID")].ReadValue().toInt64(), 4);
}

TEST_F(RecordsetTest, AddNewUpdateWritesTheRowAndReadsItsIdentity) {
    Recordset rs;
    rs.Open(QStringLiteral("select  top 1 * from AUX  with(nolock) "), conn, adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs[QStringLiteral("Texto")].setValue(Variant(QStringLiteral("nuevo")));
    rs[QStringLiteral("Fecha")].setValue(Variant(QStringLiteral("01/02/2026")));
    rs[QStringLiteral("M")].setValue(Variant(rt::Currency{123400}));
    rs.Update();
    EXPECT_EQ(rs.EditMode(), adEditNone);
    EXPECT_EQ(rs[QStringLiteral("ID")].Value().toInt64(), 4);
    EXPECT_EQ(rs[QStringLiteral("Definido")].Value().toString(), QStringLiteral("def"));
    rs.Close();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT @@IDENTITY AS ID FROM AUX")).toInt64(), 4);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT CONVERT(varchar(10), Fecha, 103) FROM AUX WHERE ID = 4")).toString(),
              QStringLiteral("01/02/2026"));
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT M FROM AUX WHERE ID = 4")).toCurrency().scaled, 123400);
}

TEST_F(RecordsetTest, EditUpdatesOnlyTheCurrentRow) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX WHERE ID=2"), conn, adOpenDynamic, adLockOptimistic);
    rs[QStringLiteral("Texto")].setValue(Variant(QStringLiteral("cambiado")));
    rs.Update();
    rs.Close();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM AUX WHERE Texto = 'cambiado'")).toInt64(), 1);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT Texto FROM AUX WHERE ID = 1")).toString(), QStringLiteral("uno"));
}

TEST_F(RecordsetTest, DeleteRemovesRowsWhileWalking) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX WHERE ID >= 2"), conn, adOpenKeyset, adLockOptimistic);
    while (!rs.EOF()) {
        rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM AUX")).toInt64(), 1);
}

TEST_F(RecordsetTest, PendingEditBlocksCloseUntilCancelled) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT TOP 0 * FROM AUX"), conn, adOpenDynamic, adLockOptimistic);
    EXPECT_TRUE(rs.EOF());
    rs.AddNew();
    rs[QStringLiteral("Texto")].setValue(Variant(QStringLiteral("x")));
    try {
        rs.Close();
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrIllegalOperation);
    }
    rs.CancelUpdate();
    rs.Close();
    EXPECT_EQ(adotest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM AUX")).toInt64(), 3);
}

TEST_F(RecordsetTest, WriteFailuresReportProviderErrorsAndKeepTheEdit) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX WHERE ID = 1"), conn, adOpenDynamic, adLockOptimistic);
    rs[QStringLiteral("Texto")].setValue(Variant(QStringLiteral("demasiado largo para veinte")));
    try {
        rs.Update();
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.NativeError, nativeTruncation);
    }
    EXPECT_EQ(conn.Errors().Item(0).NativeError, nativeTruncation);
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.CancelUpdate();
    EXPECT_EQ(rs[QStringLiteral("Texto")].Value().toString(), QStringLiteral("uno"));
}

TEST_F(RecordsetTest, ReadOnlyRecordsetRefusesChanges) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX"), conn);
    try {
        rs[QStringLiteral("Texto")].setValue(Variant(QStringLiteral("x")));
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrFeatureNotAvailable);
    }
    EXPECT_THROW(rs.AddNew(), AdoError);
}

TEST_F(RecordsetTest, OpeningAnOpenRecordsetRaises3705) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM AUX"), conn);
    try {
        rs.Open(QStringLiteral("SELECT * FROM AUX"), conn);
        FAIL();
    } catch (const AdoError& e) {
        EXPECT_EQ(e.Number, adErrObjectOpen);
    }
}

}  // namespace
