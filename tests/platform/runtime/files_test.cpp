#include "platform/runtime/err.h"
#include "platform/runtime/files.h"

#include "tests/support/disco_lleno.h"
#include "tests/support/en_otro_proceso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(NormalizePath, BackslashIsAFolderSeparator) {
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("C:\\Suite\\KD714MZ.INI")), QStringLiteral("C:/Suite/KD714MZ.INI"));
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("/srv/scan\\\\zona.txt")), QStringLiteral("/srv/scan/zona.txt"));
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("Styles\\")), QStringLiteral("Styles/"));
    EXPECT_EQ(rt::NormalizePath(QStringLiteral("/a//b")), QStringLiteral("/a/b"));
}

TEST(FindFileNoCase, MatchesNamesInAnyCase) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("KD714MZ.INI")));
    touch(dir.filePath(QStringLiteral("Styles/Office2007.cjstyles")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("kd714mz.ini")), dir.filePath(QStringLiteral("KD714MZ.INI")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path() + QLatin1Char('/'), QStringLiteral("KD714mz.INI")),
              dir.filePath(QStringLiteral("KD714MZ.INI")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("STYLES\\office2007.CJSTYLES")),
              dir.filePath(QStringLiteral("Styles/Office2007.cjstyles")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("missing.ini")), QString());
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QString()), QString());
}

TEST(FindFileNoCase, PrefersTheExactSpelling) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.txt")));
    touch(dir.filePath(QStringLiteral("A.TXT")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("A.TXT")), dir.filePath(QStringLiteral("A.TXT")));
    EXPECT_EQ(rt::FindFileNoCase(dir.path(), QStringLiteral("a.txt")), dir.filePath(QStringLiteral("a.txt")));
}

TEST(ResolvePathNoCase, KeepsTheMissingPartsAsWritten) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Scanner"));
    EXPECT_EQ(rt::ResolvePathNoCase(dir.path() + QStringLiteral("\\SCANNER\\Norte.txt")),
              dir.filePath(QStringLiteral("Scanner/Norte.txt")));
}

TEST(SaveFileAtomic, ReplacesTheWholeFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("consultas.vqx"));
    touch(path, "old content that is longer");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    rt::SaveFileAtomic(path, "new");
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"consultas.vqx"});
    // The file keeps its permissions; a new one gets those of any new file.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    const QString nuevo = dir.filePath(QStringLiteral("nuevo.txt"));
    rt::SaveFileAtomic(nuevo, "n");
    ASSERT_EQ(::stat(QFile::encodeName(nuevo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mascara);
}

TEST(SaveFileAtomic, FailureLeavesTheOldFile) {
    QTemporaryDir dir;
    try {
        rt::SaveFileAtomic(dir.filePath(QStringLiteral("no/such/x.txt")), "x");
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number, rt::errPathNotFound);
    }
    if (geteuid() == 0) GTEST_SKIP() << "permissions are not enforced for root";
    const QString sub = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(sub);
    touch(sub + QStringLiteral("/f.txt"), "keep");
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(rt::SaveFileAtomic(sub + QStringLiteral("/f.txt"), "lost"), rt::RuntimeError);
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(sub + QStringLiteral("/f.txt")), QByteArray("keep"));
}

// A folder that does not take the file: a disk with fewer bytes free than
// the file has (the bytes fit in a file object's buffer, so a write that only
// fails when the buffer is flushed at the end must still be seen), a folder
// the user may not write, or a file the user may not write in a folder he
// may (the rename alone would replace it). The old file keeps its bytes, the error
// names the file and gives the cause, no temporary file is left, and once
// the folder takes files again the same call writes the whole file.
enum class Disco { LimiteDeTamano, Lleno, SoloLectura, ArchivoSoloLectura };
struct CasoDisco {
    const char* nombre;
    Disco disco;
    bool conArchivoAnterior;
    long numero;
    const char* causa;
};

class SaveFileAtomicSinLugar : public ::testing::TestWithParam<CasoDisco> {};

