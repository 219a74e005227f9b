#include "platform/suite/datos_equipo.h"
#include "platform/ui/operator.h"
#include "scanner/exportar_excel.h"
#include "scanner/frm_listado_archivos.h"
#include "scanner_fixture.h"
#include "tests/support/disco_lleno.h"
#include "tests/support/en_otro_proceso.h"

#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <cstdio>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QByteArray descomprimir(const QString& xlsx, const QString& parte) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, parte});
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

// The cells of a sheet: reference -> (type attribute, style, value).
struct Celda {
    QString tipo, estilo, valor;
};
std::map<QString, Celda> celdas(const QByteArray& hoja, const QStringList& compartidos) {
    std::map<QString, Celda> r;
    static const QRegularExpression re(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"((?: [a-z]+=\"[^\"]*\")*)(?:/>|>(?:<v>([^<]*)</v>)?</c>)"));
    static const QRegularExpression attr(QStringLiteral(" ([a-z]+)=\"([^\"]*)\""));
    for (auto m = re.globalMatch(QString::fromUtf8(hoja)); m.hasNext();) {
        const auto c = m.next();
        Celda celda;
        for (auto a = attr.globalMatch(c.captured(2)); a.hasNext();) {
            const auto x = a.next();
            if (x.captured(1) == QLatin1String("t")) celda.tipo = x.captured(2);
            if (x.captured(1) == QLatin1String("s")) celda.estilo = x.captured(2);
        }
        celda.valor = c.captured(3);
        if (celda.tipo == QLatin1String("s")) celda.valor = compartidos.value(celda.valor.toInt());
        r[c.captured(1)] = celda;
    }
    return r;
}
QStringList textosCompartidos(const QByteArray& xml) {
    QStringList r;
    static const QRegularExpression re(QStringLiteral("<t(?: [^>]*)?>([^<]*)</t>"));
    for (auto m = re.globalMatch(QString::fromUtf8(xml)); m.hasNext();) r << m.next().captured(1);
    return r;
}

class ExportarExcelTest : public ScannerTest {
protected:
    void SetUp() override {
        ScannerTest::SetUp();
        suite::DatosEquipo::SetAbridor([this](const QUrl& u) {
            abiertos_ << u.toLocalFile();
            return abre_;
        });
        SetConsultaPrograma([this](const QString&) { return hayPrograma_; });
        w_.ConfigList();
        ListViewModel& l = w_.lstListado->lista();
        for (int i = 1; i <= 4; ++i) {
            ListItem it;
            it.Text = i == 3 ? QString() : QString::number(10 + i);
            it.SubItems = QStringList{"1", "3", "1234", "7", "", "111,25", "NOV  ", "2", "Si",
                                      "05/03/2024", "05/03/2024 18:30:00", "000200000099A"};
            it.valores = {QVariant(), 1.0, 3.0, 1234.0, 7.0, QVariant(), 111.25, QVariant(), QVariant(), QVariant(),
                          QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(18, 30)),
                          QVariant()};
            l.AddItem(std::move(it));
        }
    }
    void TearDown() override {
        suite::DatosEquipo::SetAbridor({});
        SetConsultaPrograma({});
        ScannerTest::TearDown();
    }

    frmListadoArchivos w_;
    QStringList abiertos_;
    bool abre_ = true;
    bool hayPrograma_ = true;
    QTemporaryDir dir_;
};

