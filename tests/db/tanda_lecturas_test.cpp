// Runs of reads through the database class, and its queries of one form:
// the run is set aside while the operator is asked anything or window events
// run, so what is committed meanwhile is read afterwards; prepared queries
// send what the written statements send and are handled as they are.
#include "probe_db.h"

#include "db/tanda_lecturas.h"
#include "platform/ado/sqlite_engine.h"

#include <sqlite3.h>

#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace {

// Whether the connection has a transaction open (the run's read).
bool Retenida(DB_Dll& db) {
    return !sqlite3_get_autocommit(static_cast<ado::detail::SqliteEngine*>(db.gCnn.engine())->handle());
}

// A scripted operator that runs `alPreguntar` whenever it is asked anything
// or lets events run, before answering.
struct OperadorQueMira : ui::ScriptedOperator {
    std::function<void()> alPreguntar;
    int MsgBox(const QString& p, int s, const QString& t) override {
        if (alPreguntar) alPreguntar();
        return ScriptedOperator::MsgBox(p, s, t);
    }
    QString InputBox(const QString& p, const QString& t, const QString& d, bool m) override {
        if (alPreguntar) alPreguntar();
        return ScriptedOperator::InputBox(p, t, d, m);
    }
    void DoEvents() override {
        if (alPreguntar) alPreguntar();
        ScriptedOperator::DoEvents();
    }
    void DoEventsWithoutInput() override {
        if (alPreguntar) alPreguntar();
        ScriptedOperator::DoEventsWithoutInput();
    }
};

struct Base {
    support::TempDatabase base;
    OperadorQueMira op;
    ui::ScopedOperator scoped{op};
    dbtest::ProbeDB db;
    ado::Connection otra;  // another writer of the same database
    Base() {
        db.gServidor = base.server();
        db.gDBName = base.database();
        db.gLogErr = base.folder() + QStringLiteral("/QSERR.LOG");
        db.OpenServerADODB(false, 3, QString(), false, true);
        db.aperturas.clear();
        base.exec(QStringLiteral("CREATE TABLE Marcas (origen varchar(10)); INSERT INTO Marcas VALUES ('x');"));
        otra.Open(base.connectionString());
    }
    // Whether the other writer's row is there; a read that lets no events run.
    bool HayOtra() { return db.ExisteEnTabla(existe, QStringLiteral("otra")); }
    ado::Command existe = db.SentenciaExisteEnTabla(QStringLiteral("Marcas"), QStringLiteral("origen"));
};

// What sets the run aside: each way the operator is asked, and window events.
struct Interrupcion {
    const char* nombre;
    std::function<void(Base&)> hacer;
    friend void PrintTo(const Interrupcion& i, std::ostream* os) { *os << i.nombre; }
};

class TandaApartada : public ::testing::TestWithParam<Interrupcion> {};

TEST_P(TandaApartada, NadaRetenidoMientrasTantoYLoEscritoSeLeeDespues) {
    Base b;
    db::TandaLecturas tanda(b.db);
    EXPECT_FALSE(b.HayOtra());
    ASSERT_TRUE(Retenida(b.db));

    int preguntas = 0;
    bool retenidaAlPreguntar = false;
    b.op.alPreguntar = [&] {
        ++preguntas;
        retenidaAlPreguntar = retenidaAlPreguntar || Retenida(b.db);
        b.otra.Execute(QStringLiteral("INSERT INTO Marcas VALUES ('otra')"));
    };
    GetParam().hacer(b);
    b.op.alPreguntar = nullptr;
    EXPECT_GE(preguntas, 1);
    EXPECT_FALSE(retenidaAlPreguntar);
    EXPECT_TRUE(b.HayOtra()) << "the run reads what was written meanwhile";
    EXPECT_TRUE(Retenida(b.db)) << "the run goes on afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Maneras, TandaApartada,
    ::testing::Values(
        Interrupcion{"caja_de_mensaje", [](Base& b) {
                         b.op.boxAnswers = {ui::vbOK};
                         ui::MsgBox(QStringLiteral("?"), ui::vbOKOnly);
                     }},
        Interrupcion{"caja_de_texto", [](Base& b) {
                         b.op.inputAnswers = {QStringLiteral("x")};
                         ui::InputBox(QStringLiteral("?"));
                     }},
        Interrupcion{"eventos_de_ventana", [](Base&) { ui::DoEvents(); }},
        Interrupcion{"eventos_sin_entrada", [](Base&) { ui::DoEventsWithoutInput(); }},
        // A query that fails: the database class's error box, answered Ignore.
        Interrupcion{"caja_de_error", [](Base& b) {
                         b.op.boxAnswers = {ui::vbIgnore};
                         ado::Command falla(QStringLiteral("SELECT * FROM NoExiste WHERE id = ?"));
                         ado::Recordset rs;
                         b.db.AbrirRecordset(falla, {5L}, rs);
                         EXPECT_EQ(rs.State(), ado::adStateClosed);
                         ASSERT_EQ(b.op.boxes.size(), 1u);
                     }}),
    [](const ::testing::TestParamInfo<Interrupcion>& i) { return std::string(i.param.nombre); });