// "ok", or the error raised as "number|source|description".
QByteArray guardar(const QString& ruta, const QByteArray& bytes) {
    try {
        rt::SaveFileAtomic(ruta, bytes);
        return "ok";
    } catch (const rt::RuntimeError& e) {
        return QByteArray::number(qlonglong(e.Number)) + '|' + e.Source.toUtf8() + '|' + e.Description.toUtf8();
    }
}

// What paso() returns, run in a child process (whose limits and user end
// with it).
template <class Paso>
QByteArray enOtroProceso(Paso paso) {
    const support::SalidaDelHijo salida = support::EnOtroProceso([&] { return std::pair<int, QByteArray>(0, paso()); });
    if (salida.codigo != 0) return "<the child ended with " + QByteArray::number(salida.codigo) + ", signal " +
                                   QByteArray::number(salida.senal) + '>';
    return salida.texto;
}

TEST_P(SaveFileAtomicSinLugar, DejaElArchivoAnteriorYDaLaCausa) {
    const CasoDisco& caso = GetParam();
    QTemporaryDir tmp;
    QString carpeta = tmp.path();
    std::optional<support::DiscoChico> disco;
    if (caso.disco == Disco::Lleno) {
        disco.emplace(tmp.filePath(QStringLiteral("disco")), 256 * 1024);
        if (!disco->Montado()) GTEST_SKIP() << "no tmpfs: " << disco->Error().toStdString();
        carpeta = disco->Datos();
    }
    const QString ruta = carpeta + QStringLiteral("/Norte.txt");
    const QByteArray anterior = "R1,04/03/2024\r\n";
    if (caso.conArchivoAnterior) touch(ruta, anterior);
    const QByteArray nuevo(6000, 'x');

    QByteArray resultado;
    switch (caso.disco) {
    case Disco::Lleno:
        disco->Llenar(0);
        resultado = guardar(ruta, nuevo);
        break;
    case Disco::LimiteDeTamano:
        resultado = enOtroProceso([&] {
            support::LimiteDeTamano limite(2048);
            return guardar(ruta, nuevo);
        });
        break;
    case Disco::SoloLectura:
    case Disco::ArchivoSoloLectura:
        // Root writes anywhere: the child acts as the user "nobody".
        if (caso.disco == Disco::SoloLectura) {
            ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0555), 0);
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0777), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0444), 0);
        }
        resultado = enOtroProceso([&] {
            if (::geteuid() == 0 && (::setegid(65534) != 0 || ::seteuid(65534) != 0)) return QByteArray("<seteuid>");
            return guardar(ruta, nuevo);
        });
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
        break;
    }
    const QList<QByteArray> partes = resultado.split('|');
    ASSERT_EQ(partes.size(), 3) << resultado.toStdString();
    EXPECT_EQ(partes[0], QByteArray::number(qlonglong(caso.numero)));
    EXPECT_EQ(QString::fromUtf8(partes[1]), ruta);
    EXPECT_TRUE(partes[2].startsWith(caso.causa)) << partes[2].toStdString();
    const QStringList quedan = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    if (caso.conArchivoAnterior) {
        EXPECT_EQ(readBytes(ruta), anterior);
        EXPECT_EQ(quedan, QStringList{"Norte.txt"});
    } else {
        EXPECT_EQ(quedan, QStringList{});
    }

    if (disco) disco->Vaciar();
    rt::SaveFileAtomic(ruta, nuevo);
    EXPECT_EQ(readBytes(ruta), nuevo);
}

