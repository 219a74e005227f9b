#include "scanner/exportar_excel.h"

#include "frame/display.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/datos_equipo.h"
#include "platform/ui/operator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr lxw_color_t kAzul = 0x0000FF;
constexpr lxw_color_t kBlanco = 0xFFFFFF;
const char* const kFormatoFecha = "dd/mm/yyyy hh:mm:ss";

// libxlsxwriter reads colour 0 as "no colour"; black has its own value.
lxw_color_t colorXlsx(const QColor& c) {
    const lxw_color_t rgb = lxw_color_t(c.rgb() & 0xFFFFFF);
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// One format per (fill colour, is-date) pair, made on first use.
class Formatos {
public:
    explicit Formatos(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* encabezado() {
        if (!encabezado_) {
            encabezado_ = workbook_add_format(wb_);
            format_set_bg_color(encabezado_, kAzul);
            format_set_font_color(encabezado_, kBlanco);
        }
        return encabezado_;
    }
    // fill < 0: no fill.
    lxw_format* celda(long long fill, bool fecha) {
        if (fill < 0 && !fecha) return nullptr;
        auto& f = cache_[{fill, fecha}];
        if (!f) {
            f = workbook_add_format(wb_);
            if (fill >= 0) format_set_bg_color(f, lxw_color_t(fill));
            if (fecha) format_set_num_format(f, kFormatoFecha);
        }
        return f;
    }

private:
    lxw_workbook* wb_;
    lxw_format* encabezado_ = nullptr;
    std::map<std::pair<long long, bool>, lxw_format*> cache_;
};

lxw_datetime fechaXlsx(const QDateTime& d) {
    const QDate f = d.date();
    const QTime h = d.time();
    return lxw_datetime{f.year(), f.month(), f.day(), h.hour(), h.minute(), double(h.second())};
}

// Where an export without a file name goes: the user's documents folder, in
// a folder named for the program, so the file is still there after a
// restart (the temporary folder is emptied then).
QString carpetaExportaciones() {
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty()) documentos = QDir::homePath();
    QString programa = ui::programTitle().trimmed();
    if (programa.isEmpty()) programa = rt::ProgramName();
    return QDir(documentos).filePath(programa);
}

QString nombreNuevo(const QString& carpeta) {
    const QString base = QStringLiteral("Listado_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    QString nombre = QDir(carpeta).filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(nombre); ++n)
        nombre = QDir(carpeta).filePath(QStringLiteral("%1_%2.xlsx").arg(base).arg(n));
    return nombre;
}

ConsultaPrograma& consultaPrograma() {
    static ConsultaPrograma c;
    return c;
}

bool hayProgramaEnEscritorio(const QString& archivo) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return true;
    const QString tipo = QMimeDatabase().mimeTypeForFile(archivo, QMimeDatabase::MatchExtension).name();
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return true;
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

// Column widths in characters: the longest text of the column (header
// included), a date as its full date and time, plus a little room; so no
// date shows as "####".
std::vector<double> anchosColumnas(const ListViewModel& lista) {
    const int columnas = lista.ColumnCount();
    std::vector<qsizetype> largo(size_t(columnas), 0);
    for (int j = 1; j <= columnas; ++j) {
        largo[size_t(j - 1)] = lista.Column(j).Text.size();
        if (lista.Column(j).tipo == ColumnHeader::Tipo::Fecha) largo[size_t(j - 1)] = std::max<qsizetype>(largo[size_t(j - 1)], qstrlen(kFormatoFecha));
    }
    for (int i = 1; i <= lista.Count(); ++i) {
        const ListItem& it = lista.Item(i);
        for (int j = 1; j <= columnas; ++j) largo[size_t(j - 1)] = std::max(largo[size_t(j - 1)], it.columna(j).size());
    }
    std::vector<double> anchos;
    for (qsizetype l : largo) anchos.push_back(double(std::min<qsizetype>(l, 80)) + 2);
    return anchos;
}

// The number a cell's text is, when the text is exactly how the session
// writes that number (as CStr does): "55,25", "-3", "1234". A text with
// leading zeros ("0001000000012"), grouping or more digits than a number
// keeps stays text, so nothing of it is lost.
std::optional<double> numeroDeTexto(const QString& texto) {
    if (texto.isEmpty() || texto.size() > 24) return std::nullopt;
    const QChar c = texto.at(0);
    if (!c.isDigit() && c != QLatin1Char('-')) return std::nullopt;
    const QString plano = rt::ParseLocaleNumber(texto);
    if (plano.isEmpty()) return std::nullopt;
    bool ok = false;
    const double valor = plano.toDouble(&ok);
    if (!ok || !std::isfinite(valor) || rt::CStr(rt::Variant(valor)) != texto) return std::nullopt;
    return valor;
}

// Writes one cell: numbers and dates typed when the column says so and the
// row carries the typed value, a text that is a number as a number,
// everything else as text.
lxw_error escribirCelda(lxw_worksheet* ws, Formatos& formatos, const ListViewModel& lista, const ListItem& it,
                        lxw_row_t fila, int col, long long fill) {
    const lxw_col_t c = lxw_col_t(col - 1);
    const QVariant valor = size_t(col - 1) < it.valores.size() ? it.valores[size_t(col - 1)] : QVariant();
    const ColumnHeader::Tipo tipo = lista.Column(col).tipo;
    if (tipo == ColumnHeader::Tipo::Numero && valor.typeId() == QMetaType::Double)
        return worksheet_write_number(ws, fila, c, valor.toDouble(), formatos.celda(fill, false));
    if (tipo == ColumnHeader::Tipo::Fecha && valor.typeId() == QMetaType::QDateTime && valor.toDateTime().isValid()) {
        lxw_datetime d = fechaXlsx(valor.toDateTime());
        return worksheet_write_datetime(ws, fila, c, &d, formatos.celda(fill, true));
    }
    const QString textoCelda = it.columna(col);
    if (const std::optional<double> numero = numeroDeTexto(textoCelda))
        return worksheet_write_number(ws, fila, c, *numero, formatos.celda(fill, false));
    const QByteArray texto = textoCelda.toUtf8();
    if (texto.isEmpty()) return fill >= 0 ? worksheet_write_blank(ws, fila, c, formatos.celda(fill, false)) : LXW_NO_ERROR;
    return worksheet_write_string(ws, fila, c, texto.constData(), formatos.celda(fill, false));
}

// Why the workbook could not be written, in the operator's words. Where the
// library failed creating or writing a file, errno still holds the system's
// cause; failing that, a file system with no room left is a full disk.
QString motivoDelFallo(lxw_error err, int errorDelSistema, const QString& parcial) {
    const bool deArchivo = err == LXW_ERROR_ZIP_FILE_OPERATION || err == LXW_ERROR_CREATING_XLSX_FILE ||
                           err == LXW_ERROR_CREATING_TMPFILE;
    if (deArchivo) {
        switch (errorDelSistema) {
        case ENOSPC:
        case EDQUOT: return QStringLiteral("el disco está lleno");
        case EFBIG: return QStringLiteral("el archivo supera el tamaño máximo permitido");
        case EACCES:
        case EPERM: return QStringLiteral("no hay permiso para escribir en la carpeta");
        case EROFS: return QStringLiteral("el disco es de solo lectura");
        case ENOENT:
        case ENOTDIR: return QStringLiteral("la carpeta no existe");
        case EIO: return QStringLiteral("falló la lectura o escritura del disco");
        default: break;
        }
    }
    const QStorageInfo disco(QFileInfo(parcial).absolutePath());
    if (deArchivo && disco.isValid() && disco.bytesAvailable() == 0) return QStringLiteral("el disco está lleno");
    if (err == LXW_NO_ERROR) return QStringLiteral("no se pudo escribir el archivo");
    return QStringLiteral("no se pudo escribir el archivo (%1)").arg(QString::fromUtf8(lxw_strerror(err)));
}

// Flushes the file's bytes to the disk; false with the system's error when
// that fails.
bool sincronizar(const QString& ruta, int& error) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool hecho = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a file system that cannot sync
    if (!hecho) error = errno;
    ::close(fd);
    return hecho;
}

// The library tells a failure on the error output after its failing call
// and before it returns: a report the error output refuses (a full disk, a
// closed pipe) would leave errno saying that instead of the cause. While it
// lives, the error output goes to memory, which takes any report; what was
// written is passed on to the error output once it is back.
class SalidaDeErroresEnMemoria {
public:
    SalidaDeErroresEnMemoria() {
        memoria_ = ::memfd_create("planta-errores", MFD_CLOEXEC);
        if (memoria_ < 0) return;
        std::fflush(stderr);
        original_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (original_ >= 0 && ::dup2(memoria_, STDERR_FILENO) >= 0) return;
        if (original_ >= 0) ::close(original_);
        original_ = -1;
    }
    ~SalidaDeErroresEnMemoria() {
        const int guardado = errno;
        if (original_ >= 0) {
            std::fflush(stderr);
            ::dup2(original_, STDERR_FILENO);
            ::close(original_);
            char bloque[4096];
            ::lseek(memoria_, 0, SEEK_SET);
            for (ssize_t n; (n = ::read(memoria_, bloque, sizeof bloque)) > 0;)
                if (::write(STDERR_FILENO, bloque, size_t(n)) != n) break;
        }
        if (memoria_ >= 0) ::close(memoria_);
        errno = guardado;
    }
    SalidaDeErroresEnMemoria(const SalidaDeErroresEnMemoria&) = delete;
    SalidaDeErroresEnMemoria& operator=(const SalidaDeErroresEnMemoria&) = delete;

private:
    int memoria_ = -1, original_ = -1;
};

}  // namespace

