#include "db/falla_base.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/files.h"
#include "scanner/transmisiones_codigos.h"
#include "scanner_fixture.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/falla_base.h"
#include "tests/support/sqlite_handle.h"

#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <optional>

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
    // The first failure is put to the operator; the other zone fails the
    // same way and is passed over without asking again.
    ASSERT_EQ(op_.boxes.size(), 1u);
    const ui::AskedBox& b = op_.boxes[0];
    EXPECT_TRUE(b.prompt.contains(QStringLiteral("Rutina: GeneraTxt_TransmisionesCodigos")));
    // The box names the folder and the file that could not be written.
    EXPECT_TRUE(b.prompt.contains(QStringLiteral("No se pudo escribir el archivo Norte.txt en la carpeta ") +
                                  QDir(carpeta_).filePath(QStringLiteral("soy-un-archivo/zonas/"))))
        << b.prompt.toStdString();
    EXPECT_EQ(b.style, ui::vbCritical + ui::vbAbortRetryIgnore);
    EXPECT_EQ(pendientes(), QStringLiteral("2"));
    EXPECT_TRUE(archivos() == QStringList{"soy-un-archivo"});

    // Retry runs the failing step again, and asks again when it fails again.
    op_.boxes.clear();
    op_.defaultBoxAnswer = ui::vbIgnore;
    op_.boxAnswers = {ui::vbRetry};
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(op_.boxes.size(), 2u);
    EXPECT_EQ(pendientes(), QStringLiteral("2"));

    // Any answer other than retry or ignore stops at the first file.
    op_.boxes.clear();
    op_.defaultBoxAnswer = ui::vbAbort;
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(pendientes(), QStringLiteral("2"));
}

