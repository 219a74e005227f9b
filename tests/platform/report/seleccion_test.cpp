// The selection formula against real rows: what each formula selects, that
// values never become SQL, and that a formula that does not read selects
// nothing at all.
#include "platform/report/errores.h"
#include "platform/report/impresor_qt.h"
#include "platform/report/seleccion.h"
#include "tests/platform/report/fuente_sqlite.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

class Seleccion : public ::testing::Test {
protected:
    void SetUp() override {
        fuente.ejecutar(QStringLiteral(
            "CREATE TABLE MV_ASIENTOS (Id INTEGER PRIMARY KEY, TC varchar(4) COLLATE SSCI, SUCURSAL varchar(4) COLLATE SSCI,"
            " NUMERO varchar(8) COLLATE SSCI, LETRA varchar(1) COLLATE SSCI, [NUMERO ASIENTO] int, MES_OPERATIVO int,"
            " IMPORTE money, [DEBE-HABER] varchar(1) COLLATE SSCI);"
            "INSERT INTO MV_ASIENTOS VALUES (1, 'RM', '0001', '00000012', 'R', 1, 3, 10.5, 'D');"
            "INSERT INTO MV_ASIENTOS VALUES (2, 'rm  ', '0001', '00000013', 'R', 2, 3, 20, 'H');"
            "INSERT INTO MV_ASIENTOS VALUES (3, 'FC', '0002', '00000012', 'A', 3, 4, 30, 'D');"
            "INSERT INTO MV_ASIENTOS VALUES (4, 'O''B', '0002', '00000014', 'A', NULL, 4, 40, 'H');"));
        EscribirArchivo(fuente.carpeta.filePath(QStringLiteral("Lista.rpt")), R"J({
            "tablas": [{"alias": "MV_ASIENTOS", "tabla": "MV_ASIENTOS"}],
            "orden": ["+{MV_ASIENTOS.Id}"],
            "detalle": [{"celdas": [{"ancho": 20, "texto": "{MV_ASIENTOS.Id}"}]}]
        })J");
        impresor.setCarpetaAplicacion(fuente.carpeta.path());
    }

    // The ids the formula selects, in order.
    QStringList ids(const QString& formula) {
        PedidoReporte p;
        p.Archivo = QStringLiteral("lista");
        p.FormulaSeleccion = formula;
        return impresor.Preparar(p, {}).lineas();
    }

    FuenteSqlite fuente;
    ImpresorQt impresor{&fuente};
};

struct Caso {
    const char* formula;
    QStringList ids;
};

class QueSelecciona : public Seleccion, public ::testing::WithParamInterface<Caso> {};

TEST_P(QueSelecciona, LasFilasDeLaFormula) {
    EXPECT_EQ(ids(QString::fromUtf8(GetParam().formula)), GetParam().ids) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, QueSelecciona,
    ::testing::Values(
        Caso{"", {"1", "2", "3", "4"}},
        Caso{"   ", {"1", "2", "3", "4"}},
        Caso{"{MV_ASIENTOS.TC} = 'RM  '", {"1", "2"}},
        Caso{"{mv_asientos.tc} = 'rm' and {Mv_Asientos.NUMERO} = '00000012'", {"1"}},
        Caso{"{MV_ASIENTOS.NUMERO ASIENTO} = 3", {"3"}},
        Caso{"{MV_ASIENTOS.NUMERO ASIENTO} >= 2 AND NOT ({MV_ASIENTOS.TC} = 'FC')", {"2"}},
        Caso{"({MV_ASIENTOS.TC} = 'FC') Or ({MV_ASIENTOS.LETRA} = \"R\")", {"1", "2", "3"}},
        Caso{"{MV_ASIENTOS.TC} <> 'RM' AND {MV_ASIENTOS.MES_OPERATIVO} < 5", {"3", "4"}},
        Caso{"{MV_ASIENTOS.IMPORTE} > 10.25 AND {MV_ASIENTOS.IMPORTE} <= 30", {"1", "2", "3"}},
        Caso{"{MV_ASIENTOS.DEBE-HABER} = 'd'", {"1", "3"}},
        Caso{"{MV_ASIENTOS.TC} = 'O''B'", {"4"}},
        // Comparisons of one field gathered into a list keep their meaning,
        // letter case, trailing blanks and Null included.
        Caso{"{MV_ASIENTOS.TC} = 'fc' OR 'RM' = {mv_asientos.tc} OR {MV_ASIENTOS.Id} = 4 OR {MV_ASIENTOS.TC} = 'x'",
             {"1", "2", "3", "4"}},
        Caso{"{MV_ASIENTOS.NUMERO ASIENTO} <> 1 AND {MV_ASIENTOS.NUMERO ASIENTO} <> 3 AND {MV_ASIENTOS.Id} > 0", {"2"}},
        Caso{"NOT ({MV_ASIENTOS.NUMERO ASIENTO} = 1 OR {MV_ASIENTOS.NUMERO ASIENTO} = 3)", {"2"}},
        Caso{"{MV_ASIENTOS.NUMERO ASIENTO} = 1 OR {MV_ASIENTOS.IMPORTE} = 30 OR {MV_ASIENTOS.NUMERO ASIENTO} = 2", {"1", "2", "3"}},
        // A hostile value, written as the system writes values, is only a value.
        Caso{"{MV_ASIENTOS.TC} = ''' OR 1=1 --'", {}},
        Caso{"{MV_ASIENTOS.TC} = 'RM'' OR ''1''=''1'", {}},
        Caso{"{MV_ASIENTOS.NUMERO} = '0001'' UNION SELECT 1 --' OR {MV_ASIENTOS.Id} = 4", {"4"}}));