TEST_F(ExportarExcelTest, CuatroFilasYTreceColumnasConTiposYEncabezado) {
    const QString destino = dir_.filePath(QStringLiteral("listado.xlsx"));
    ASSERT_EQ(ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino), destino);
    EXPECT_EQ(abiertos_, QStringList{destino});
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral(".part")));

    const auto c = celdas(descomprimir(destino, "xl/worksheets/sheet1.xml"),
                          textosCompartidos(descomprimir(destino, "xl/sharedStrings.xml")));
    // Header row: every title, all with the same (white on blue) style.
    const QStringList titulos = {"Id Tropa", "id Planilla", "Orden", "Orden Faena", "Animal", "KgD", "KGI",
                                 "Categoria", "Dientes", "Congelado", "Fecha", "Fecha Fin", "Remito"};
    for (int j = 0; j < 13; ++j) {
        const QString ref = QChar('A' + j) + QStringLiteral("1");
        ASSERT_TRUE(c.count(ref)) << ref.toStdString();
        EXPECT_EQ(c.at(ref).valor, titulos[j]);
        EXPECT_EQ(c.at(ref).estilo, c.at("A1").estilo);
    }
    const QByteArray estilos = descomprimir(destino, "xl/styles.xml");
    EXPECT_TRUE(estilos.contains("<fgColor rgb=\"FF0000FF\"/>"));
    EXPECT_TRUE(estilos.contains("<color rgb=\"FFFFFFFF\"/>"));
    EXPECT_TRUE(estilos.contains("formatCode=\"dd/mm/yyyy hh:mm:ss\""));

    EXPECT_FALSE(c.count("A6") || c.count("B6"));
    // Texts that are numbers are number cells (no type attribute): ids,
    // teeth, and a regional decimal written as the number it is.
    for (const auto& [ref, valor] : {std::pair{"A2", "11"}, std::pair{"B2", "1"}, std::pair{"C2", "3"},
                                     std::pair{"D2", "1234"}, std::pair{"I2", "2"}}) {
        EXPECT_EQ(c.at(ref).tipo, QString()) << ref;
        EXPECT_EQ(c.at(ref).valor, QString::fromLatin1(valor)) << ref;
    }
    EXPECT_EQ(c.at("H2").tipo, QStringLiteral("s"));  // Categoria
    EXPECT_EQ(c.at("J2").tipo, QStringLiteral("s"));  // Congelado
    EXPECT_EQ(c.at("G2").valor, QStringLiteral("111.25"));
    EXPECT_EQ(c.at("G2").tipo, QString());
    EXPECT_EQ(c.at("K2").tipo, QString());  // a date serial
    EXPECT_EQ(c.at("K2").valor, QStringLiteral("45356"));
    EXPECT_NEAR(c.at("L2").valor.toDouble(), 45356.0 + 18.5 / 24, 1e-6);
    EXPECT_NE(c.at("K2").estilo, QString());
    EXPECT_EQ(c.at("M2").valor, QStringLiteral("000200000099A"));
    EXPECT_EQ(c.at("M2").tipo, QStringLiteral("s"));
    // The row with an empty first cell keeps its other cells.
    EXPECT_FALSE(c.count("A4"));
    EXPECT_EQ(c.at("M4").valor, QStringLiteral("000200000099A"));
    EXPECT_EQ(c.at("C4").valor, QStringLiteral("3"));

    // Every column is wide enough for its texts; dates for the full date and time.
    static const QRegularExpression col(QStringLiteral("<col min=\"([0-9]+)\" max=\"[0-9]+\" width=\"([0-9.]+)\""));
    std::map<int, double> anchos;
    for (auto m = col.globalMatch(QString::fromUtf8(descomprimir(destino, "xl/worksheets/sheet1.xml"))); m.hasNext();) {
        const auto x = m.next();
        anchos[x.captured(1).toInt()] = x.captured(2).toDouble();
    }
    EXPECT_GE(anchos[11], 19.0);                          // Fecha
    EXPECT_GE(anchos[12], 19.0);                          // Fecha Fin
    EXPECT_GE(anchos[8], double(titulos[7].size()));      // Categoria
    EXPECT_GE(anchos[13], double(QStringLiteral("000200000099A").size()));
}

// Without a program for spreadsheets the file stays where it was written and
// the operator is told where that is.
TEST_F(ExportarExcelTest, SinProgramaParaPlanillasSeDiceDondeQuedoElArchivo) {
    for (const auto& [hay, abre] : {std::pair{false, true}, std::pair{true, false}}) {
        hayPrograma_ = hay;
        abre_ = abre;
        abiertos_.clear();
        op_.boxes.clear();
        const QString destino = dir_.filePath(QStringLiteral("sin-programa-%1.xlsx").arg(int(hay)));
        ASSERT_EQ(ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino), destino);
        EXPECT_TRUE(QFileInfo::exists(destino));
        EXPECT_EQ(abiertos_.size(), hay ? 1 : 0);
        ASSERT_EQ(op_.boxes.size(), 1u);
        EXPECT_TRUE(op_.boxes[0].prompt.endsWith(QDir::toNativeSeparators(destino))) << op_.boxes[0].prompt.toStdString();
        EXPECT_TRUE(op_.boxes[0].prompt.startsWith(QStringLiteral("No hay un programa para abrir planillas")));
    }
}

