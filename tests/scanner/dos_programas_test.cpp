// Two programs on one database. The zone export while another program holds
// the write lock: it waits, and every code written to a zone file is marked
// once, or, when the lock outlasts the time-out, the operator is told and
// nothing is marked. Then two programs' worth of work at once on the demo
// installation: zone export and file loading in one, delivery notes printed
// in the other, with no box and no row lost or doubled.
#include "platform/runtime/ansi.h"
#include "scanner/transmisiones_codigos.h"
#include "scanner_fixture.h"
#include "tests/platform/ado/lock_peer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>

namespace {

// The other program's statement: a code of its own, written while it holds the lock.
const QString kCodigoDelOtro = QStringLiteral(
    "INSERT INTO mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) VALUES ('Otra', 'OTRO1', GETDATE(), 0)");

class ExportacionBloqueada : public ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        configurarCarpeta(carpeta_);
        QStringList filas;
        for (int i = 1; i <= 30; ++i)
            filas << QStringLiteral("('Z%1', 'K%2', '2025-03-%3 10:00:00', 0)").arg(i % 3).arg(i).arg(10 + i % 9, 2, 10, QLatin1Char('0'));
        exec(QStringLiteral("insert into mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) values ") + filas.join(QLatin1Char(',')));
    }
    // Every code line of the zone files, sorted; the files are then removed.
    QStringList codigosEscritos() {
        QStringList codigos;
        for (const QString& f : QDir(carpeta_).entryList(QDir::Files)) {
            for (const QString& l : rt::ReadLines(QDir(carpeta_).filePath(f)))
                if (!l.isEmpty()) codigos << l.section(QLatin1Char(','), 0, 0);
            QFile::remove(QDir(carpeta_).filePath(f));
        }
        codigos.sort();
        return codigos;
    }
    static QStringList todos() {
        QStringList c;
        for (int i = 1; i <= 30; ++i) c << QStringLiteral("K%1").arg(i);
        c.sort();
        return c;
    }
    QString marcados() { return scalar(QStringLiteral("select count(*) from mv_transmisionescodigos where procesado = 1")); }
};

TEST_F(ExportacionBloqueada, EsperaAlOtroProgramaYMarcaCadaCodigoEscritoUnaVez) {
    adotest::LockPeer otro;
    ASSERT_TRUE(otro.start(db_->connectionString(), 2000, kCodigoDelOtro));
    QElapsedTimer reloj;
    reloj.start();
    GeneraTxt_TransmisionesCodigos();
    const qint64 espera = reloj.elapsed();
    std::printf("[ measured ] zone export waited: %lld ms\n", static_cast<long long>(espera));
    EXPECT_GE(espera, 1000) << "the marking did not wait for the other program";
    EXPECT_TRUE(op_.boxes.empty()) << op_.boxes.front().prompt.toStdString();
    EXPECT_EQ(otro.wait(), 0);

    EXPECT_EQ(codigosEscritos(), todos());
    EXPECT_EQ(marcados(), QStringLiteral("30"));
    // The other program's code came after the pending rows were read: not
    // written, so still pending, and the next export writes it alone.
    EXPECT_EQ(scalar(QStringLiteral("select procesado from mv_transmisionescodigos where Codigo = 'OTRO1'")), QStringLiteral("0"));
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(codigosEscritos(), QStringList{QStringLiteral("OTRO1")});
    GeneraTxt_TransmisionesCodigos();
    EXPECT_TRUE(codigosEscritos().isEmpty());
}

TEST_F(ExportacionBloqueada, ElBloqueoMasLargoQueElTiempoDeEsperaSeAvisaYNadaQuedaMarcado) {
    // The program's connection outlives the test: its time-out is given back.
    struct TiempoDeEspera {
        long antes = gDB().gCnn.CommandTimeout();
        ~TiempoDeEspera() { gDB().gCnn.setCommandTimeout(antes); }
    } restaurar;
    gDB().gCnn.setCommandTimeout(1);
    adotest::LockPeer otro;
    ASSERT_TRUE(otro.start(db_->connectionString(), 3000, kCodigoDelOtro));
    QElapsedTimer reloj;
    reloj.start();
    GeneraTxt_TransmisionesCodigos();
    const qint64 fallo = reloj.elapsed();
    std::printf("[ measured ] zone export gave up after: %lld ms\n", static_cast<long long>(fallo));
    EXPECT_GE(fallo, 900);
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(op_.boxes[0].prompt, QStringLiteral("Lock request time out period exceeded."));
    EXPECT_EQ(marcados(), QStringLiteral("0"));
    EXPECT_EQ(otro.wait(), 0);

    // Once the other program is done, the next export writes and marks them.
    codigosEscritos();
    op_.boxes.clear();
    GeneraTxt_TransmisionesCodigos();
    EXPECT_TRUE(op_.boxes.empty());
    QStringList esperados = todos();
    esperados << QStringLiteral("OTRO1");
    esperados.sort();
    EXPECT_EQ(codigosEscritos(), esperados);
    EXPECT_EQ(marcados(), QStringLiteral("31"));
}

