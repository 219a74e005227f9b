#include "lookup/lib_frm_cons3_tree.h"

#include "db/db_dll.h"
#include "db/failing_step.h"
#include "db/sql_literals.h"
#include "frame/display.h"
#include "frame/error_dialog.h"
#include "lookup/modelo_lista.h"
#include "lookup/sentencia_consulta.h"
#include "lookup/teclas.h"
#include "lookup/ventana_modal.h"
#include "platform/suite/utilidades.h"
#include "platform/ui/operator.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <functional>

namespace lookup {
namespace {

constexpr int kClave = Qt::UserRole + 1;

QString plegada(const QString& clave) { return clave.toCaseFolded(); }

}  // namespace

QString Lib_FrmCons3Tree::SentenciaFamilias() {
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");
}

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setFixedSize(TwipsAPixeles(5910, this), TwipsAPixeles(4755, this));

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setGeometry(RectTwips(0, 0, 5910, 4080, this));
    lblFieldName = new QLabel(QStringLiteral("Buscar:"), picFields);
    lblFieldName->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName->setGeometry(RectTwips(120, 150, 900, 255, this));
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch_0"));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setGeometry(RectTwips(1080, 120, 4710, 315, this));
    caja->installEventFilter(this);
    CmbSearch << caja;
    TreeV = new QTreeView(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setGeometry(RectTwips(120, 555, 5670, 3465, this));
    TreeV->setModel(&modelo_);
    TreeV->setHeaderHidden(true);
    TreeV->setRootIsDecorated(true);
    TreeV->setUniformRowHeights(true);
    TreeV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeV->installEventFilter(this);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(RectTwips(0, 4140, 5910, 615, this));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(RectTwips(120, 60, 1695, 495, this));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(RectTwips(2040, 60, 1695, 495, this));
    CmdCancelar->setAutoDefault(false);
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    CmdNueva->setGeometry(RectTwips(3915, 60, 1695, 495, this));
    CmdNueva->setAutoDefault(false);

    setTabOrder(caja, TreeV);
    setTabOrder(TreeV, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, CmdNueva);

    connect(caja, &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(0); });
    connect(caja, qOverload<int>(&QComboBox::activated), this, [this] { CmbSearch_Click(0); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(TreeV, &QTreeView::doubleClicked, this, [this] { TreeV_DblClick(); });
    connect(&modelo_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* n) {
        if (!propagando_ && n->isCheckable()) TreeV_NodeCheck(n);
    });
}

void Lib_FrmCons3Tree::showEvent(QShowEvent* e) {
    Cargar();
    QDialog::showEvent(e);
}

void Lib_FrmCons3Tree::Cargar() {
    if (!cargada_) Form_Load();
}

// ---- nodes --------------------------------------------------------------

QString Lib_FrmCons3Tree::ClaveNodo(int i) const { return Nodo(i)->data(kClave).toString(); }

QStandardItem* Lib_FrmCons3Tree::NodoPorClave(const QString& clave) const { return claves_.value(plegada(clave)); }

QStandardItem* Lib_FrmCons3Tree::NodoSeleccionado() const {
    const QModelIndexList sel = TreeV->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? nullptr : modelo_.itemFromIndex(sel.first());
}

void Lib_FrmCons3Tree::SeleccionarNodo(QStandardItem* n) {
    const QModelIndex ix = modelo_.indexFromItem(n);
    for (QModelIndex p = ix.parent(); p.isValid(); p = p.parent()) TreeV->expand(p);
    TreeV->selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect);
    TreeV->scrollTo(ix);
}

void Lib_FrmCons3Tree::borrarNodos() {
    modelo_.clear();
    nodos_.clear();
    claves_.clear();
}

QStandardItem* Lib_FrmCons3Tree::agregarNodo(QStandardItem* padre, const QString& clave, const QString& texto) {
    if (claves_.contains(plegada(clave))) throw rt::RuntimeError(35602, QStringLiteral("Key is not unique in collection"));
    auto* n = new QStandardItem(texto);
    n->setData(clave, kClave);
    n->setEditable(false);
    if (CheckBoxes) {
        n->setCheckable(true);
        n->setCheckState(Qt::Unchecked);
    }
    if (padre) padre->appendRow(n);
    else modelo_.appendRow(n);
    nodos_.push_back(n);
    claves_.insert(plegada(clave), n);
    return n;
}