class TransmisionesConFalla : public TransmisionesTest {
protected:
    // n pending codes of a zone, "<prefijo>00001" on, all of one date.
    void muchosPendientes(const QString& zona, const QString& prefijo, int n) {
        exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                            "insert into mv_transmisionescodigos (Zona, Codigo, fechahora, procesado) "
                            "select '%2', '%3' || printf('%05d', i), '2024-03-04 10:00:00', 0 from n")
                 .arg(n)
                 .arg(zona, prefijo));
    }
    QByteArray leerEn(const QString& carpeta, const QString& nombre) const {
        QFile f(QDir(carpeta).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    // Every line of every file of the folder.
    QStringList lineasEn(const QString& carpeta) const {
        QStringList lineas;
        for (const QString& a : QDir(carpeta).entryList(QDir::Files))
            for (const QByteArray& l : leerEn(carpeta, a).split('\n'))
                if (!l.isEmpty()) lineas << QString::fromLatin1(l);
        return lineas;
    }
};

// The scanner folder's disk takes the small zone file and not the large
// ones. The large zones keep their codes pending and their old files as they
// were; the operator is asked once (Ignore: the other zones go on); only the
// codes of the file written are marked; the next run with room writes the
// rest, each code once.
enum class Disco { LimiteDeTamano, Lleno };

class ZonasSinLugar : public TransmisionesConFalla, public ::testing::WithParamInterface<Disco> {};

TEST_P(ZonasSinLugar, LaZonaQueNoCabeQuedaPendienteConSuArchivoAnteriorYSeAvisaUnaVez) {
    QTemporaryDir tmp;
    QString carpeta = carpeta_;
    std::optional<support::DiscoChico> disco;
    if (GetParam() == Disco::Lleno) {
        disco.emplace(tmp.filePath(QStringLiteral("disco")), 512 * 1024);
        if (!disco->Montado()) GTEST_SKIP() << "no tmpfs: " << disco->Error().toStdString();
        carpeta = disco->Datos();
        configurarCarpeta(carpeta);
    }
    const QByteArray viejo = "VIEJO,01/01/2024\r\n";
    {
        QFile f(QDir(carpeta).filePath(QStringLiteral("Este.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(viejo);
    }
    muchosPendientes(QStringLiteral("Este"), QStringLiteral("E"), 5000);  // about 95 KB of lines
    pendiente("Norte", "N1", "2024-03-04 10:00:00");
    muchosPendientes(QStringLiteral("Oeste"), QStringLiteral("O"), 5000);
    op_.defaultBoxAnswer = ui::vbIgnore;
    if (disco) {
        disco->Llenar(8 * 1024);
        GeneraTxt_TransmisionesCodigos();
    } else {
        // The database's own writes (marking the rows) start at the head of
        // an empty write-ahead log, well below the limit.
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        ASSERT_EQ(QFileInfo(db_->file() + QStringLiteral("-wal")).size(), 0);
        support::LimiteDeTamano limite(64 * 1024);
        GeneraTxt_TransmisionesCodigos();
    }

    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_TRUE(op_.boxes[0].prompt.contains(QStringLiteral("No se pudo escribir el archivo Este.txt en la carpeta ") +
                                             carpeta + QStringLiteral("/: Disco lleno")))
        << op_.boxes[0].prompt.toStdString();
    EXPECT_EQ(op_.boxes[0].style, ui::vbCritical + ui::vbAbortRetryIgnore);
    EXPECT_EQ(leerEn(carpeta, QStringLiteral("Este.txt")), viejo);
    EXPECT_EQ(leerEn(carpeta, QStringLiteral("Norte.txt")), QByteArray("N1,04/03/2024\r\n"));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Este.txt", "Norte.txt"}));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Codigo) from mv_transmisionescodigos where procesado <> 0")),
              QStringLiteral("N1"));

    if (disco) disco->Vaciar();
    op_.boxes.clear();
    GeneraTxt_TransmisionesCodigos();
    EXPECT_TRUE(op_.boxes.empty());
    EXPECT_EQ(pendientes(), QStringLiteral("0"));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Este.txt", "Norte.txt", "Oeste.txt"}));
    EXPECT_EQ(leerEn(carpeta, QStringLiteral("Norte.txt")), QByteArray("N1,04/03/2024\r\n"));
    const QStringList lineas = lineasEn(carpeta);
    EXPECT_EQ(lineas.size(), 10001);
    EXPECT_EQ(QSet<QString>(lineas.begin(), lineas.end()).size(), 10001);
    EXPECT_TRUE(lineas.contains(QStringLiteral("E05000,04/03/2024\r")));
}

INSTANTIATE_TEST_SUITE_P(Discos, ZonasSinLugar, ::testing::Values(Disco::LimiteDeTamano, Disco::Lleno),
                         [](const ::testing::TestParamInfo<Disco>& i) {
                             return i.param == Disco::Lleno ? "DiscoLleno" : "LimiteDeTamano";
                         });

// The database's disk refuses writes from the moment the main connection
// starts a statement (its text beginning with `desde`) on: the engine's
// trace sees each statement start.
class BaseRechazaEscriturasDesde {
public:
    explicit BaseRechazaEscriturasDesde(QByteArray desde) : desde_(std::move(desde)), db_(support::sqliteHandle(gDB().gCnn)) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &BaseRechazaEscriturasDesde::traza, this);
    }
    ~BaseRechazaEscriturasDesde() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    bool Rechazo() const { return limite_.has_value(); }
    bool ComenzoCommit() const { return commit_; }

private:
    static int traza(unsigned, void* self, void* stmt, void*) {
        auto& r = *static_cast<BaseRechazaEscriturasDesde*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        const QByteArray texto = QByteArray(sql ? sql : "").trimmed().toLower();
        if (texto.startsWith("commit")) r.commit_ = true;
        if (!r.desde_.isEmpty() && !r.limite_ && texto.startsWith(r.desde_)) r.limite_.emplace(4096);
        return 0;
    }
    QByteArray desde_;
    sqlite3* db_;
    std::optional<support::LimiteDeTamano> limite_;
    bool commit_ = false;
};

// The export's own marking of the rows fails: a fault of the database at an
// update or at the commit gives the one fault box and stops the action; a
// lock held by another program at the begin gives today's one box and does
// not. The rows stay pending either way, and the next run marks them, each
// code once in its file.
struct CasoMarcado {
    const char* nombre;
    const char* desde;  // where the disk starts refusing; "" for the lock
    int codigos;
    bool falla;         // a fault of the database
};

class MarcadoConFalla : public TransmisionesConFalla, public ::testing::WithParamInterface<CasoMarcado> {};