QString ExportarListViewAExcel(const ListViewModel& Lista, short ColumnaExcluida, bool ColorearFilas,
                               const QString& ArchivoDestino) {
    QString destino = QFileInfo(ArchivoDestino).absoluteFilePath();
    if (ArchivoDestino.isEmpty()) {
        const QString carpeta = carpetaExportaciones();
        if (!QDir().mkpath(carpeta)) {
            ui::MsgBox(QStringLiteral("No se pudo exportar a Excel: no se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(carpeta)),
                       ui::vbOKOnly | ui::vbExclamation);
            return {};
        }
        destino = nombreNuevo(carpeta);
    }
    gDisplay().CartelInicio(QStringLiteral("Exportando a Excel"), 0);
    // The workbook is built under a side name and renamed once complete.
    const QString parcial = destino + QStringLiteral(".part");
    QFile::remove(parcial);

    lxw_error err = LXW_NO_ERROR;
    int errorDelSistema = 0;
    // The library's own temporary files go beside the workbook, not to the
    // system's temporary folder: it does not check their writes, and a full
    // disk there would give a cut workbook that still closes without error.
    // On the workbook's own disk, the workbook's write fails too.
    QByteArray carpetaTemporales = QFile::encodeName(QFileInfo(parcial).absolutePath());
    lxw_workbook_options opciones{};
    opciones.tmpdir = carpetaTemporales.data();
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(parcial).constData(), &opciones);
    if (!wb) {
        errorDelSistema = errno;
        err = LXW_ERROR_CREATING_XLSX_FILE;
    }
    if (wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        Formatos formatos(wb);
        const int columnas = Lista.ColumnCount();
        bool cancelado = false;
        if (Lista.Count() > 0)
            for (int j = 1; j <= columnas && !err; ++j)
                if (j != ColumnaExcluida)
                    err = worksheet_write_string(ws, 0, lxw_col_t(j - 1), Lista.Column(j).Text.toUtf8().constData(),
                                                 formatos.encabezado());
        if (Lista.Count() > 0) {
            const std::vector<double> anchos = anchosColumnas(Lista);
            for (int j = 1; j <= columnas && !err; ++j)
                if (j != ColumnaExcluida)
                    err = worksheet_set_column(ws, lxw_col_t(j - 1), lxw_col_t(j - 1), anchos[size_t(j - 1)], nullptr);
        }
        for (int i = 1; i <= Lista.Count() && !err; ++i) {
            const ListItem& it = Lista.Item(i);
            const long long fill = ColorearFilas ? (long long)colorXlsx(it.ForeColor) : -1;
            gDisplay().CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                                     it.Text.trimmed());
            for (int j = 1; j <= columnas && !err; ++j)
                if (j != ColumnaExcluida) err = escribirCelda(ws, formatos, Lista, it, lxw_row_t(i), j, fill);
        }
        lxw_error cierre = LXW_NO_ERROR;
        {
            SalidaDeErroresEnMemoria salida;
            cierre = workbook_close(wb);  // writes the file and frees the workbook
            errorDelSistema = errno;
        }
        if (!err) err = cierre;
    }

    // On the disk before it takes its name.
    if (err == LXW_NO_ERROR && !sincronizar(parcial, errorDelSistema)) err = LXW_ERROR_ZIP_FILE_OPERATION;
    bool hecho = err == LXW_NO_ERROR;
    // The name passes at once to the new workbook: an earlier one of that
    // name stays until then.
    if (hecho && ::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(destino).constData()) != 0) {
        errorDelSistema = errno;
        err = LXW_ERROR_CREATING_XLSX_FILE;
        hecho = false;
    }
    gDisplay().CartelCerrar();
    if (!hecho) {
        const QString motivo = motivoDelFallo(err, errorDelSistema, parcial);
        QFile::remove(parcial);
        ui::MsgBox(QStringLiteral("No se pudo exportar a Excel (%1): %2.").arg(QDir::toNativeSeparators(destino), motivo),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Exportar a Excel"));
        return {};
    }
    // Shown normally (show mode 1). Without a program for it, the operator
    // learns where the file is.
    const ConsultaPrograma& consulta = consultaPrograma();
    const bool hayPrograma = consulta ? consulta(destino) : hayProgramaEnEscritorio(destino);
    const long abierto = hayPrograma ? suite::gDatosEquipo().EjecutarArchivo(0, QString(), destino, QString(), QString(), 1) : 31;
    if (abierto <= 32)
        ui::MsgBox(QStringLiteral("No hay un programa para abrir planillas en este equipo.\r\nEl listado se guardó en:\r\n") +
                       QDir::toNativeSeparators(destino),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("Exportar a Excel"));
    return destino;
}

void SetConsultaPrograma(ConsultaPrograma consulta) { consultaPrograma() = std::move(consulta); }