// ---- loading ------------------------------------------------------------

void Lib_FrmCons3Tree::Form_Load() {
    cargada_ = true;
    auto respuesta = [](const rt::RuntimeError& e) { return MostrarErrorOperador(e, std::nullopt, QStringLiteral("FORM_LOAD")); };
    if (db::EjecutarPaso([&] { Valores = NuevaColeccion(); }, respuesta) == db::Paso::Salir) return;
    if (db::EjecutarPaso([&] { borrarNodos(); }, respuesta) == db::Paso::Salir) return;
    db::EjecutarPaso([&] { construir(Sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive)); }, respuesta);
}

void Lib_FrmCons3Tree::inicioComun() {
    borrarNodos();
    QStandardItem* raiz = agregarNodo(nullptr, QStringLiteral("A"), QStringLiteral("Consulta..."));
    TreeV->expand(modelo_.indexFromItem(raiz));
}

void Lib_FrmCons3Tree::construir(bool familias) {
    const bool antes = ocupada_;
    ocupada_ = true;
    try {
        if (familias) ArmarTreeVFamilias();
        else ArmarTreeVAutomatico();
    } catch (...) {
        ocupada_ = antes;
        propagando_ = false;
        throw;
    }
    ocupada_ = antes;
}

namespace {

// The rows of a query, read whole: column 0 the code, 1 the description,
// 2 (family query) the parent code. Empty when the query gave no rows or
// could not be opened (the database class has told the operator).
std::vector<std::vector<rt::Variant>> leerFilas(QString& sql, int columnas) {
    DB_Dll& base = gDB();
    ado::Recordset rs;
    base.AbrirRecordset(sql, rs, &base.gCnn, 0, 1, -1, true);
    std::vector<std::vector<rt::Variant>> filas;
    if (rs.State() != ado::adStateOpen) return filas;
    if (rs.BOF() && rs.EOF()) {
        base.CierraRecordset(rs);
        return filas;
    }
    filas.reserve(size_t(rs.RecordCount()));
    const int n = std::min(columnas, rs.Fields().Count());
    for (; !rs.EOF(); rs.MoveNext()) {
        std::vector<rt::Variant> fila;
        for (int c = 0; c < n; ++c) fila.push_back(rs.Fields().Item(c).Value());
        filas.push_back(std::move(fila));
    }
    base.CierraRecordset(rs);
    return filas;
}

rt::Variant columna(const std::vector<rt::Variant>& fila, int c) {
    if (c >= int(fila.size())) throw rt::RuntimeError(9, QStringLiteral("Subscript out of range"));
    return fila[size_t(c)];
}

// Adds one node per row through agregar, under the routine's error dialog;
// the banner shows the progress of a long build and can stop it.
void recorrer(const std::vector<std::vector<rt::Variant>>& filas, const QString& rutina,
              const std::function<void(const std::vector<rt::Variant>&)>& agregar) {
    const bool aviso = int(filas.size()) > Lib_FrmCons3Tree::kFilasConAviso;
    if (aviso) gDisplay().CartelInicio(QStringLiteral("Armando el arbol"), 1);
    long hechas = 0;
    for (const auto& fila : filas) {
        const db::Paso paso = db::EjecutarPaso([&] { agregar(fila); }, [&](const rt::RuntimeError& e) {
            return MostrarErrorOperador(e, std::nullopt, rutina);
        });
        if (paso == db::Paso::Salir) break;
        if (aviso && ++hechas % 1000 == 0) {
            bool cancelado = false;
            gDisplay().CartelMostrar(cancelado, QStringLiteral("Armando el arbol"),
                                     QStringLiteral("%1 de %2").arg(hechas).arg(filas.size()));
            if (cancelado) break;
        }
    }
    if (aviso) gDisplay().CartelCerrar();
}

}  // namespace

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    propagando_ = true;
    inicioComun();
    Sql = SentenciaFamilias();
    QString sql = Sql;
    const auto filas = leerFilas(sql, 3);
    recorrer(filas, QStringLiteral("ArmarTreeVFamilias"), [this](const std::vector<rt::Variant>& fila) {
        const QString codigo = columna(fila, 0).toString();
        const rt::Variant relativo = columna(fila, 2);
        const QString texto = TextoValor(columna(fila, 0)) + QStringLiteral(" - ") + TextoValor(columna(fila, 1));
        const QString clavePadre = relativo.isNull() ? QStringLiteral("A") : QStringLiteral("A") + relativo.toString();
        QStandardItem* padre = NodoPorClave(clavePadre);
        if (!padre) throw rt::RuntimeError(35601, QStringLiteral("Element not found"));
        agregarNodo(padre, QStringLiteral("A") + codigo, texto);
    });
    propagando_ = false;
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    propagando_ = true;
    inicioComun();
    QString sql = Sql;
    const auto filas = leerFilas(sql, 2);
    recorrer(filas, QStringLiteral("ArmarTreeVAutomatico"), [this](const std::vector<rt::Variant>& fila) {
        const rt::Variant codigo = columna(fila, 0);
        if (codigo.isNull()) throw rt::RuntimeError(94, QStringLiteral("Invalid use of Null"));
        const QString clave = QStringLiteral("A") + codigo.toString();
        const QString texto = TextoValor(codigo) + QStringLiteral(" - ") + TextoValor(columna(fila, 1));
        // The parent is the longest key already in the tree that begins the
        // new one; the root's "A" begins every key.
        QStandardItem* padre = nullptr;
        for (qsizetype largo = clave.size() - 1; largo >= 1 && !padre; --largo) padre = NodoPorClave(clave.left(largo));
        agregarNodo(padre ? padre : Nodo(1), clave, texto);
    });
    propagando_ = false;
}

