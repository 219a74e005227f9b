// Runs of reads through the database class, and its queries of one form:
// the run is set aside while the operator is asked anything or window events
// run, so what is committed meanwhile is read afterwards; prepared queries
// send what the written statements send and are handled as they are.
#include "probe_db.h"

#include "db/tanda_lecturas.h"
#include "tests/support/sqlite_handle.h"

#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace {

bool Retenida(DB_Dll& db) { return support::transactionOpen(db.gCnn); }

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
    ui::FileChoice OpenFileDialog(const QString& t, const QString& f, const QString& c) override {
        if (alPreguntar) alPreguntar();
        return ScriptedOperator::OpenFileDialog(t, f, c);
    }
    ui::FileChoice SaveFileDialog(const QString& t, const QString& f, const QString& c) override {
        if (alPreguntar) alPreguntar();
        return ScriptedOperator::SaveFileDialog(t, f, c);
    }
    [[noreturn]] void EndProgram(int code) override {
        if (alPreguntar) alPreguntar();
        ScriptedOperator::EndProgram(code);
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
        Interrupcion{"abrir_archivo", [](Base& b) {
                         b.op.fileAnswers = {ui::FileChoice{}};
                         ui::current().OpenFileDialog(QStringLiteral("?"), QStringLiteral("*|*"), QString());
                     }},
        Interrupcion{"guardar_archivo", [](Base& b) {
                         b.op.fileAnswers = {ui::FileChoice{}};
                         ui::current().SaveFileDialog(QStringLiteral("?"), QStringLiteral("*|*"), QString());
                     }},
        Interrupcion{"fin_del_programa", [](Base&) { EXPECT_THROW(ui::EndProgram(3), ui::ProgramEnded); }},
        Interrupcion{"eventos_de_ventana", [](Base&) { ui::DoEvents(); }},
        Interrupcion{"eventos_sin_entrada", [](Base&) { ui::DoEventsWithoutInput(); }},
        // Events that lead to a question: set aside once, taken up once.
        Interrupcion{"pregunta_dentro_de_eventos", [](Base& b) {
                         b.op.boxAnswers = {ui::vbOK};
                         b.op.onDoEvents = [] { ui::MsgBox(QStringLiteral("?"), ui::vbOKOnly); };
                         ui::DoEvents();
                         b.op.onDoEvents = nullptr;
                         EXPECT_EQ(b.db.gCnn.readRunDepth(), 1);
                     }},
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

TEST(TandaLecturas, AlTerminarNoRetieneNadaNiSeApartaDespues) {
    Base b;
    {
        db::TandaLecturas afuera(b.db);
        {
            db::TandaLecturas adentro(b.db);  // runs nest
            EXPECT_FALSE(b.HayOtra());
            EXPECT_TRUE(Retenida(b.db));
        }
        EXPECT_EQ(b.db.gCnn.readRunDepth(), 1);
        ui::DoEvents();
        EXPECT_EQ(b.db.gCnn.readRunDepth(), 1);
    }
    EXPECT_FALSE(Retenida(b.db));
    EXPECT_EQ(b.db.gCnn.readRunDepth(), 0);
    ui::DoEvents();  // an ended run is not taken up again
    EXPECT_EQ(b.db.gCnn.readRunDepth(), 0);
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