TEST_P(MarcadoConFalla, UnSoloAvisoYLasFilasQuedanPendientes) {
    const CasoMarcado& caso = GetParam();
    muchosPendientes(QStringLiteral("Norte"), QStringLiteral("N"), caso.codigos);
    // A small page cache: an update of many rows writes pages out before the commit.
    ASSERT_EQ(sqlite3_exec(support::sqliteHandle(gDB().gCnn), "PRAGMA cache_size = 10", nullptr, nullptr, nullptr), SQLITE_OK);
    ado::Connection otra;
    if (!caso.falla) {
        otra.Open(db_->connectionString());
        otra.BeginTrans();
        otra.Execute(QStringLiteral("insert into TA_CONFIGURACION (CLAVE, VALOR, GRUPO) values ('OTRO_PROGRAMA', 'x', 'DATOS')"));
        gDB().gCnn.setCommandTimeout(1);
    }
    {
        BaseRechazaEscriturasDesde disco{QByteArray(caso.desde)};
        GeneraTxt_TransmisionesCodigos();
        EXPECT_EQ(disco.Rechazo(), caso.falla);
        // A fault at an update, or the lock at the begin, ends the marking
        // there: no commit is tried.
        EXPECT_EQ(disco.ComenzoCommit(), QByteArray(caso.desde) == "commit");
    }
    ASSERT_EQ(op_.boxes.size(), 1u) << op_.boxes.back().prompt.toStdString();
    if (caso.falla) {
        EXPECT_EQ(op_.boxes[0].title, QStringLiteral("Falla de la base de datos"));
        EXPECT_TRUE(op_.boxes[0].prompt.contains(db_->file())) << op_.boxes[0].prompt.toStdString();
    } else {
        EXPECT_NE(op_.boxes[0].title, QStringLiteral("Falla de la base de datos"));
        EXPECT_FALSE(op_.boxes[0].prompt.trimmed().isEmpty());
    }
    EXPECT_EQ(db::AccionDetenida(), caso.falla);
    EXPECT_EQ(gDB().gCnn.transactionDepth(), 0);
    EXPECT_EQ(pendientes(), QString::number(caso.codigos));

    // Once the operator has the program back and nothing stands in the way,
    // the next run writes the file again and marks the rows.
    support::VolverAlBucleDeEventos();
    if (!caso.falla) otra.RollbackTrans();
    op_.boxes.clear();
    GeneraTxt_TransmisionesCodigos();
    EXPECT_TRUE(op_.boxes.empty()) << op_.boxes.front().prompt.toStdString();
    EXPECT_EQ(pendientes(), QStringLiteral("0"));
    const QStringList lineas = lineasEn(carpeta_);
    EXPECT_EQ(lineas.size(), caso.codigos);
    EXPECT_EQ(QSet<QString>(lineas.begin(), lineas.end()).size(), caso.codigos);
}

INSTANTIATE_TEST_SUITE_P(Momentos, MarcadoConFalla,
                         ::testing::Values(CasoMarcado{"FallaEnElUpdate", "update mv_transmisionescodigos", 2000, true},
                                           CasoMarcado{"FallaEnElCommit", "commit", 3, true},
                                           CasoMarcado{"BloqueoAlComenzar", "", 3, false}),
                         [](const ::testing::TestParamInfo<CasoMarcado>& i) { return std::string(i.param.nombre); });

// A zone file's new name is on the disk before any code is marked: the
// scanner folder is synced after each file's rename, all before the marking.
// A folder that cannot be synced leaves the codes of that file pending (the
// file in place; the next run writes it again), put to the operator as any
// file that cannot be written is.
class CarpetaSincronizada : public TransmisionesTest {
protected:
    void TearDown() override {
        rt::SetSyncHookForTests({});
        TransmisionesTest::TearDown();
    }
    struct Sincronizacion {
        QString carpeta;
        QStringList archivos;  // in the folder then
        QString pendientes;    // codes not yet marked then
    };
    // Records every sync of a folder; the n-th fails with the n-th errno of
    // `fallas` (0 or none: it goes through).
    void vigilar(std::vector<int> fallas = {}) {
        sincronizaciones_.clear();
        rt::SetSyncHookForTests([this, fallas = std::move(fallas)](const QString& ruta, bool carpeta) {
            if (!carpeta) return 0;
            sincronizaciones_.push_back({QDir::cleanPath(ruta), archivos(), pendientes()});
            return sincronizaciones_.size() <= fallas.size() ? fallas[sincronizaciones_.size() - 1] : 0;
        });
    }
    std::vector<Sincronizacion> sincronizaciones_;
};

