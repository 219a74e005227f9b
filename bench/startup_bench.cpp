// Start-up as the operator meets it: the built program started as a process
// on the offscreen platform, timed from just before the process is started
// to the end of the first paint of the window the operator waits for, against
// two bare Qt programs timed the same way: one that shows an empty window of
// the same size (the floor), and one that shows a window of the same size
// with the same kind of widgets with text (label, line edit, button, and for
// the scanner window a tree view with its header), which also pays the font
// configuration, the fonts and the text drawing. The program's ratio to the
// second is its own overhead. All sides run in alternation, round after
// round, the side that starts turning from round to round.
//
//   acceso    a workstation whose INI file names no connection: the program
//             opens on the login dialog "Control de Acceso";
//   escaner   the run command's demo ("--demo" on a prepared program folder):
//             start-up connects, logs the demo user in, writes the zone files,
//             lists the scanner folder and shows the scanner window.
//
// The paint is noted by a library preloaded into every side (startup_marca),
// which prints the clock and ends the process. Usage:
//   startup_bench [rounds] [program] [other program]
// 15 rounds and the program of this build by default; another build given as
// the third argument is timed in the same rounds, beside the first.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long ahora() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Pintado {
    double ms = 0;      // from the start of the process to the end of the first paint
    int ancho = 0;      // the painted window's size
    int alto = 0;
};

// Starts `programa` with `argumentos`, the preloaded marker looking for the
// window titled `titulo`, and the program folder `carpeta` (when given).
// Nothing when the window was not painted within 30 seconds.
std::optional<Pintado> Medir(const QString& programa, const QStringList& argumentos, const QString& titulo,
                             const QString& carpeta) {
    std::vector<std::string> entorno;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("LD_PRELOAD=", 0) == 0 || v.rfind("PLANTA_MARCA_TITULO=", 0) == 0 || v.rfind("PLANTA_HOME=", 0) == 0 ||
            v.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        entorno.push_back(v);
    }
    std::string precarga("LD_PRELOAD=");
    precarga.append(PLANTA_MARCA);
    entorno.push_back(std::move(precarga));
    entorno.push_back("PLANTA_MARCA_TITULO=" + titulo.toStdString());
    entorno.push_back("QT_QPA_PLATFORM=offscreen");
    if (!carpeta.isEmpty()) entorno.push_back("PLANTA_HOME=" + carpeta.toStdString());
    std::vector<char*> env;
    for (std::string& v : entorno) env.push_back(v.data());
    env.push_back(nullptr);

    std::vector<std::string> args{programa.toStdString()};
    for (const QString& a : argumentos) args.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int tubo[2];
    if (pipe(tubo) != 0) return std::nullopt;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const long long inicio = ahora();
    pid_t pid = 0;
    const int r = posix_spawn(&pid, argv[0], &acciones, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    if (r != 0) {
        close(tubo[0]);
        return std::nullopt;
    }
    std::string salida;
    const long long limite = inicio + 30'000'000'000LL;
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        const long long falta = (limite - ahora()) / 1'000'000;
        if (falta <= 0) break;
        const int n = poll(&p, 1, static_cast<int>(falta));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buf[256];
        const ssize_t leido = read(tubo[0], buf, sizeof buf);
        if (leido <= 0) break;
        salida.append(buf, static_cast<size_t>(leido));
    }
    close(tubo[0]);
    kill(pid, SIGKILL);  // a process that ended already is only reaped
    waitpid(pid, nullptr, 0);

    long long marca = 0;
    Pintado p;
    if (std::sscanf(salida.c_str(), "%lld %d %d", &marca, &p.ancho, &p.alto) != 3) return std::nullopt;
    p.ms = double(marca - inicio) / 1e6;
    return p;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Escenario {
    const char* nombre;
    QStringList argumentos;
    QString titulo;
    QString carpeta;
    const char* claseVacia;  // "dialog" or "window"
    int ancho = 0, alto = 0;
    std::vector<double> programa, otro, vacio, texto;
};

struct Resumen {
    double min = 0, mediana = 0, max = 0;
};

Resumen Resumir(const std::vector<double>& v) {
    auto [a, b] = std::minmax_element(v.begin(), v.end());
    return {*a, Mediana(v), *b};
}

// The ratio of the medians, and the ratios round by round (min / median / max).
void ImprimirCociente(const char* nombre, const char* que, const std::vector<double>& lado,
                      const std::vector<double>& base) {
    std::vector<double> cocientes;
    for (size_t i = 0; i < lado.size(); ++i) cocientes.push_back(lado[i] / base[i]);
    const Resumen c = Resumir(cocientes);
    std::printf("%-8s %-22s ratio of medians %.2f   ratio per round %.2f / %.2f / %.2f\n", nombre, que,
                Mediana(lado) / Mediana(base), c.min, c.mediana, c.max);
}

void ImprimirTiempos(const char* nombre, const char* que, const std::vector<double>& v) {
    const Resumen r = Resumir(v);
    std::printf("%-8s %-22s %7.1f / %7.1f / %7.1f ms\n", nombre, que, r.min, r.mediana, r.max);
}