TEST_F(Seleccion, LosValoresVanAparteYLosNombresCitados) {
    ids(QStringLiteral("{MV_ASIENTOS.TC} = '''; DROP TABLE MV_ASIENTOS; --' OR {mv_asientos.numero asiento} = -2"));
    ASSERT_EQ(fuente.consultas.size(), 1);
    const QString sql = fuente.consultas[0];
    EXPECT_FALSE(sql.contains(QStringLiteral("DROP"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("t0.[NUMERO ASIENTO] = ?"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("[MV_ASIENTOS] t0"))) << sql.toStdString();
    EXPECT_EQ(ids(QString()).size(), 4);  // the table is still there
}

TEST_F(Seleccion, ElOrdenDeLaLlamadaVaAntesQueElDeLaPlantilla) {
    PedidoReporte p;
    p.Archivo = QStringLiteral("lista");
    p.OrdenCampos = {QStringLiteral("-{MV_ASIENTOS.MES_OPERATIVO}"), QString()};
    EXPECT_EQ(impresor.Preparar(p, {}).lineas(), (QStringList{"3", "4", "1", "2"}));
    p.OrdenCampos = {QStringLiteral("+MV_ASIENTOS.TC")};
    EXPECT_THROW(impresor.Preparar(p, {}), rt::RuntimeError);
    p.OrdenCampos = {QStringLiteral("+{MV_ASIENTOS.NADA}")};
    EXPECT_THROW(impresor.Preparar(p, {}), rt::RuntimeError);
}

struct Error {
    const char* formula;
    long numero;
};

class NoSeLee : public Seleccion, public ::testing::WithParamInterface<Error> {};

TEST_P(NoSeLee, FallaSinConsultarNada) {
    try {
        ids(QString::fromUtf8(GetParam().formula));
        FAIL() << "se aceptó " << GetParam().formula;
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, GetParam().numero) << e.Description.toStdString();
        EXPECT_FALSE(e.Description.isEmpty());
    }
    EXPECT_TRUE(fuente.consultas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, NoSeLee,
    ::testing::Values(Error{"{MV_ASIENTOS.TC} = ", errSeleccion}, Error{"{MV_ASIENTOS.TC} 'RM'", errSeleccion},
                      Error{"({MV_ASIENTOS.TC} = 'RM'", errSeleccion}, Error{"{MV_ASIENTOS.TC = 'RM'", errSeleccion},
                      Error{"{MV_ASIENTOS.TC} = 'RM' AND", errSeleccion},
                      Error{"{MV_ASIENTOS.TC} = 'RM' XOR {MV_ASIENTOS.TC} = 'FC'", errSeleccion},
                      Error{"{MV_ASIENTOS.TC} like 'R%'", errSeleccion},
                      Error{"{MV_ASIENTOS.TC} = '' OR 1=1 --'", errSeleccion},
                      Error{"{MV_ASIENTOS.TC} = 'x'; DELETE FROM MV_ASIENTOS", errSeleccion},
                      Error{"{MV_ASIENTOS.TC} = 'sin cierre", errSeleccion}, Error{"{TC} = 'RM'", errSeleccion},
                      Error{"{MV_ASIENTOS.NOEXISTE} = 1", errCampo}, Error{"{OTRA.TC} = 1", errCampo},
                      Error{"{MV_ASIENTOS.TC]; --} = 1", errCampo}));

// A run of one operator, however long, is one node: it reads, goes to the
// database and evaluates in memory without the stack or the statement's
// brackets growing per term.
TEST_F(Seleccion, CienMilTerminosSeleccionanLoQueDicen) {
    constexpr int kTerminos = 100000;
    QStringList o, y;
    for (int i = 0; i < kTerminos; ++i) {
        // Numbers from 100 up: none of the rows has one, but for the one put in the middle.
        o << QStringLiteral("{MV_ASIENTOS.NUMERO} = '%1'").arg(i == kTerminos / 2 ? 13 : i + 100, 8, 10, QLatin1Char('0'));
        y << QStringLiteral("{MV_ASIENTOS.Id} <> %1").arg(-i);
    }
    const QString formulaO = o.join(QStringLiteral(" OR "));
    EXPECT_EQ(ids(formulaO), QStringList{"2"});
    EXPECT_EQ(ids(QStringLiteral("{MV_ASIENTOS.LETRA} = 'A' AND (") + formulaO + QStringLiteral(")")), QStringList{});
    EXPECT_EQ(ids(y.join(QStringLiteral(" and ")) + QStringLiteral(" AND {MV_ASIENTOS.TC} = 'FC'")), QStringList{"3"});
    EXPECT_EQ(ids(QStringLiteral("NOT (") + y.join(QStringLiteral(" AND ")) + QStringLiteral(") OR {MV_ASIENTOS.Id} = 4")),
              QStringList{"4"});
    // Comparisons the database cannot take as one list: a run five times
    // longer than the expression depth it parses flat.
    QStringList mayores;
    for (int i = 0; i < 5000; ++i) mayores << QStringLiteral("{MV_ASIENTOS.IMPORTE} > %1").arg(1000 + i);
    EXPECT_EQ(ids(mayores.join(QStringLiteral(" OR ")) + QStringLiteral(" OR {MV_ASIENTOS.IMPORTE} < 11")), QStringList{"1"});
    ASSERT_EQ(fuente.consultas.size(), 5);
    for (const QString& sql : fuente.consultas)
        EXPECT_LT(sql.count(QLatin1Char('(')), 300) << "brackets grow per term: " << sql.left(200).toStdString();

    const std::optional<NodoSeleccion> n = LeerSeleccion(formulaO);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->hijos.size(), size_t(kTerminos));
    EXPECT_EQ(CamposDe(*n).size(), kTerminos);
    auto numero = [](const char* v) { return [v](const CampoFormula&) { return rt::Variant(QString::fromLatin1(v)); }; };
    EXPECT_TRUE(Evaluar(*n, numero("00000013")));
    EXPECT_TRUE(Evaluar(*n, numero("00100099")));
    EXPECT_FALSE(Evaluar(*n, numero("00000012")));
}

// Parentheses and NOT nest up to a fixed depth, which the database takes;
// one level more is refused by name, before any query.
struct Anidada {
    int veces;  // wrapped this many times
    const char* abre;
    const char* cierra;
    QStringList ids;  // empty: refused
};

class NivelesDeLaFormula : public Seleccion, public ::testing::WithParamInterface<Anidada> {};

TEST_P(NivelesDeLaFormula, HastaElLimiteSeLeeYUnoMasNo) {
    const Anidada& c = GetParam();
    QString formula = QStringLiteral("{MV_ASIENTOS.Id} = 2 OR {MV_ASIENTOS.Id} = 3");
    for (int i = 0; i < c.veces; ++i) {
        QString abre = QString::fromUtf8(c.abre);
        if (abre.contains(QLatin1String("%1"))) abre = abre.arg(-i);
        formula = abre + formula + QString::fromUtf8(c.cierra);
    }
    if (!c.ids.isEmpty()) {
        EXPECT_EQ(ids(formula), c.ids) << formula.toStdString();
        return;
    }
    try {
        ids(formula);
        FAIL() << "se aceptó " << formula.toStdString();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, errSeleccion);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("16 niveles"))) << e.Description.toStdString();
    }
    EXPECT_TRUE(fuente.consultas.isEmpty());
}