// ---- two programs -----------------------------------------------------------

struct Salida {
    int codigo = -1;
    QStringList lineas;
    QString errores;
};

class DosProgramas : public ::testing::Test {
protected:
    QProcess* programa(const QStringList& argumentos) {
        auto* p = new QProcess;
        procesos_.emplace_back(p);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PLANTA_HOME"), carpeta_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(PLANTA_PROGRAMA_PAR), argumentos);
        return p;
    }
    static Salida esperar(QProcess* p) {
        Salida s;
        if (!p->waitForFinished(240000)) p->kill();
        p->waitForFinished();
        s.codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        s.lineas = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        s.errores = QString::fromUtf8(p->readAllStandardError());
        return s;
    }
    QString escalar(const QString& sql) {
        ado::Connection c;
        c.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:%1/data;Database =PLANTA;").arg(carpeta_.path()));
        ado::Recordset rs;
        rs.Open(sql, c);
        return rs.EOF() ? QString() : rs.Fields().Item(0).Value().toString();
    }

    QTemporaryDir carpeta_;
    std::vector<std::unique_ptr<QProcess>> procesos_;
};

TEST_F(DosProgramas, ExportacionYCargaEnUnoRemitosEnElOtroDiezVecesSinAvisosNiFilasPerdidas) {
    qtApp();
    const Salida preparada = esperar(programa({QStringLiteral("preparar")}));
    ASSERT_EQ(preparada.codigo, 0) << preparada.errores.toStdString();

    QProcess* exportador = programa({QStringLiteral("exportar"), QStringLiteral("10")});
    QProcess* impresor = programa({QStringLiteral("remito"), QStringLiteral("10")});
    const Salida e = esperar(exportador);
    const Salida r = esperar(impresor);
    EXPECT_EQ(e.codigo, 0) << e.errores.toStdString() << e.lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.codigo, 0) << r.errores.toStdString() << r.lineas.join(QLatin1Char('\n')).toStdString();

    // Each round's zone file holds exactly its five codes; the loaded file
    // gives the same rows every time.
    QStringList zonas, filas;
    for (const QString& l : e.lineas) {
        if (l.startsWith(QLatin1String("zona "))) zonas << l;
        else if (l.startsWith(QLatin1String("filas "))) filas << l;
        else ADD_FAILURE() << l.toStdString();
    }
    ASSERT_EQ(zonas.size(), 10);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(zonas[n - 1], QStringLiteral("zona R%1 C%1-1|C%1-2|C%1-3|C%1-4|C%1-5").arg(n));
    ASSERT_EQ(filas.size(), 10);
    EXPECT_NE(filas.first(), QStringLiteral("filas 0"));
    EXPECT_EQ(filas.filter(filas.first()).size(), 10) << filas.join(QLatin1Char(',')).toStdString();

    // Every print gave one document and the same work rows.
    ASSERT_EQ(r.lineas.size(), 10) << r.lineas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.lineas.first().contains(QRegularExpression(QStringLiteral("^remito 1 [1-9][0-9]* pdf$")))) << r.lineas.first().toStdString();
    EXPECT_EQ(r.lineas.filter(r.lineas.first()).size(), 10) << r.lineas.join(QLatin1Char('\n')).toStdString();

    // No code row doubled, none left pending.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM mv_transmisionescodigos WHERE Zona LIKE 'R%'")), QStringLiteral("50"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM mv_transmisionescodigos WHERE procesado = 0")), QStringLiteral("0"));
}

}  // namespace
