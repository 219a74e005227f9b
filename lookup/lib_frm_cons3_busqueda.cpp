// The list window's search boxes: the local search while typing, the server
// search on F5, and the keys that pass the focus to the list.
#include "db/failing_step.h"
#include "lookup/lib_frm_cons3.h"
#include "lookup/sentencia_consulta.h"
#include "platform/runtime/locale.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QTreeView>

namespace lookup {
namespace {

void fondo(QComboBox* c, const QColor& color) {
    QPalette p = c->palette();
    p.setColor(QPalette::Base, color);
    c->setPalette(p);
    if (c->lineEdit()) c->lineEdit()->setPalette(p);
}

}  // namespace

void Lib_FrmCons3::CmbSearch_GotFocus(int Index) {
    indiceBusquedaActual_ = Index;
    fondo(CmbSearch.at(Index), QColor(0, 255, 255));
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index) { fondo(CmbSearch.at(Index), Qt::white); }

void Lib_FrmCons3::CmbSearch_Click(int Index) { CmbSearch_Change(Index); }

void Lib_FrmCons3::CmbSearch_Change(int Index) {
    db::PasarPorAlto([&] {
        const std::int32_t p = Busqueda(Index, CmbSearch.at(Index)->currentText().trimmed());
        if (p != 0) SeleccionarFila(p);
    });
}

std::int32_t Lib_FrmCons3::Busqueda(std::int32_t Clave, const QString& QueValor) const {
    const QString v = QueValor.trimmed();
    const int k = Clave < 1 ? 1 : Clave + 1;
    for (int i = 1; i <= modelo_.Cantidad(); ++i) {
        const QString& celda = k <= int(modelo_.FilaN(i).Celdas.size()) ? modelo_.FilaN(i).Celdas[size_t(k - 1)] : QString();
        if (QStringView(celda).trimmed().startsWith(v, Qt::CaseInsensitive)) return i;
    }
    return 0;
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int KeyCode, int /*Shift*/) {
    if (ocupada_) return;
    QComboBox* caja = CmbSearch.at(Index);
    if (KeyCode == 116) {
        // The condition goes into the query the window last loaded (the
        // unsorted one after a sort by date), before its ORDER BY or GROUP BY.
        db::PasarPorAlto([&] {
            QString mostrado;
            QString patron = PatronBusqueda(caja->currentText(), CfgUsaConsultaLIKE, &mostrado);
            if (mostrado != caja->currentText()) caja->setEditText(mostrado);
            // A number column shows its values in the regional form; the
            // database compares them written with the decimal point.
            const QChar decimal = rt::locale().decimalSeparator;
            if (decimal != QLatin1Char('.') && Index + 1 <= modelo_.CantidadColumnas() &&
                modelo_.ColumnaN(Index + 1).tipo == ModeloLista::Tipo::Numero)
                patron.replace(decimal, QLatin1Char('.'));
            Sql = AgregarCondicion(sqlActual_, CondicionBusqueda(sqlActual_, caja->property("Tag").toString(), patron));
        });
        db::PasarPorAlto([&] { caja->setEditText(QString()); });
        sqlActual_ = Sql;
        Form_Load();
        return;
    }
    if (KeyCode == 40 || KeyCode == 38 || KeyCode == 34 || KeyCode == 33) {
        ListView1_KeyDown(KeyCode, 0);
        ListView1->setFocus();
    }
}

}  // namespace lookup