TEST_F(CarpetaSincronizada, DespuesDeCadaArchivoYAntesDeMarcar) {
    pendiente("Este", "R3", "2024-03-04 10:00:00");
    pendiente("Norte", "R1", "2024-03-04 10:00:00");
    pendiente("Sur", "R2", "2024-03-04 10:00:00");
    vigilar();
    GeneraTxt_TransmisionesCodigos();
    EXPECT_TRUE(op_.boxes.empty());
    EXPECT_EQ(pendientes(), QStringLiteral("0"));
    const QStringList zonas{"Este.txt", "Norte.txt", "Sur.txt"};
    ASSERT_EQ(sincronizaciones_.size(), 3u);
    for (size_t i = 0; i < sincronizaciones_.size(); ++i) {
        EXPECT_EQ(sincronizaciones_[i].carpeta, QDir::cleanPath(carpeta_));
        EXPECT_EQ(sincronizaciones_[i].archivos, zonas.mid(0, qsizetype(i) + 1));
        EXPECT_EQ(sincronizaciones_[i].pendientes, QStringLiteral("3"));
    }
}

TEST_F(CarpetaSincronizada, QueNoSePuedeSincronizarDejaPendientesLosCodigosDelArchivo) {
    escribir(QStringLiteral("Norte.txt"), "VIEJO,01/01/2024\r\n");
    pendiente("Norte", "R1", "2024-03-04 10:00:00");
    pendiente("Sur", "R2", "2024-03-04 10:00:00");
    vigilar({EIO, EIO});
    op_.defaultBoxAnswer = ui::vbIgnore;
    GeneraTxt_TransmisionesCodigos();
    ASSERT_EQ(op_.boxes.size(), 1u);  // the second zone fails the same way
    const ui::AskedBox& b = op_.boxes[0];
    EXPECT_TRUE(b.prompt.contains(QStringLiteral("No se pudo escribir el archivo Norte.txt en la carpeta ") + carpeta_ +
                                  QStringLiteral("/: Error de acceso a la ruta o el archivo (error de lectura o "
                                                 "escritura del disco)")))
        << b.prompt.toStdString();
    EXPECT_EQ(b.style, ui::vbCritical + ui::vbAbortRetryIgnore);
    EXPECT_EQ(pendientes(), QStringLiteral("2"));
    EXPECT_EQ(archivos(), (QStringList{"Norte.txt", "Sur.txt"}));
    EXPECT_EQ(leer("Norte.txt"), QByteArray("R1,04/03/2024\r\n"));

    // Retry writes the file again; this time the folder is synced.
    op_.boxes.clear();
    op_.boxAnswers = {ui::vbRetry};
    vigilar({EIO});
    GeneraTxt_TransmisionesCodigos();
    EXPECT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(pendientes(), QStringLiteral("0"));
    EXPECT_EQ(sincronizaciones_.size(), 3u);
    EXPECT_EQ(archivos(), (QStringList{"Norte.txt", "Sur.txt"}));
    EXPECT_EQ(leer("Norte.txt"), QByteArray("R1,04/03/2024\r\n"));
    EXPECT_EQ(leer("Sur.txt"), QByteArray("R2,04/03/2024\r\n"));
}

// A copy of the program killed half-way through its export leaves the
// temporary file of the zone it was writing. The next start removes every
// such file from the folder, though no code of its zone is pending; the
// temporary another running copy is writing (it holds its lock) stays, and
// so do files that only look like one.
TEST_F(TransmisionesTest, ElArranqueBorraLosTemporalesDeUnaExportacionQueNoTermino) {
    const QStringList dejados{".Z10.txt.guardando.0", ".Z11.txt.guardando.7", ".Sur.txt.guardando.aB3dE9"};
    const QStringList ajenos{".Z10.txt.guardando.01", ".Z10.txt.guardando.8", ".Z10.txt.guardando.abc", ".Z10.txt.bak",
                             "Z10.txt.guardando.0", "Z10.txt"};
    const QString enCurso = QStringLiteral(".Z12.txt.guardando.0");
    for (const QString& n : dejados + ajenos + QStringList{enCurso}) escribir(n, "R1,04/03/2024\r\n");
    const int otraCopia = ::open(QFile::encodeName(QDir(carpeta_).filePath(enCurso)).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(otraCopia, 0);
    struct flock bloqueo {};
    bloqueo.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(otraCopia, F_OFD_SETLK, &bloqueo), 0);

    GeneraTxt_TransmisionesCodigos();
    ::close(otraCopia);
    QStringList quedan = ajenos + QStringList{enCurso}, hay = archivos();
    quedan.sort();
    hay.sort();
    EXPECT_EQ(hay.join(' ').toStdString(), quedan.join(' ').toStdString());
    EXPECT_TRUE(op_.boxes.empty());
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
