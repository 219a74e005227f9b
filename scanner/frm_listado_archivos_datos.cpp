// The file list and the result list of the scanner window: listing the
// scanner folder and loading the records of the codes of one file.
#include "scanner/frm_listado_archivos.h"

#include "db/db_dll.h"
#include "db/tanda_lecturas.h"
#include "frame/display.h"
#include "frame/helpers.h"
#include "platform/ado/ado.h"
#include "platform/runtime/ansi.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/err.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/numbers.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"
#include "scanner/codigo_escaneado.h"
#include "scanner/listado_carpeta.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const QColor kAzul(0, 0, 255);
const QColor kRojo(255, 0, 0);

// The fields a result row fills, found by name (letter case ignored) once
// for a recordset; a missing field reads as Empty.
class CamposFila {
public:
    enum Campo { IdTropa, IdPlanilla, Orden, Id, Animal, KgD, KgI, Categoria, Descripcion, Dientes, Congelado, Fecha,
                 FechaFin, Remito, Cantidad };
    explicit CamposFila(ado::Recordset& rs) {
        static const QString nombres[Cantidad] = {
            QStringLiteral("idtropa"),  QStringLiteral("idplanilla"),  QStringLiteral("orden"),
            QStringLiteral("Id"),       QStringLiteral("Animal"),      QStringLiteral("kgd"),
            QStringLiteral("kgi"),      QStringLiteral("categoria"),   QStringLiteral("Descripcion"),
            QStringLiteral("dientes"),  QStringLiteral("congelado"),   QStringLiteral("fechadte"),
            QStringLiteral("fechahorafinromaneo"), QStringLiteral("nroRemito")};
        const ado::Fields f = rs.Fields();
        for (int k = 0; k < Cantidad; ++k) indice_[k] = f.indexOf(nombres[k]);
    }
    // The value of the current row, read once.
    rt::Variant valor(ado::Recordset& rs, Campo c) const {
        if (indice_[c] < 0) return {};
        try {
            return rs.Fields().Item(indice_[c]).ReadValue();
        } catch (const rt::RuntimeError&) {
            return {};
        }
    }

private:
    int indice_[Cantidad];
};

// A value as the list shows it: numbers and dates in the session's regional
// form (as CStr writes them), Null as an empty cell.
QString texto(const rt::Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isText()) return v.toString();
    try {
        return rt::CStr(v);
    } catch (const rt::RuntimeError&) {
        return {};
    }
}

// The typed value an export writes: a number or a date-time; nothing else.
QVariant tipado(const rt::Variant& v) {
    if (v.kind() == rt::Variant::Kind::Date) return rt::ToQDateTime(v.toDate());
    if (v.isNumeric()) return v.toDouble();
    return {};
}

QString congelado(const rt::Variant& v) {
    double n = 0;
    if (v.kind() == rt::Variant::Kind::Bool) n = v.toBool() ? -1 : 0;
    else if (v.isNumeric()) n = v.toDouble();
    else if (v.isText() && rt::IsNumeric(v.toString())) n = rt::CDbl(v);
    else return QStringLiteral("No");
    return (n == 1 || n == -1) ? QStringLiteral("Si") : QStringLiteral("No");
}

// One load of a list: rows shown at most every kIntervaloMs, sorted and shown
// in full at the end (also when the load is left early).
class CargaLista {
public:
    explicit CargaLista(ListViewModel& lista) : lista_(lista) {
        lista_.IniciarCarga();
        reloj_.start();
    }
    ~CargaLista() { Terminar(); }
    CargaLista(const CargaLista&) = delete;
    CargaLista& operator=(const CargaLista&) = delete;
    void Publicar() {
        if (reloj_.elapsed() < kIntervaloMs) return;
        lista_.PublicarFilas();
        reloj_.restart();
    }
    void Terminar() { lista_.TerminarCarga(); }

private:
    static constexpr qint64 kIntervaloMs = 500;
    ListViewModel& lista_;
    QElapsedTimer reloj_;
};

// The lines of a scanner file; none when it cannot be read. A file of a
// database the program has open is not read: closing the descriptor would
// let go of the locks its connections hold on it.
QStringList lineasArchivo(const QString& ruta) {
    if (ruta.isEmpty()) return {};
    const QString real = rt::ResolvePathNoCase(ruta);
    if (ado::isOpenDatabaseFile(real)) return {};
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return rt::SplitLines(TextoArchivoEscaner(f.readAll()));
}

}  // namespace

// ---- file list --------------------------------------------------------------

void frmListadoArchivos::CargarArhChatGPT() {
    if (ocupado_) return;
    Ocupado ocupado(*this);
    listarArchivos();
}