QString gPrograma = QStringLiteral(PLANTA_EJECUTABLE);

bool Preparar(const QString& carpeta) {
    // The run command's first start: builds the demo installation.
    return Medir(gPrograma, {QStringLiteral("--demo")}, QStringLiteral("Leer archivo"), carpeta).has_value();
}

}  // namespace

int main(int argc, char** argv) {
    const int rondas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (argc > 2) gPrograma = QString::fromLocal8Bit(argv[2]);
    const QString otro = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    QTemporaryDir raiz;
    if (!raiz.isValid()) return 1;
    const QString demo = raiz.filePath(QStringLiteral("demo"));
    const QString sinConexion = raiz.filePath(QStringLiteral("sin_conexion"));
    QDir().mkpath(demo);
    QDir().mkpath(sinConexion);
    if (!Preparar(demo) || !Preparar(sinConexion)) {
        std::fprintf(stderr, "the demo could not be prepared (is %s built?)\n", gPrograma.toLocal8Bit().constData());
        return 1;
    }
    // The same installation, but this workstation has no connection yet.
    QFile::remove(QDir(sinConexion).filePath(QStringLiteral("KD714MZ.INI")));

    std::vector<Escenario> escenarios{
        {"acceso", {}, QStringLiteral("Control de Acceso"), sinConexion, "dialog", 0, 0, {}, {}, {}, {}},
        {"escaner", {QStringLiteral("--demo")}, QStringLiteral("Leer archivo"), demo, "window", 0, 0, {}, {}, {}, {}},
    };
    // The bare windows get the size the program's window is painted at.
    for (Escenario& e : escenarios) {
        const std::optional<Pintado> p = Medir(gPrograma, e.argumentos, e.titulo, e.carpeta);
        if (!p) {
            std::fprintf(stderr, "%s: the window was not painted\n", e.nombre);
            return 1;
        }
        e.ancho = p->ancho;
        e.alto = p->alto;
    }

    enum Lado { kPrograma, kVacio, kTexto, kOtro };
    std::vector<Lado> lados{kPrograma, kVacio, kTexto};
    if (!otro.isEmpty()) lados.push_back(kOtro);
    for (int ronda = 0; ronda < rondas; ++ronda) {
        for (Escenario& e : escenarios) {
            const QStringList vacioArgs{QString::number(e.ancho), QString::number(e.alto), e.titulo,
                                        QString::fromLatin1(e.claseVacia)};
            for (size_t i = 0; i < lados.size(); ++i) {
                const Lado lado = lados[(i + size_t(ronda)) % lados.size()];
                std::optional<Pintado> p;
                std::vector<double>* destino = nullptr;
                switch (lado) {
                case kPrograma:
                    p = Medir(gPrograma, e.argumentos, e.titulo, e.carpeta);
                    destino = &e.programa;
                    break;
                case kOtro:
                    p = Medir(otro, e.argumentos, e.titulo, e.carpeta);
                    destino = &e.otro;
                    break;
                case kVacio:
                    p = Medir(QStringLiteral(STARTUP_VACIO), vacioArgs, e.titulo, QString());
                    destino = &e.vacio;
                    break;
                case kTexto:
                    p = Medir(QStringLiteral(STARTUP_VACIO), vacioArgs + QStringList{QStringLiteral("texto")}, e.titulo,
                              QString());
                    destino = &e.texto;
                    break;
                }
                if (!p) {
                    std::fprintf(stderr, "%s: a window was not painted\n", e.nombre);
                    return 1;
                }
                destino->push_back(p->ms);
            }
        }
    }

    std::printf("%s, %d rounds; ms from process start to the window painted (min / median / max)\n",
                gPrograma.toLocal8Bit().constData(), rondas);
    if (!otro.isEmpty()) std::printf("other program: %s\n", otro.toLocal8Bit().constData());
    for (const Escenario& e : escenarios) {
        std::printf("%-8s %dx%d\n", e.nombre, e.ancho, e.alto);
        ImprimirTiempos(e.nombre, "program", e.programa);
        if (!otro.isEmpty()) ImprimirTiempos(e.nombre, "other program", e.otro);
        ImprimirTiempos(e.nombre, "bare, empty", e.vacio);
        ImprimirTiempos(e.nombre, "bare, with text", e.texto);
        ImprimirCociente(e.nombre, "program / empty", e.programa, e.vacio);
        ImprimirCociente(e.nombre, "program / with text", e.programa, e.texto);
        if (!otro.isEmpty()) {
            ImprimirCociente(e.nombre, "other / empty", e.otro, e.vacio);
            ImprimirCociente(e.nombre, "other / with text", e.otro, e.texto);
            ImprimirCociente(e.nombre, "program / other", e.programa, e.otro);
        }
        ImprimirCociente(e.nombre, "with text / empty", e.texto, e.vacio);
    }
    return 0;
}