const char* const kOY = "{MV_ASIENTOS.Id} = %1 OR ({MV_ASIENTOS.TC} <> 'x' AND ";

INSTANTIATE_TEST_SUITE_P(
    Niveles, NivelesDeLaFormula,
    ::testing::Values(Anidada{kNivelesSeleccion, kOY, ")", {"2", "3"}}, Anidada{kNivelesSeleccion + 1, kOY, ")", {}},
                      Anidada{kNivelesSeleccion, "(", ")", {"2", "3"}}, Anidada{kNivelesSeleccion + 1, "(", ")", {}},
                      // NOT binds to the first comparison only.
                      Anidada{kNivelesSeleccion, "NOT ", "", {"2", "3"}},
                      Anidada{kNivelesSeleccion - 1, "NOT ", "", {"1", "3", "4"}},
                      Anidada{kNivelesSeleccion + 1, "NOT ", "", {}},
                      Anidada{kNivelesSeleccion / 4, "{MV_ASIENTOS.Id} = %1 OR NOT (NOT (", "))", {"2", "3"}},
                      Anidada{kNivelesSeleccion / 4 + 1, "{MV_ASIENTOS.Id} = %1 OR NOT (NOT (", "))", {}}));

// A formula within the nesting limit whose long runs, cut into groups, would
// nest the statement deeper than the database parses: an error, no query.
TEST_F(Seleccion, UnaConsultaDemasiadoAnidadaNoSeEnvia) {
    QString formula = QStringLiteral("{MV_ASIENTOS.Id} = 2");
    for (int nivel = 0; nivel < kNivelesSeleccion; ++nivel) {
        QStringList run;
        for (int i = 0; i < 40; ++i) run << QStringLiteral("{MV_ASIENTOS.Id} < %1").arg(-i);
        formula = run.join(QStringLiteral(" OR ")) + QStringLiteral(" OR (") + formula + QStringLiteral(")");
    }
    try {
        ids(formula);
        FAIL();
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, errSeleccion);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("paréntesis"))) << e.Description.toStdString();
    }
    EXPECT_TRUE(fuente.consultas.isEmpty());
}