INSTANTIATE_TEST_SUITE_P(
    Discos, SaveFileAtomicSinLugar,
    ::testing::Values(CasoDisco{"LimiteDeTamano", Disco::LimiteDeTamano, true, rt::errDiskFull, "Disco lleno"},
                      CasoDisco{"LimiteDeTamanoArchivoNuevo", Disco::LimiteDeTamano, false, rt::errDiskFull, "Disco lleno"},
                      CasoDisco{"DiscoLleno", Disco::Lleno, true, rt::errDiskFull, "Disco lleno"},
                      CasoDisco{"DiscoLlenoArchivoNuevo", Disco::Lleno, false, rt::errDiskFull, "Disco lleno"},
                      CasoDisco{"CarpetaSoloLectura", Disco::SoloLectura, true, rt::errPermissionDenied, "Permiso denegado"},
                      CasoDisco{"ArchivoSoloLectura", Disco::ArchivoSoloLectura, true, rt::errPermissionDenied,
                                "Permiso denegado"}),
    [](const ::testing::TestParamInfo<CasoDisco>& i) { return std::string(i.param.nombre); });

// A save run in a child process and held at one of its steps (by default
// with its temporary file written, not yet renamed), as a running program
// may be at any moment. It is held there once.
class GuardadoEnCurso {
public:
    GuardadoEnCurso(const QString& ruta, const QByteArray& bytes, std::optional<rt::SaveStep> paso = std::nullopt) {
        if (::pipe(listo_) != 0 || ::pipe(seguir_) != 0) return;
        hijo_ = ::fork();
        if (hijo_ == 0) {
            ::close(listo_[0]);
            ::close(seguir_[1]);
            bool detenido = false;
            auto detenerse = [&] {
                char c = 1;
                if (std::exchange(detenido, true)) return;
                if (::write(listo_[1], &c, 1) != 1 || ::read(seguir_[0], &c, 1) != 1) ::_exit(3);
            };
            if (!paso)
                rt::SetSyncHookForTests([&](const QString&, bool carpeta) {
                    if (!carpeta) detenerse();
                    return 0;
                });
            else
                rt::SetStepHookForTests([&](rt::SaveStep s, const QString&) {
                    if (s == *paso) detenerse();
                });
            ::_exit(guardar(ruta, bytes) == "ok" ? 0 : 1);
        }
        ::close(listo_[1]);
        ::close(seguir_[0]);
        char c = 0;
        enEspera_ = hijo_ > 0 && ::read(listo_[0], &c, 1) == 1;
    }
    ~GuardadoEnCurso() { Terminar(); }
    bool EnEspera() const { return enEspera_; }
    // Lets the save go on; its exit code (0: saved).
    int Terminar() {
        if (hijo_ <= 0) return -1;
        char c = 1;
        (void)!::write(seguir_[1], &c, 1);
        ::close(seguir_[1]);
        ::close(listo_[0]);
        int estado = 0;
        const pid_t h = std::exchange(hijo_, 0);
        return ::waitpid(h, &estado, 0) == h && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

private:
    int listo_[2] = {-1, -1}, seguir_[2] = {-1, -1};
    pid_t hijo_ = 0;
    bool enEspera_ = false;
};

QStringList entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The hidden files of the folder other than `conocidos`.
QStringList otras(const QString& carpeta, const QStringList& conocidos) {
    QStringList quedan = entradas(carpeta);
    for (const QString& c : conocidos) quedan.removeOne(c);
    return quedan;
}

// A save killed in a child process between the write of its temporary file
// and the rename.
support::SalidaDelHijo GuardadoMuerto(const QString& ruta, const QByteArray& bytes) {
    return support::EnOtroProceso([&] {
        rt::SetSyncHookForTests([](const QString&, bool carpeta) {
            if (!carpeta) ::raise(SIGKILL);
            return 0;
        });
        return std::pair<int, QByteArray>(0, guardar(ruta, bytes));
    });
}

// A save that never ended (its program killed between the write of the
// temporary file and the rename) leaves the temporary; the next save of the
// same file removes it, but not the temporary of a save another running
// program is still making (neither save removes the other's), nor files that
// only look alike. That running save then ends well too.
TEST(SaveFileAtomic, ElTemporalDeUnGuardadoQueNoTerminoSeBorraYElDeUnoEnCursoNo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Zona12.txt"));
    touch(ruta, "viejo");
    const QStringList ajenos{".Otra.txt.guardando.0", ".Zona12.txt.bak", ".Zona12.txt.guardando.x", ".Zona12.txt.guardando.01",
                             ".Zona12.txt.guardando.8",
                             "Zona12.txt", "Zona12.txt.guardando.0123456789abcdef"};
    for (const QString& a : ajenos) touch(dir.filePath(a), "ajeno");

    GuardadoEnCurso enCurso(ruta, "del que sigue");
    ASSERT_TRUE(enCurso.EnEspera());
    const QStringList suyo = otras(dir.path(), ajenos);
    ASSERT_EQ(suyo.size(), 1) << suyo.join(' ').toStdString();

    const support::SalidaDelHijo muerto = GuardadoMuerto(ruta, "del que murió");
    ASSERT_EQ(muerto.senal, SIGKILL) << muerto.texto.toStdString();
    const QStringList dejado = otras(dir.path(), ajenos + suyo);
    ASSERT_EQ(dejado.size(), 1) << entradas(dir.path()).join(' ').toStdString();

    rt::SaveFileAtomic(ruta, "nuevo");
    EXPECT_EQ(readBytes(ruta), QByteArray("nuevo"));
    EXPECT_EQ(otras(dir.path(), ajenos), suyo);

    EXPECT_EQ(enCurso.Terminar(), 0);
    EXPECT_EQ(readBytes(ruta), QByteArray("del que sigue"));
    EXPECT_EQ(otras(dir.path(), ajenos), QStringList{});
    for (const QString& a : ajenos) {
        if (a == QLatin1String("Zona12.txt")) continue;
        EXPECT_EQ(readBytes(dir.filePath(a)), QByteArray("ajeno")) << a.toStdString();
    }
}

// A save killed while another was running leaves its temporary beside the
// one the other save took; once that one is done, the next save removes the
// leftover though it takes the other one's place.
TEST(SaveFileAtomic, ElTemporalDejadoJuntoAOtroGuardadoSeBorraConElSiguiente) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Zona12.txt"));
    touch(ruta, "viejo");
    {
        GuardadoEnCurso enCurso(ruta, "del que sigue");
        ASSERT_TRUE(enCurso.EnEspera());
        ASSERT_EQ(GuardadoMuerto(ruta, "del que murió").senal, SIGKILL);
        ASSERT_EQ(enCurso.Terminar(), 0);
    }
    ASSERT_EQ(otras(dir.path(), {QStringLiteral("Zona12.txt")}).size(), 1) << entradas(dir.path()).join(' ').toStdString();
    rt::SaveFileAtomic(ruta, "nuevo");
    EXPECT_EQ(readBytes(ruta), QByteArray("nuevo"));
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("Zona12.txt")});
}

