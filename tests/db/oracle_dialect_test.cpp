#include "db/oracle_dialect.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* entrada;
    const char* esperado;
};

class Oracle : public ::testing::TestWithParam<Caso> {};

TEST_P(Oracle, Traduce) {
    const Caso& c = GetParam();
    EXPECT_EQ(db::oracle::Traducir(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

INSTANTIATE_TEST_SUITE_P(
    Reglas, Oracle,
    ::testing::Values(
        Caso{"LEN", "LENGTH"}, Caso{"len", "LENGTH"}, Caso{"Codigo", "Codigo"}, Caso{"ISNULL(X,0)", "ISNULL(X,0)"},
        Caso{"SELECT LEN(X) FROM T", "SELECT LENGTH(X) FROM T"},
        Caso{"SELECT LEN  (X) FROM T", "SELECT LENGTH(X) FROM T"},
        // Row limits wrap the query, so ordering and grouping come first.
        Caso{"SELECT TOP 10 * FROM T WHERE A=1 ORDER BY B", "SELECT * FROM (SELECT * FROM T WHERE A=1 ORDER BY B) WHERE ROWNUM <= 10"},
        Caso{"select top 5 Codigo, Nombre from T group by Codigo, Nombre order by Nombre",
             "SELECT * FROM (select Codigo, Nombre from T group by Codigo, Nombre order by Nombre) WHERE ROWNUM <= 5"},
        Caso{"SELECT DISTINCT TOP 3 A FROM T", "SELECT * FROM (SELECT DISTINCT A FROM T) WHERE ROWNUM <= 3"},
        Caso{"SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U ORDER BY C)",
             "SELECT A FROM T WHERE B IN (SELECT * FROM (SELECT B FROM U ORDER BY C) WHERE ROWNUM <= 1)"},
        // Only a TOP right after SELECT counts.
        Caso{"SELECT A FROM T WHERE NOMBRE = 'top 5' AND top_x = 1", "SELECT A FROM T WHERE NOMBRE = 'top 5' AND top_x = 1"},
        Caso{"SELECT A FROM T with(nolock) WHERE B = 1", "SELECT A FROM T with(nolock) WHERE B = 1"},
        Caso{"SELECT ISNULL(X,0), SUBSTRING(IDCOMPROBANTE,1,4), [FECHA DESDE] FROM T",
             "SELECT NVL(X,0), SUBSTR(IDCOMPROBANTE,1,4), \"FECHA DESDE\" FROM T"},
        Caso{"SELECT * FROM T WHERE A = '' AND B=''", "SELECT * FROM T WHERE A  IS NULL  AND B IS NULL "},
        // CHARINDEX(what, where) is INSTR(where, what).
        Caso{"SELECT CHARINDEX('-', CODIGO) FROM T", "SELECT INSTR(CODIGO, '-') FROM T"},
        Caso{"SELECT CHARINDEX(',', SUBSTRING(A, 1, 3), 2) FROM T", "SELECT INSTR(SUBSTR(A, 1, 3), ',', 2) FROM T"},
        Caso{"SELECT CONVERT(NVARCHAR, FECHA, 103), CONVERT(INT, N) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY'), TO_NUMBER( N) FROM T"},
        // Date literals keep their time.
        Caso{"SELECT * FROM T WHERE F >= '01/02/2024'", "SELECT * FROM T WHERE F >= TO_DATE('01/02/2024','DD/MM/YYYY')"},
        Caso{"SELECT * FROM T WHERE F >= '1/2/2024 10:30:15'",
             "SELECT * FROM T WHERE F >= TO_DATE('01/02/2024 10:30:15','DD/MM/YYYY HH24:MI:SS')"},
        Caso{"SELECT * FROM T WHERE H = '10:30'", "SELECT * FROM T WHERE H = TO_DATE('30/12/1899 10:30:00','DD/MM/YYYY HH24:MI:SS')"},
        Caso{"SELECT * FROM T WHERE N = '12' AND M = '1.5'", "SELECT * FROM T WHERE N = '12' AND M = '1.5'"},
        // Quoted text is data for every rule.
        Caso{"UPDATE T SET D = 'a[1] ISNULL( SUBSTRING(' WHERE C = 1", "UPDATE T SET D = 'a[1] ISNULL( SUBSTRING(' WHERE C = 1"}));

TEST(OracleFechas, TraducirDosVecesEsTraducirUnaVez) {
    const QString una = db::oracle::Traducir(QStringLiteral("SELECT * FROM T WHERE F BETWEEN '01/02/2024' AND '03/02/2024 08:00'"));
    EXPECT_EQ(db::oracle::Traducir(una), una);
    EXPECT_EQ(una.count(QStringLiteral("TO_DATE(")), 2);
}

}  // namespace