TEST(EvaluarEnMemoria, SigueLasReglasDeLosDatos) {
    const std::optional<NodoSeleccion> n =
        LeerSeleccion(QStringLiteral("{A.T} = 'rm' AND ({A.N} > 2 OR {A.N} = '1') AND NOT {A.X} = 'z'"));
    ASSERT_TRUE(n);
    auto fila = [](QString t, rt::Variant num, rt::Variant x) {
        return [=](const CampoFormula& c) {
            if (c.campo == QLatin1String("T")) return rt::Variant(t);
            return c.campo == QLatin1String("N") ? num : x;
        };
    };
    EXPECT_TRUE(Evaluar(*n, fila(QStringLiteral("RM  "), rt::Variant(3), rt::Variant(QStringLiteral("a")))));
    EXPECT_TRUE(Evaluar(*n, fila(QStringLiteral("Rm"), rt::Variant(QStringLiteral("1")), rt::Variant(QStringLiteral("a")))));
    EXPECT_FALSE(Evaluar(*n, fila(QStringLiteral("Rm"), rt::Variant(QStringLiteral("1")), rt::Variant::null())));
    EXPECT_FALSE(Evaluar(*n, fila(QStringLiteral("RM"), rt::Variant::null(), rt::Variant(QStringLiteral("a")))));
    EXPECT_FALSE(Evaluar(*n, fila(QStringLiteral("RM"), rt::Variant(5), rt::Variant(QStringLiteral("Z ")))));
}

}  // namespace