void Lib_FrmCons3Tree::Form_Unload() {
    try {
        borrarNodos();
    } catch (const rt::RuntimeError& e) {
        ui::MsgBox(e.Description, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Aviso al Operador"));
    }
}

// ---- searching ----------------------------------------------------------

void Lib_FrmCons3Tree::CmbSearch_Click(int Index) { CmbSearch_Change(Index); }

void Lib_FrmCons3Tree::CmbSearch_Change(int Index) {
    const QString buscado = CmbSearch.at(Index)->currentText();
    const int total = CantidadNodos();
    for (int i = 1; i <= total; ++i) {
        const QString texto = Nodo(i)->text();
        const int guion = int(texto.indexOf(QLatin1Char('-')));
        const QString codigo = guion < 0 ? QString() : texto.left(guion).trimmed();
        const QString descripcion = guion < 0 ? texto.trimmed() : texto.mid(guion + 1).trimmed();
        if (codigo.startsWith(buscado, Qt::CaseInsensitive) || descripcion.startsWith(buscado, Qt::CaseInsensitive)) {
            SeleccionarNodo(Nodo(i));
            return;
        }
    }
}

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int Index, int KeyCode, int /*Shift*/) {
    QComboBox* caja = CmbSearch.at(Index);
    if (KeyCode == 116) {
        if (ocupada_) return;
        db::PasarPorAlto([&] {
            caja->setProperty("Tag", QStringLiteral("Descripcion"));
            const QString condicion = IdentificadorSql(caja->property("Tag").toString()) + QStringLiteral(" like ") +
                                      db::LiteralSQL(QLatin1Char('%') + caja->currentText() + QLatin1Char('%'));
            Sql = AgregarCondicion(Sql, condicion);
        });
        db::PasarPorAlto([&] { caja->setEditText(QString()); });
        db::PasarPorAlto([&] { Form_Load(); });
        return;
    }
    if (KeyCode == 40 || KeyCode == 38 || KeyCode == 34 || KeyCode == 33) TreeV->setFocus();
}