TEST_F(ExportarExcelTest, ColumnaExcluidaYColorDeFila) {
    w_.lstListado->lista().SetForeColor(2, QColor(255, 0, 0));
    const QString destino = dir_.filePath(QStringLiteral("excluida.xlsx"));
    ASSERT_FALSE(ExportarListViewAExcel(w_.lstListado->lista(), 3, true, destino).isEmpty());
    const auto c = celdas(descomprimir(destino, "xl/worksheets/sheet1.xml"),
                          textosCompartidos(descomprimir(destino, "xl/sharedStrings.xml")));
    EXPECT_FALSE(c.count("C1") || c.count("C2"));
    EXPECT_EQ(c.at("D1").valor, QStringLiteral("Orden Faena"));
    EXPECT_EQ(c.at("D2").valor, QStringLiteral("1234"));
    EXPECT_NE(c.at("D3").estilo, c.at("D2").estilo);  // red fill versus black fill
    const QByteArray estilos = descomprimir(destino, "xl/styles.xml");
    EXPECT_TRUE(estilos.contains("<fgColor rgb=\"FFFF0000\"/>"));
    EXPECT_TRUE(estilos.contains("<fgColor rgb=\"FF000000\"/>"));
}

TEST_F(ExportarExcelTest, FalloSeAvisaYNoDejaArchivo) {
    const QString destino = dir_.filePath(QStringLiteral("no-existe/listado.xlsx"));
    EXPECT_TRUE(ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino).isEmpty());
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_TRUE(op_.boxes[0].prompt.endsWith(QStringLiteral("listado.xlsx): la carpeta no existe.")))
        << op_.boxes[0].prompt.toStdString();
    EXPECT_TRUE(abiertos_.isEmpty());
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // An empty list gives an empty sheet.
    w_.lstListado->lista().ClearItems();
    const QString vacio = dir_.filePath(QStringLiteral("vacio.xlsx"));
    ASSERT_EQ(ExportarListViewAExcel(w_.lstListado->lista(), 0, false, vacio), vacio);
    EXPECT_TRUE(celdas(descomprimir(vacio, "xl/worksheets/sheet1.xml"), {}).empty());
}

// The disk of the chosen folder has no room for the workbook: the operator
// is told in Spanish why, with the file's name, under the export's title;
// no file (whole, cut or partial) is left, nothing is opened, and with room
// again the same export is written. The cause holds when the error output
// itself refuses what is written to it (the library reports its failure
// there before it returns).
enum class Disco { LimiteDeTamano, Lleno, LimiteConSalidaDeErroresLlena };

// While it lives, the process's error output is a device that is always full.
class SalidaDeErroresLlena {
public:
    SalidaDeErroresLlena() {
        std::fflush(stderr);
        original_ = ::dup(STDERR_FILENO);
        const int lleno = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        EXPECT_GE(lleno, 0);
        ::dup2(lleno, STDERR_FILENO);
        ::close(lleno);
    }
    ~SalidaDeErroresLlena() {
        ::dup2(original_, STDERR_FILENO);
        ::close(original_);
    }
    SalidaDeErroresLlena(const SalidaDeErroresLlena&) = delete;
    SalidaDeErroresLlena& operator=(const SalidaDeErroresLlena&) = delete;

private:
    int original_ = -1;
};

class ExportarSinLugar : public ExportarExcelTest, public ::testing::WithParamInterface<Disco> {};