TEST(TandaLecturas, AlTerminarNoRetieneNadaYDevuelveElOperador) {
    Base b;
    {
        db::TandaLecturas tanda(b.db);
        EXPECT_NE(&ui::current(), static_cast<ui::Operator*>(&b.op));
        EXPECT_FALSE(b.HayOtra());
        EXPECT_TRUE(Retenida(b.db));
    }
    EXPECT_FALSE(Retenida(b.db));
    EXPECT_EQ(&ui::current(), static_cast<ui::Operator*>(&b.op));
    b.otra.Execute(QStringLiteral("INSERT INTO Marcas VALUES ('otra')"));
    EXPECT_TRUE(b.HayOtra());
}

// ---- queries of one form ----------------------------------------------------------------------

TEST(ConsultaPreparada, EnviaLoMismoQueLaSentenciaEscritaYDaLasMismasFilas) {
    Base b;
    b.base.exec(QStringLiteral("CREATE TABLE Vista (ID varchar(10), lado varchar(2), nota varchar(20));"
                               "INSERT INTO Vista VALUES ('5', 'R', 'cinco R'), (' 5 ', '''', 'cinco apostrofe'),"
                               " ('7', 'R', 'siete');"));
    ado::Command consulta(QStringLiteral("SELECT nota FROM Vista with(nolock) WHERE lado = ? AND ID = ? ORDER BY nota"));
    ado::Command existe = b.db.SentenciaExisteEnTabla(QStringLiteral("Vista"), QStringLiteral("ID"));
    for (const auto& [lado, id] : {std::pair{"R", 5L}, std::pair{"'", 5L}, std::pair{"R", 9L}, std::pair{"R", -5L}}) {
        const std::vector<rt::Variant> valores{QString::fromLatin1(lado), id};
        b.db.consultas.clear();
        QString escrita = consulta.textWith(valores);
        ado::Recordset porTexto, preparada;
        b.db.AbrirRecordset(escrita, porTexto);
        b.db.AbrirRecordset(consulta, valores, preparada);
        ASSERT_EQ(b.db.consultas.size(), 2);
        EXPECT_EQ(b.db.consultas[1], b.db.consultas[0]);
        QStringList filas[2];
        for (int k = 0; k < 2; ++k)
            for (ado::Recordset& rs = k ? preparada : porTexto; !rs.EOF(); rs.MoveNext())
                filas[k] << rs.Fields().Item(0).Value().toString();
        EXPECT_EQ(filas[1], filas[0]) << escrita.toStdString();

        const QString valor = (id >= 0 ? QStringLiteral(" ") : QString()) + QString::number(id);
        b.db.consultas.clear();
        const bool porTextoExiste = b.db.ExisteEnTabla(QStringLiteral("Vista"), valor, QStringLiteral("ID"), nullptr, 8, QString(), true);
        EXPECT_EQ(b.db.ExisteEnTabla(existe, valor), porTextoExiste) << valor.toStdString();
        ASSERT_EQ(b.db.consultas.size(), 2);
        EXPECT_EQ(b.db.consultas[1], b.db.consultas[0]);
    }
    EXPECT_TRUE(b.op.boxes.empty());
}

// A lost connection is reopened, and the operator asked, as for a written statement.
TEST(ConsultaPreparada, ConexionPerdidaSeReabreComoConLaSentenciaEscrita) {
    Base b;
    b.db.fallosConsulta = 1;
    b.db.fallosApertura = 2;
    b.op.boxAnswers = {ui::vbYes};
    ado::Command consulta(QStringLiteral("SELECT COUNT(*) FROM Marcas WHERE origen = ?"));
    ado::Recordset rs;
    b.db.AbrirRecordset(consulta, {QStringLiteral("x")}, rs);
    ASSERT_EQ(rs.State(), long(ado::adStateOpen));
    EXPECT_EQ(rs.Fields().Item(0).Value().toInt64(), 1);
    EXPECT_EQ(b.db.consultas.size(), 2);
    EXPECT_EQ(b.db.aperturas.size(), 3);
    ASSERT_EQ(b.op.boxes.size(), 1u);
    EXPECT_EQ(b.op.boxes[0].title, QStringLiteral("AVISO AL OPERADOR"));
}

}  // namespace