// Two saves of one file at once: one is held at a step where the other's
// clean-up or temporary meets it, the other goes on meanwhile and, held at
// the sync of its own temporary, lets the first one end. Neither removes,
// renames or empties the other's temporary: both end well, the file has the
// bytes of the save that renamed last, and no temporary stays.
struct CasoDosGuardados {
    const char* nombre;
    bool conDejado;     // a killed save left a temporary first
    rt::SaveStep paso;  // where the first save is held
};

void PrintTo(const CasoDosGuardados& caso, std::ostream* os) { *os << caso.nombre; }

class DosGuardadosALaVez : public ::testing::TestWithParam<CasoDosGuardados> {};

TEST_P(DosGuardadosALaVez, NingunoTocaElTemporalDelOtro) {
    const CasoDosGuardados& caso = GetParam();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Zona12.txt"));
    touch(ruta, "viejo");
    if (caso.conDejado) {
        ASSERT_EQ(GuardadoMuerto(ruta, "del que murió").senal, SIGKILL);
        ASSERT_EQ(otras(dir.path(), {QStringLiteral("Zona12.txt")}).size(), 1);
    }

    GuardadoEnCurso detenido(ruta, "del detenido", caso.paso);
    ASSERT_TRUE(detenido.EnEspera());
    int finDelDetenido = -1;
    rt::SetSyncHookForTests([&](const QString&, bool carpeta) {
        if (!carpeta && finDelDetenido == -1) finDelDetenido = detenido.Terminar();
        return 0;
    });
    const std::string otro = guardar(ruta, "del otro").toStdString();
    rt::SetSyncHookForTests({});
    EXPECT_EQ(otro, "ok");
    EXPECT_EQ(finDelDetenido, 0);
    EXPECT_EQ(readBytes(ruta).toStdString(), "del otro");
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("Zona12.txt")});
}