TEST_P(ExportarSinLugar, DiceLaCausaYNoDejaArchivo) {
    QString carpeta = dir_.path();
    QString causa = QStringLiteral("el archivo supera el tamaño máximo permitido");
    std::optional<support::DiscoChico> disco;
    if (GetParam() == Disco::Lleno) {
        disco.emplace(dir_.filePath(QStringLiteral("disco")), 256 * 1024);
        if (!disco->Montado()) GTEST_SKIP() << "no tmpfs: " << disco->Error().toStdString();
        carpeta = disco->Datos();
        causa = QStringLiteral("el disco está lleno");
    }
    const QString destino = QDir(carpeta).filePath(QStringLiteral("listado.xlsx"));
    QString archivo;
    if (disco) {
        disco->Llenar(0);
        archivo = ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino);
    } else {
        std::optional<SalidaDeErroresLlena> salida;
        if (GetParam() == Disco::LimiteConSalidaDeErroresLlena) salida.emplace();
        support::LimiteDeTamano limite(2048);
        archivo = ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino);
    }
    EXPECT_TRUE(archivo.isEmpty());
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(op_.boxes[0].title, QStringLiteral("Exportar a Excel"));
    EXPECT_EQ(op_.boxes[0].prompt,
              QStringLiteral("No se pudo exportar a Excel (%1): %2.").arg(QDir::toNativeSeparators(destino), causa))
        << op_.boxes[0].prompt.toStdString();
    EXPECT_TRUE(abiertos_.isEmpty());
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{});

    if (disco) disco->Vaciar();
    op_.boxes.clear();
    EXPECT_EQ(ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino), destino);
    EXPECT_TRUE(op_.boxes.empty());
    EXPECT_EQ(celdas(descomprimir(destino, "xl/worksheets/sheet1.xml"), {}).count("M5"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Discos, ExportarSinLugar,
                         ::testing::Values(Disco::LimiteDeTamano, Disco::Lleno, Disco::LimiteConSalidaDeErroresLlena),
                         [](const ::testing::TestParamInfo<Disco>& i) {
                             return i.param == Disco::Lleno            ? "DiscoLleno"
                                    : i.param == Disco::LimiteDeTamano ? "LimiteDeTamano"
                                                                       : "LimiteConSalidaDeErroresLlena";
                         });

// The system's temporary folder is full while the workbook's own folder has
// room: the spreadsheet library does not check the writes of its temporary
// files, so a workbook whose parts passed through there would come out cut
// and still be reported saved. The export runs in a child with a full tmpfs
// of its own over /tmp (a mount namespace: root only); what it reports saved
// must be whole.
TEST_F(ExportarExcelTest, ConLaCarpetaTemporalLlenaNoSeGuardaUnLibroCortado) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a mount namespace";
    QTemporaryDir fuera(QDir::currentPath() + QStringLiteral("/xlsx-XXXXXX"));  // not under /tmp
    ASSERT_TRUE(fuera.isValid());
    const QString destino = fuera.filePath(QStringLiteral("listado.xlsx"));
    enum { Guardado = 10, Avisado = 11, SinMontar = 77 };
    const support::SalidaDelHijo salida = support::EnOtroProceso([&] {
        auto fin = [](int codigo) { return std::pair<int, QByteArray>(codigo, {}); };
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return fin(SinMontar);
        support::DiscoChico tmp(QStringLiteral("/tmp"), 64 * 1024);
        if (!tmp.Montado()) return fin(SinMontar);
        tmp.Llenar(0);
        const QString archivo = ExportarListViewAExcel(w_.lstListado->lista(), 0, false, destino);
        return fin(!archivo.isEmpty() ? Guardado : op_.boxes.size() == 1 ? Avisado : 1);
    });
    const int estado = salida.codigo;
    if (estado == SinMontar) GTEST_SKIP() << "no mount namespace here";
    if (estado == Avisado) {
        EXPECT_FALSE(QFileInfo::exists(destino));
        return;
    }
    ASSERT_EQ(estado, Guardado) << "signal " << salida.senal;
    EXPECT_EQ(celdas(descomprimir(destino, "xl/worksheets/sheet1.xml"), {}).count("M5"), 1u);
}