bool Lib_FrmCons3Tree::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(obj, e);
    // Keys wait while a build runs: its banner is the way to stop it.
    if (ocupada_) return true;
    const auto* k = static_cast<QKeyEvent*>(e);
    const int codigo = CodigoTecla(*k);
    if (obj == CmbSearch.at(0)) {
        if (codigo == 13) {
            CmdAceptar_Click();
            return true;
        }
        if (codigo == 116 || codigo == 40 || codigo == 38 || codigo == 34 || codigo == 33) {
            CmbSearch_KeyDown(0, codigo, EstadoMayusculas(*k));
            return true;
        }
    }
    if (obj == TreeV && codigo == 13) {
        CmdAceptar_Click();
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

// ---- checking and choosing -------------------------------------------------

void Lib_FrmCons3Tree::TreeV_NodeCheck(QStandardItem* Node) {
    // Every descendant, at any depth, takes the node's state.
    propagando_ = true;
    const Qt::CheckState estado = Node->checkState();
    std::function<void(QStandardItem*)> bajar = [&](QStandardItem* n) {
        for (int r = 0; r < n->rowCount(); ++r) {
            QStandardItem* hijo = n->child(r);
            if (hijo->isCheckable()) hijo->setCheckState(estado);
            bajar(hijo);
        }
    };
    bajar(Node);
    propagando_ = false;
}

void Lib_FrmCons3Tree::TreeV_DblClick() { CmdAceptar_Click(); }

void Lib_FrmCons3Tree::CmdAceptar_Click() {
    if (ocupada_) return;
    const db::Paso paso = db::EjecutarPaso([&] { aceptar(); }, [](const rt::RuntimeError& e) {
        return MostrarErrorOperador(e, std::nullopt, QStringLiteral("CmdAceptar_Click"));
    });
    if (paso != db::Paso::Salir) ocultar();
}

void Lib_FrmCons3Tree::aceptar() {
    DB_Dll& base = gDB();
    const suite::Utilidades& u = suite::gUtilidades();
    const QString campo = CampoDevuelto.toUpper();
    // The row of code in table, looked up by the returned column.
    auto buscar = [&](const QString& tabla, const QString& codigo, rt::Variant& valor) {
        ado::Recordset rs;
        const bool hay = base.ExisteEnTabla(tabla, codigo, campo, &rs, 8, QString(), true);
        if (hay) valor = u.ValorSinNulo(rs.Fields().Item(CampoDevuelto).Value());
        if (rs.State() == ado::adStateOpen) rs.Close();
        return hay;
    };
    if (!Valores) Valores = NuevaColeccion();
    if (CheckBoxes) {
        const int total = CantidadNodos();
        // The root stands for no code of its own.
        for (int i = 2; i <= total; ++i) {
            if (Nodo(i)->checkState() != Qt::Checked) continue;
            const QString codigo = ClaveNodo(i).mid(1);
            if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO")) {
                Valores->append(codigo.trimmed());
            } else if (campo == QLatin1String("IDPOSICION")) {
                rt::Variant v;
                if (buscar(QStringLiteral("MA_POSICIONES"), codigo, v)) Valores->append(v);
            }
        }
        return;
    }
    QStandardItem* n = NodoSeleccionado();
    if (!n) return;  // nothing chosen
    const QString codigo = n->data(kClave).toString().mid(1);
    rt::Variant v;
    if (campo == QLatin1String("IDFAMILIA")) {
        ValorDevuelto = buscar(QStringLiteral("@admin_V_TA_FAMILIAS"), codigo, v) ? v : rt::Variant(QString());
    } else if (campo == QLatin1String("IDPOSICION")) {
        ValorDevuelto = buscar(QStringLiteral("MA_POSICIONES"), codigo, v) ? v : rt::Variant(QString());
    } else if (campo == QLatin1String("CODIGO")) {
        if (buscar(QStringLiteral("TA_CCOSTO"), codigo, v) || buscar(QStringLiteral("MA_CUENTAS"), codigo, v)) ValorDevuelto = v;
        else ValorDevuelto = QString();
    }
}

void Lib_FrmCons3Tree::CmdCancelar_Click() {
    if (ocupada_) return;
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    ocultar();
}

void Lib_FrmCons3Tree::reject() { CmdCancelar_Click(); }

void Lib_FrmCons3Tree::CmdNueva_Click() {
    if (ocupada_) return;
    db::PasarPorAlto([&] { construir(Sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive)); });
}

void Lib_FrmCons3Tree::ocultar() { done(QDialog::Accepted); }

}  // namespace lookup