INSTANTIATE_TEST_SUITE_P(
    SaveFileAtomic, DosGuardadosALaVez,
    ::testing::Values(
        // Both find the left temporary; one is held with it locked and still
        // named, not yet removed.
        CasoDosGuardados{"LimpiezaAntesDeBorrar", true, rt::SaveStep::LeftLocked},
        // One is held with the left temporary open, not yet locked; the other
        // removes it and makes its own temporary under that name, which the
        // first then must not take for the one it opened.
        CasoDosGuardados{"LimpiezaAntesDeBloquear", true, rt::SaveStep::LeftOpened},
        // One is held with its new temporary made, not yet locked; the other's
        // clean-up takes it for a left one, removes it and makes its own under
        // that name, which the first then must not take for its own.
        CasoDosGuardados{"TemporalAntesDeBloquear", false, rt::SaveStep::TemporaryMade}),
    [](const ::testing::TestParamInfo<CasoDosGuardados>& i) { return std::string(i.param.nombre); });

// Where the file system gives no record locks (fcntl answers ENOLCK, or
// EINVAL on some), nothing tells a temporary left by a killed save from one
// a running save is writing: no save and no clean-up of the folder removes
// one, and saves go on though every slot is taken.
class SinBloqueos : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { rt::SetLocksRefusedForTests(0); }
};

TEST_P(SinBloqueos, NingunTemporalSeBorraYNingunGuardadoSeQuedaSinNombre) {
    rt::SetLocksRefusedForTests(GetParam());
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Zona12.txt"));
    touch(ruta, "viejo");
    GuardadoEnCurso enCurso(ruta, "del que sigue");
    ASSERT_TRUE(enCurso.EnEspera());
    for (int i = 0; i < 7; ++i) ASSERT_EQ(GuardadoMuerto(ruta, "del que murió").senal, SIGKILL);
    const QStringList temporales = otras(dir.path(), {QStringLiteral("Zona12.txt")});
    ASSERT_EQ(temporales.size(), 8);

    for (const QByteArray bytes : {"uno", "dos", "tres"}) EXPECT_EQ(guardar(ruta, bytes), "ok");
    EXPECT_EQ(readBytes(ruta), QByteArray("tres"));
    rt::RemoveLeftoverTemporaries(dir.path());
    EXPECT_EQ(otras(dir.path(), {QStringLiteral("Zona12.txt")}), temporales);
    EXPECT_EQ(enCurso.Terminar(), 0);
    EXPECT_EQ(readBytes(ruta), QByteArray("del que sigue"));
}

INSTANTIATE_TEST_SUITE_P(Fallas, SinBloqueos, ::testing::Values(ENOLCK, EINVAL),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(i.param == ENOLCK ? "ENOLCK" : "EINVAL"); });

// Once the file has its new name the folder is synced, so that a power cut
// keeps the name too. A file system that cannot sync a folder (EINVAL) is
// no failure; any other failure is, told like the save's other failures,
// with the file already in place.
struct CasoCarpeta {
    const char* nombre;
    int falla;    // errno of the folder's sync; 0: none
    long numero;  // 0: saved
    const char* causa;
};

class SaveFileAtomicCarpeta : public ::testing::TestWithParam<CasoCarpeta> {
protected:
    void TearDown() override { rt::SetSyncHookForTests({}); }
};