void frmListadoArchivos::listarArchivos() {
    Dll_Display& cartel = gDisplay();
    cartel.CartelInicio(QStringLiteral("Cargando archivos"), 1);                     // 1
    ListViewModel& lista = lstArchivos->lista();
    lista.ClearItems();                                                              // 2
    elegido_ = 0;  // the rows are new: none is the file whose records are shown
    bool cancelado = false;
    std::vector<ArchivoCarpeta> archivos = LeerArchivosCarpeta(                      // 3-5
        CarpetaLocal(txtRuta->text()),
        [&](int cuenta, const QString& nombre) {
            bool c = false;
            cartel.CartelMostrar(c, QStringLiteral("Cargando archivos"),
                                 QString::number(cuenta) + QStringLiteral("   ") + nombre,
                                 QStringLiteral("Espere por favor"));
            return c;
        },
        cancelado);
    bool cancelEstado = false;
    cartel.CartelMostrar(cancelEstado, QStringLiteral("Ordenando los  datos"));      // 6
    cancelEstado = cancelEstado || cancelado;
    // 7, 8. The 50 newest in the exchange sort's order (the folder's order after a cancel).
    if (!cancelEstado) archivos = MasNuevosPrimero(archivos, 50);
    const size_t m = std::min<size_t>(archivos.size(), 50);
    for (size_t i = 0; i < m; ++i) {                                                 // 9
        ListItem it;
        it.Text = archivos[i].nombre;
        it.SubItems << FormatoFechaArchivo(archivos[i].Fecha());
        lista.AddItem(std::move(it));
        if (cancelEstado) break;
    }
    cartel.CartelCerrar();                                                           // 10
}

void frmListadoArchivos::CargarARCHIVONEW() {
    if (ocupado_) return;
    Ocupado ocupado(*this);
    Dll_Display& cartel = gDisplay();
    cartel.CartelInicio(QStringLiteral("Cargando archivos"), 1);
    ListViewModel& lista = lstArchivos->lista();
    lista.ClearItems();
    elegido_ = 0;
    int contador = 0;
    for (const ArchivoCarpeta& e : LeerEntradasCarpeta(CarpetaLocal(txtRuta->text()))) {
        if (contador >= 100) break;
        const QDateTime servidor = FechaServidor();
        if (e.Fecha().date().daysTo(servidor.date()) >= 100) continue;
        ui::DoEvents();
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, QLatin1Char(' ') + QString::number(contador) + QStringLiteral("   ") + e.nombre);
        if (cancelado) break;
        if (contador >= 1 && contador <= 50) {
            ListItem it;
            it.Text = e.nombre;
            it.SubItems << FormatoFechaArchivo(e.Fecha());
            lista.AddItem(std::move(it));
        }
        ++contador;
    }
    cartel.CartelCerrar();
}

// ---- result list ------------------------------------------------------------

// A view's statement and existence test, prepared once for a file.
struct frmListadoArchivos::VistaPreparada {
    explicit VistaPreparada(const QString& vista)
        : nombre(vista), consulta(ConsultaVista(vista)),
          existe(gDB().SentenciaExisteEnTabla(vista, QStringLiteral("ID"))) {}
    QString nombre;
    ado::Command consulta;
    ado::Command existe;
};

void frmListadoArchivos::CargarDatos(const QString& NombreArchivo) {
    if (ocupado_) return;
    Ocupado ocupado(*this);
    cargarDatos(NombreArchivo);
}