// A cell's text is a number only when it is the number as the session
// writes it; anything that would lose characters as a number stays text.
TEST(NumeroDeTextoTest, SoloElTextoQueEsElNumeroTalCual) {
    qtApp();  // the export shows the banner
    ListViewModel l;
    l.AddColumn(QStringLiteral("c"), 600);
    const QStringList numeros = {"7", "-3", "55,25", "1234", "0", "0,5", "1E+20"};
    const QStringList textos = {"0001000000012", "+5", "1.234", "55.25", "1.234,5", " 7", "7 ", "", "abc", "12345678901234567890"};
    for (const QString& t : numeros + textos) {
        ListItem it;
        it.Text = t;
        l.AddItem(std::move(it));
    }
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("n.xlsx"));
    SetConsultaPrograma([](const QString&) { return true; });
    suite::DatosEquipo::SetAbridor([](const QUrl&) { return true; });
    ui::ScriptedOperator op;
    ui::ScopedOperator guard(op);
    ASSERT_EQ(ExportarListViewAExcel(l, 0, false, destino), destino);
    SetConsultaPrograma({});
    suite::DatosEquipo::SetAbridor({});
    const auto c = celdas(descomprimir(destino, "xl/worksheets/sheet1.xml"),
                          textosCompartidos(descomprimir(destino, "xl/sharedStrings.xml")));
    for (int i = 0; i < numeros.size() + textos.size(); ++i) {
        const QString ref = QStringLiteral("A%1").arg(i + 2);
        const QString t = (numeros + textos).at(i);
        if (t.isEmpty()) continue;
        ASSERT_TRUE(c.count(ref)) << t.toStdString();
        EXPECT_EQ(c.at(ref).tipo, i < numeros.size() ? QString() : QStringLiteral("s")) << t.toStdString();
        if (i >= numeros.size()) {
            EXPECT_EQ(c.at(ref).valor, t);
        }
    }
    EXPECT_EQ(c.at("A4").valor, QStringLiteral("55.25"));
}

// A home folder of the test's own (the desktop's folders follow it), and the
// program's title, for the lifetime of the guard.
class CasaDePrueba {
public:
    explicit CasaDePrueba(const QString& casa) : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(casa));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa + QStringLiteral("/.config")));
        ui::setProgramTitle(QStringLiteral("Planta"));
    }
    ~CasaDePrueba() {
        ui::setProgramTitle(QString());
        qputenv("HOME", home_);
        if (config_.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", config_);
    }
    static QString carpetaDelPrograma() {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Planta"));
    }

private:
    QByteArray home_, config_;
};

// Without a file name the list goes to the user's documents folder, in a
// folder named for the program, and the message says where.
TEST_F(ExportarExcelTest, SinNombreVaALaCarpetaDeDocumentosDelPrograma) {
    hayPrograma_ = false;
    QTemporaryDir casa;
    {
        CasaDePrueba guard(casa.path());
        const QString carpeta = CasaDePrueba::carpetaDelPrograma();
        EXPECT_TRUE(carpeta.startsWith(casa.path())) << carpeta.toStdString();
        const QString archivo = ExportarListViewAExcel(w_.lstListado->lista(), 0, false, QString());
        ASSERT_FALSE(archivo.isEmpty());
        EXPECT_EQ(QFileInfo(archivo).absolutePath(), carpeta);
        EXPECT_TRUE(QFileInfo(archivo).fileName().startsWith(QStringLiteral("Listado_")));
        EXPECT_TRUE(archivo.endsWith(QStringLiteral(".xlsx")));
        EXPECT_TRUE(QFileInfo::exists(archivo));
        ASSERT_EQ(op_.boxes.size(), 1u);
        EXPECT_TRUE(op_.boxes[0].prompt.contains(QDir::toNativeSeparators(archivo))) << op_.boxes[0].prompt.toStdString();
    }

    // A documents folder that cannot be made: the message names it.
    op_.boxes.clear();
    QTemporaryDir otra;
    QFile bloqueo(otra.filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));  // a file where the folder should be
    bloqueo.close();
    CasaDePrueba guard(otra.path());
    EXPECT_TRUE(ExportarListViewAExcel(w_.lstListado->lista(), 0, false, QString()).isEmpty());
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_TRUE(op_.boxes[0].prompt.contains(CasaDePrueba::carpetaDelPrograma())) << op_.boxes[0].prompt.toStdString();
}

}  // namespace