TEST_P(SaveFileAtomicCarpeta, SeSincronizaDespuesDelRenombre) {
    const CasoCarpeta& caso = GetParam();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Norte.txt"));
    touch(ruta, "viejo");
    QStringList sincronizadas;  // each folder synced, with the file's bytes then
    rt::SetSyncHookForTests([&](const QString& p, bool carpeta) {
        if (!carpeta) return 0;
        sincronizadas << p + QLatin1Char('=') + QString::fromLatin1(readBytes(ruta));
        return caso.falla;
    });
    const QByteArray esperado = caso.numero == 0 ? QByteArray("ok")
                                                 : QByteArray::number(qlonglong(caso.numero)) + '|' + ruta.toUtf8() + '|';
    const QByteArray resultado = guardar(ruta, "nuevo");
    EXPECT_TRUE(resultado.startsWith(esperado)) << resultado.toStdString();
    EXPECT_TRUE(resultado.endsWith(caso.causa)) << resultado.toStdString();
    EXPECT_EQ(sincronizadas, QStringList{dir.path() + "=nuevo"});
    EXPECT_EQ(readBytes(ruta), QByteArray("nuevo"));
    EXPECT_EQ(entradas(dir.path()), QStringList{"Norte.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Fallas, SaveFileAtomicCarpeta,
    ::testing::Values(CasoCarpeta{"Sincronizada", 0, 0, ""}, CasoCarpeta{"SinSincronizacionDeCarpetas", EINVAL, 0, ""},
                      CasoCarpeta{"ErrorDelDisco", EIO, rt::errPathFileAccess, "(error de lectura o escritura del disco)"}),
    [](const ::testing::TestParamInfo<CasoCarpeta>& i) { return std::string(i.param.nombre); });

// A folder its user may write but not read (a drop folder, 0733): the save
// makes and renames its temporary, and the new name is made durable without
// opening the folder. An ordinary user saves a new file and then replaces it.
TEST(SaveFileAtomicCarpetaSinLectura, GuardaYSincroniza) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0733), 0);
    const QString ruta = dir.filePath(QStringLiteral("Norte.txt"));
    const QByteArray resultado = enOtroProceso([&] {
        if (::setegid(65534) != 0 || ::seteuid(65534) != 0) return QByteArray("<seteuid>");
        int carpetas = 0;
        rt::SetSyncHookForTests([&](const QString& p, bool carpeta) {
            if (carpeta && p == dir.path()) ++carpetas;
            return 0;
        });
        const QByteArray primero = guardar(ruta, "uno");
        const QByteArray segundo = guardar(ruta, "dos");
        return primero + ' ' + segundo + ' ' + QByteArray::number(carpetas);
    });
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    EXPECT_EQ(resultado, "ok ok 2");
    EXPECT_EQ(readBytes(ruta), QByteArray("dos"));
    EXPECT_EQ(entradas(dir.path()), QStringList{QStringLiteral("Norte.txt")});
}

class ProgramFolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        rt::SetProgramFolder(QString());
        qunsetenv("PLANTA_HOME");
    }
};

TEST_F(ProgramFolderTest, OverrideThenEnvironmentThenExecutable) {
    qunsetenv("PLANTA_HOME");
    const QString exeFolder = rt::ProgramFolder();
    EXPECT_TRUE(exeFolder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(exeFolder + rt::ProgramName()));
    EXPECT_EQ(rt::ProgramName(), QStringLiteral("runtime_tests"));

    QTemporaryDir home, other;
    qputenv("PLANTA_HOME", home.path().toUtf8());
    EXPECT_EQ(rt::ProgramFolder(), home.path() + QLatin1Char('/'));
    rt::SetProgramFolder(other.path());
    EXPECT_EQ(rt::ProgramFolder(), other.path() + QLatin1Char('/'));
    rt::SetProgramFolder(QString());
    qputenv("PLANTA_HOME", "");
    EXPECT_EQ(rt::ProgramFolder(), exeFolder);
}

}  // namespace