void frmListadoArchivos::cargarDatos(const QString& NombreArchivo) {
    const int seleccion = lstArchivos->SelectedIndex();
    if (seleccion) lstArchivos->lista().SetForeColor(seleccion, kAzul);                // 1
    frmResultado->setTitle(QStringLiteral("Resultado del archivo: ") + NombreArchivo);  // 2
    // 3. A blank folder names no file (never one relative to the working folder).
    const QString carpeta = CarpetaLocal(txtRuta->text());
    const QString ruta = carpeta.isEmpty() ? QString() : suite::gUtilidades().CarpetaConBarra(carpeta) + NombreArchivo;
    ListViewModel& lista = lstListado->lista();                                       // 4
    lista.ClearItems();
    lista.SetSortKey(0);
    lista.SetSortOrder(ListViewModel::lvwAscending);
    lista.SetSorted(true);
    // The folder may be the program's data folder: its open databases are
    // not read, and the operator is told why the list stays empty.
    const bool deLaBase = !ruta.isEmpty() && ado::isOpenDatabaseFile(ruta);
    if (deLaBase)
        ui::MsgBox(QStringLiteral("El archivo %1 es parte de una base de datos que el programa tiene abierta: "
                                  "no se lee como archivo de escáner.")
                       .arg(NombreArchivo),
                   ui::vbExclamation, QStringLiteral("Atención"));
    // The rows are appended and sorted once at the end; the list on screen
    // catches up a few times a second, not at every pump of window events.
    CargaLista carga(lista);

    long cuenta = 0;
    // The lookups of the file share one read of the database between the
    // moments the window lets events run.
    db::TandaLecturas tanda(gDB());
    std::vector<std::unique_ptr<VistaPreparada>> vistas;
    auto preparada = [&](const QString& vista) -> VistaPreparada& {
        for (const auto& v : vistas)
            if (v->nombre == vista) return *v;
        return *vistas.emplace_back(std::make_unique<VistaPreparada>(vista));
    };
    if (!deLaBase && !ruta.isEmpty() && ArchivoExiste(ruta) && QFileInfo(ruta).isFile()) {  // 5-6
        for (const QString& linea : lineasArchivo(ruta)) {
            carga.Publicar();
            const CodigoEscaneado c = LeerCodigoEscaneado(linea);                     // 6.1-6.4
            if (!c.cuenta) continue;
            ++cuenta;
            const QString vista = ElegirVista(c.letra);                                // 6.5
            const bool cuarteo = EsLetra(c.letra, QLatin1Char('C'));                   // 6.6
            lista.SetColumnWidth(8, cuarteo ? 1500 : 600);
            lista.SetColumnWidth(9, cuarteo ? 0 : 600);
            bool cancelado = false;                                                    // 6.7
            gDisplay().CartelMostrar(cancelado, QStringLiteral("Procesando"), rt::Variant(long(c.id)), c.letra);
            CargarRegistro(preparada(vista), c.letra, c.id);                           // 6.8
        }
    }
    carga.Terminar();
    lblTot->setText(QStringLiteral("Total: ") + QString::number(cuenta));              // 7
    // Every value readable: the columns as wide as their values, the window
    // as wide as the columns where the screen allows.
    lstListado->AjustarAnchosAlContenido();
    ajustarAnchoVentana();
}

void frmListadoArchivos::CargarRegistro(VistaPreparada& vista, const QString& letra, std::int32_t id) {
    ado::Recordset rs;
    gDB().AbrirRecordset(vista.consulta, ValoresVista(vista.nombre, letra, id), rs);
    if (rs.State() != ado::adStateOpen) return;
    const bool letraD = EsLetra(letra, QLatin1Char('D'));
    ListViewModel& lista = lstListado->lista();
    if (rs.EOF()) {
        gDB().CierraRecordset(rs);
        return;
    }
    using C = CamposFila;
    const CamposFila campos(rs);
    while (!rs.EOF()) {
        const rt::Variant categoria = campos.valor(rs, C::Categoria);
        const rt::Variant kg = campos.valor(rs, letraD ? C::KgD : C::KgI);
        const rt::Variant valores[] = {
            campos.valor(rs, C::IdTropa), campos.valor(rs, C::IdPlanilla),
            campos.valor(rs, C::Orden),   campos.valor(rs, C::Id),
            campos.valor(rs, C::Animal),  letraD ? kg : rt::Variant(),
            letraD ? rt::Variant() : kg,  rt::Variant(),
            campos.valor(rs, C::Dientes), rt::Variant(),
            campos.valor(rs, C::Fecha),   campos.valor(rs, C::FechaFin),
            campos.valor(rs, C::Remito)};
        ListItem it;
        it.Text = texto(valores[0]);
        it.SubItems.reserve(12);
        for (int k = 1; k <= 12; ++k) it.SubItems << texto(valores[k]);
        it.SubItems[6] = texto(categoria).trimmed() + QStringLiteral("  ") + texto(campos.valor(rs, C::Descripcion));
        it.SubItems[8] = congelado(campos.valor(rs, C::Congelado));
        it.valores.reserve(13);
        for (const rt::Variant& v : valores) it.valores.push_back(tipado(v));
        const int fila = lista.AddItem(std::move(it));
        VerificaRegistro(vista, id, fila);
        rs.MoveNext();
    }
    gDB().CierraRecordset(rs);
}

void frmListadoArchivos::VerificaRegistro(VistaPreparada& vista, std::int32_t id, int fila) {
    const QString valor = (id >= 0 ? QStringLiteral(" ") : QString()) + QString::number(id);
    bool existe = false;
    try {
        existe = gDB().ExisteEnTabla(vista.existe, valor);
    } catch (const rt::RuntimeError&) {
        existe = false;
    }
    if (!existe) lstListado->lista().SetForeColor(fila, kRojo);
}
