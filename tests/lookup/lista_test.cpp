// The list window: loading, searching, keys, sorting and choosing, worked
// through its controls while it is shown offscreen.
#include "lookup_fixture.h"
#include "platform/runtime/locale.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>

namespace {

using lookup::Lib_FrmCons3;

class ListaTest : public LookupTest {
protected:
    // A window on sql, loaded and shown.
    std::unique_ptr<Lib_FrmCons3> abrir(const QString& sql, bool ordenar = false) {
        auto w = std::make_unique<Lib_FrmCons3>();
        w->Sql = sql;
        w->OrdenarPorLwv = ordenar;
        w->Form_Load();
        mostrar(*w);
        return w;
    }
};

const QString kArticulos = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");

TEST_F(ListaTest, CargaColumnasFilasYNombreDeLaTabla) {
    auto w = abrir(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, Stock FROM VT_MA_ARTICULOS with(nolock) ORDER BY IDARTICULO"));
    EXPECT_EQ(w->TablaConsulta(), QStringLiteral("VT_MA_ARTICULOS"));
    EXPECT_TRUE(w->EsListaArticulos());
    ASSERT_EQ(w->Lista().CantidadColumnas(), 3);
    EXPECT_EQ(w->Lista().ColumnaN(2).Texto, QStringLiteral("DESCRIPCION"));
    EXPECT_EQ(w->CmbSearch[2]->property("Tag").toString(), QStringLiteral("Stock"));
    EXPECT_EQ(columna(*w), (QStringList{"CUARTO", "DELANT", "HIG", "LENG", "MOLL"}));
    EXPECT_EQ(w->Lista().Celda(1, 3), QStringLiteral("250"));
    // Widths: a varchar(20) as wide as 20 "X", money as 12.
    const QFontMetrics m(w->font());
    EXPECT_NEAR(w->Lista().ColumnaN(1).AnchoTwips, lookup::PixelesATwips(m.horizontalAdvance(QString(20, 'X')), w.get()), 1);
    EXPECT_NEAR(w->Lista().ColumnaN(3).AnchoTwips, lookup::PixelesATwips(m.horizontalAdvance(QString(12, 'X')), w.get()), 1);
    // Every load adds one blank; the first load's text is kept.
    const QString primera = w->Sql;
    w->Form_Load();
    EXPECT_EQ(w->Sql, primera + QLatin1Char(' '));
    EXPECT_EQ(w->SqlInicial(), primera);
    EXPECT_EQ(w->IndiceColumna(QStringLiteral(" descripcion ")), 2);
    EXPECT_EQ(w->IndiceColumna(QStringLiteral("nada")), 0);
}

TEST_F(ListaTest, ConsultaRechazadaDejaLaListaVaciaTrasElAvisoDeLaBase) {
    op_.defaultBoxAnswer = ui::vbOK;
    auto w = abrir(QStringLiteral("SELECT X FROM NO_EXISTE"));
    EXPECT_EQ(w->Lista().Cantidad(), 0);
    EXPECT_EQ(op_.boxes.size(), 1u);  // the database class's own box, nothing more
}

TEST_F(ListaTest, BusquedaLocalPorElComienzoDeLaCelda) {
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('ZZ', '  hígado de pollo')"));
    auto w = abrir(kArticulos);
    w->CmbSearch[1]->setEditText(QStringLiteral("HÍG"));
    EXPECT_EQ(w->Lista().Celda(w->FilaSeleccionada(), 1), QStringLiteral("ZZ"));  // blanks and letter case ignored
    w->CmbSearch[1]->setEditText(QStringLiteral("trasero"));                     // only the beginning counts
    EXPECT_EQ(w->Lista().Celda(w->FilaSeleccionada(), 1), QStringLiteral("ZZ"));
    w->CmbSearch[1]->setEditText(QString());
    EXPECT_EQ(w->FilaSeleccionada(), 1);

    // Letters typed in the list go to the current search box.
    w->CmbSearch[1]->setFocus();
    w->ListView1->setFocus();
    EXPECT_EQ(w->IndiceBusquedaActual(), 1);
    tecla(w->ListView1, Qt::Key_L);
    EXPECT_EQ(w->CmbSearch[1]->currentText(), QStringLiteral("L"));
    EXPECT_EQ(w->Lista().Celda(w->FilaSeleccionada(), 1), QStringLiteral("LENG"));
    tecla(w->ListView1, Qt::Key_Backspace);
    EXPECT_EQ(w->CmbSearch[1]->currentText(), QString());

    // Down in a search box hands the focus to the list, which keeps its row.
    w->SeleccionarFila(3);
    w->CmbSearch[0]->setFocus();
    tecla(w->CmbSearch[0], Qt::Key_Down);
    EXPECT_TRUE(w->ListView1->hasFocus());
    EXPECT_EQ(w->FilaSeleccionada(), 3);
}

TEST_F(ListaTest, F5AgregaCondicionesQueNuevaBusquedaQuita) {
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('OB', 'Bife d''chorizo')"));
    auto w = abrir(kArticulos);
    w->CmbSearch[1]->setEditText(QStringLiteral("cu*o"));
    tecla(w->CmbSearch[1], Qt::Key_F5);
    EXPECT_EQ(columna(*w), (QStringList{"CUARTO", "DELANT"}));
    EXPECT_TRUE(w->CmbSearch[1]->currentText().isEmpty());
    EXPECT_TRUE(w->Sql.contains(QStringLiteral("where [DESCRIPCION] like 'cu%o%' ORDER BY")));

    w->CmbSearch[0]->setEditText(QStringLiteral("D"));
    tecla(w->CmbSearch[0], Qt::Key_F5);
    EXPECT_EQ(columna(*w), (QStringList{"DELANT"}));

    w->CmdNueva_Click();
    EXPECT_EQ(w->Lista().Cantidad(), 6);

    // The contains style, and a text with an apostrophe.
    w->CfgUsaConsultaLIKE = true;
    w->CmbSearch[1]->setEditText(QStringLiteral("d'chor"));
    tecla(w->CmbSearch[1], Qt::Key_F5);
    EXPECT_EQ(columna(*w), (QStringList{"OB"}));
    EXPECT_TRUE(op_.boxes.empty());
}

// Numbers show as the session writes them; the F5 search on a number column
// still hands the database the decimal point.
TEST_F(ListaTest, NumerosConElSeparadorDeLaSesionYF5ConPuntoDecimal) {
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Stock) VALUES ('AB', 'abadejo', 55.25)"));
    const QString sql = QStringLiteral("SELECT IDARTICULO, Stock FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");
    {
        auto w = abrir(sql);
        EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("55,25"));
        w->CmbSearch[1]->setEditText(QStringLiteral("55,2"));  // the local search reads what the list shows
        EXPECT_EQ(w->FilaSeleccionada(), 1);
        w->CmbSearch[1]->setEditText(QStringLiteral("55,2"));
        tecla(w->CmbSearch[1], Qt::Key_F5);
        EXPECT_TRUE(w->Sql.contains(QStringLiteral("[Stock] like '55.2%'"))) << w->Sql.toStdString();
        EXPECT_EQ(columna(*w), (QStringList{"AB"}));
    }
    rt::Locale punto;
    punto.decimalSeparator = QLatin1Char('.');
    punto.thousandsSeparator = QLatin1Char(',');
    rt::ScopedLocale guard(punto);
    auto w = abrir(sql);
    EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("55.25"));
    EXPECT_EQ(w->Lista().Celda(2, 2), QStringLiteral("250"));
    EXPECT_TRUE(op_.boxes.empty());
}

TEST_F(ListaTest, OrdenPorTextoNumeroYFecha) {
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Stock, FechaAlta) VALUES ('AB', 'abadejo', 5, NULL)"));
    auto w = abrir(QStringLiteral("SELECT DESCRIPCION, Stock, FechaAlta FROM VT_MA_ARTICULOS"), true);
    EXPECT_EQ(columna(*w).first(), QStringLiteral("abadejo"));  // letter case ignored

    w->ListView1_ColumnClick(2);  // every click flips: descending
    EXPECT_EQ(columna(*w, 2), (QStringList{"250", "60", "35", "20", "5", "0"}));
    w->ListView1->header()->sectionClicked(1);  // a click on the header itself: ascending again
    EXPECT_EQ(columna(*w, 2), (QStringList{"0", "5", "20", "35", "60", "250"}));
    w->ListView1_ColumnClick(1);
    EXPECT_EQ(columna(*w).first(), QStringLiteral("Mollejas"));

    // A date column comes ordered from the database, and the query is put
    // back; a later F5 starts from it.
    const QString antes = w->Sql;
    w->ListView1_ColumnClick(3);
    EXPECT_EQ(columna(*w), (QStringList{"abadejo", "Mollejas", "Higado", "Cuarto trasero", "Cuarto delantero", "Lengua"}));
    EXPECT_EQ(w->Sql, antes);
    EXPECT_FALSE(w->OrdenarPorLwv);
    w->CmbSearch[0]->setEditText(QStringLiteral("cuarto"));
    tecla(w->CmbSearch[0], Qt::Key_F5);
    EXPECT_EQ(w->Lista().Cantidad(), 2);
    EXPECT_TRUE(op_.boxes.empty());
}

TEST_F(ListaTest, TeclasDeCantidad) {
    auto w = abrir(QStringLiteral("SELECT IDARTICULO, 0 AS [**Cantidad**] FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"));
    w->UsaCantidades = true;
    w->SeleccionarFila(1);
    w->ListView1->setFocus();
    for (int i = 0; i < 3; ++i) tecla(w->ListView1, Qt::Key_Insert);
    EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("3,0"));
    EXPECT_TRUE(w->Lista().Marcada(1));
    tecla(w->ListView1, Qt::Key_Delete);
    tecla(w->ListView1, Qt::Key_Delete);
    EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("1,0"));
    tecla(w->ListView1, Qt::Key_Delete);
    EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("0.00"));
    EXPECT_FALSE(w->Lista().Marcada(1));

    tecla(w->ListView1, Qt::Key_Insert, Qt::ControlModifier);
    tecla(w->ListView1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("0.00"));

    op_.inputAnswers = {QStringLiteral("7"), QString()};
    tecla(w->ListView1, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w->Lista().Celda(1, 2), QStringLiteral("7,00"));
    EXPECT_TRUE(w->Lista().Marcada(1));
    ASSERT_EQ(op_.inputs.size(), 1u);
    EXPECT_EQ(op_.inputs[0].prompt, QStringLiteral("Ingrese la Cantidad del Articulo..."));
    EXPECT_EQ(op_.inputs[0].deflt, QStringLiteral("0.00"));
    w->SeleccionarFila(2);
    tecla(w->ListView1, Qt::Key_Insert, Qt::ShiftModifier);  // cancelled: nothing changes
    EXPECT_EQ(w->Lista().Celda(2, 2), QStringLiteral("0"));
    EXPECT_FALSE(w->Lista().Marcada(2));

    // A quantity key on a list without a quantity column reaches the error dialog.
    auto sin = abrir(kArticulos);
    sin->UsaCantidades = true;
    sin->SeleccionarFila(1);
    op_.boxAnswers = {ui::vbIgnore};
    tecla(sin->ListView1, Qt::Key_Insert);
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_TRUE(op_.boxes[0].title.contains(QStringLiteral("ListView1_KeyDown")));
}

TEST_F(ListaTest, F12InformaElFaltanteDelArticuloElegido) {
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('OB', 'Bife d''chorizo')"));
    gDB().gUsuario = QStringLiteral("ana");
    op_.fixedNow = QDateTime(QDate(2025, 3, 12), QTime(10, 20, 30));
    auto w = abrir(kArticulos);
    tecla(w->ListView1, Qt::Key_F12);  // no row selected: nothing is asked
    EXPECT_TRUE(op_.boxes.empty());

    w->SeleccionarFila(w->Busqueda(0, QStringLiteral("OB")));
    op_.boxAnswers = {ui::vbYes};
    tecla(w->CmbSearch[0], Qt::Key_F12);
    ASSERT_EQ(op_.boxes.size(), 1u);
    EXPECT_EQ(op_.boxes[0].prompt, QStringLiteral("Desea informar el articulo OB Bife d'chorizo\r\ncomo un faltante de stock?"));
    EXPECT_EQ(op_.boxes[0].title, QStringLiteral("Atención!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FechaHora || '|' || IdArticulo || '|' || Descripcion || '|' || Usuario FROM V_MV_FALTANTES")),
              QStringLiteral("2025-03-12 10:20:30|OB                       |Bife d'chorizo|ana"));

    exec(QStringLiteral("DROP TABLE V_MV_FALTANTES"));
    op_.boxAnswers = {ui::vbYes, ui::vbOK};
    tecla(w->ListView1, Qt::Key_F12);
    ASSERT_EQ(op_.boxes.size(), 3u);
    EXPECT_TRUE(op_.boxes[2].prompt.startsWith(QStringLiteral("No se pudo informar el faltante de stock.")));

    auto otra = abrir(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES"));
    otra->SeleccionarFila(1);
    tecla(otra->ListView1, Qt::Key_F12);
    EXPECT_EQ(op_.boxes.size(), 3u);
}

TEST_F(ListaTest, CasillasPreMarcadasMarcarYEspacio) {
    auto w = std::make_unique<Lib_FrmCons3>();
    w->Sql = kArticulos;
    w->CheckBoxes = true;
    w->CampoDevuelto = QStringLiteral("IDARTICULO");
    w->ValoresDefault = QStringLiteral("cuarto| HIG |LEN|");  // whole items: LEN is not LENG
    w->Form_Load();
    mostrar(*w);
    auto marcadas = [&] {
        QStringList r;
        for (int i = 1; i <= w->Lista().Cantidad(); ++i)
            if (w->Lista().Marcada(i)) r << w->Lista().Celda(i, 1);
        return r;
    };
    EXPECT_EQ(marcadas(), (QStringList{"CUARTO", "HIG"}));
    EXPECT_TRUE(w->CmdTodos->isVisible());
    w->CmdTodos_Click();
    EXPECT_EQ(marcadas(), (QStringList{"DELANT", "LENG", "MOLL"}));
    w->ListView1->setCurrentIndex(w->Lista().index(0, 0));
    tecla(w->ListView1, Qt::Key_Space);
    EXPECT_EQ(marcadas(), (QStringList{"CUARTO", "DELANT", "LENG", "MOLL"}));
    EXPECT_TRUE(w->CmbSearch[0]->currentText().isEmpty());

    w->CampoDevuelto.clear();  // the first column's texts, in the order shown
    w->CmdAceptar_Click();
    EXPECT_EQ(textos(w->Valores), (QStringList{"CUARTO", "DELANT", "LENG", "MOLL"}));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ListaTest, ColoresDeStock) {
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock) VALUES ('NUL', 'x', NULL, 3)"));
    auto w = std::make_unique<Lib_FrmCons3>();
    w->Sql = QStringLiteral("SELECT IDARTICULO, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");
    w->MuestraStock = QStringLiteral("si");
    w->StkNivel1 = QStringLiteral("255");
    w->StkNivel2 = 65280;
    w->StkNivel3 = QStringLiteral("16711680");
    w->StkNivel4 = QStringLiteral(" ");
    w->Form_Load();
    struct Esperado {
        const char* id;
        bool destacada;
        QRgb color;
    } esperados[] = {
        {"CUARTO", true, qRgb(0, 255, 0)},  // 100 / 250: level 2
        {"DELANT", true, qRgb(0, 0, 255)},  // 100 / 60: level 3
        {"HIG", true, qRgb(255, 0, 0)},     // 0 / 35: level 1
        {"LENG", false, 0},                 // 20 / 20: level 4, a blank colour
        {"MOLL", false, 0},                 // 0 / 0: level 4
        {"NUL", false, 0},                  // no reorder point: no colour, no error
    };
    ASSERT_EQ(w->Lista().Cantidad(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& f = w->Lista().FilaN(i + 1);
        EXPECT_EQ(f.Celdas[0], QString::fromLatin1(esperados[i].id));
        EXPECT_EQ(f.Destacada, esperados[i].destacada) << esperados[i].id;
        if (esperados[i].destacada) {
            EXPECT_EQ(f.Color, esperados[i].color) << esperados[i].id;
        }
    }
    EXPECT_TRUE(op_.boxes.empty());
}

TEST_F(ListaTest, AnchoDeVentanaYBarraSegunLasColumnas) {
    auto w = abrir(QString());
    w->Lista().AgregarColumna(QStringLiteral("A"), 6000);
    w->Lista().AgregarColumna(QStringLiteral("B"), 4000);
    w->CalcularAncho();
    EXPECT_EQ(w->HScroll1->maximum(), 6504);
    EXPECT_NEAR(lookup::PixelesATwips(w->frameGeometry().width(), w.get()), 10640, 15);
    EXPECT_NEAR(lookup::PixelesATwips(w->ListView1->width(), w.get()), 10640 - 140, 15);
    w->Lista().AgregarColumna(QStringLiteral("C"), 30000);
    w->CalcularAncho();
    EXPECT_EQ(w->HScroll1->maximum(), 32700);

    // With "&Nueva Busqueda" hidden and little room, both buttons take half
    // the design width, at every resize alike.
    w->CmdNueva->hide();
    w->FijarAnchoTwips(3000);
    const int mitad = lookup::TwipsAPixeles(1695 / 2, w.get());
    EXPECT_EQ(w->CmdAceptar->width(), mitad);
    w->FijarAnchoTwips(3100);
    EXPECT_EQ(w->CmdAceptar->width(), mitad);
    EXPECT_EQ(w->CmdCancelar->width(), mitad);
    w->FijarAnchoTwips(6000);
    EXPECT_EQ(w->CmdAceptar->width(), lookup::TwipsAPixeles(1695, w.get()));
}

TEST_F(ListaTest, CargaLargaConAvisoQueSePuedeCancelar) {
    QStringList valores;
    for (int i = 0; i < Lib_FrmCons3::kFilasConAviso + 1000; ++i) valores << QStringLiteral("('X%1', 'd')").arg(i);
    exec(QStringLiteral("INSERT INTO VT_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ") + valores.join(QLatin1Char(',')));
    auto w = abrir(QString());
    bool ocupada = false;
    op_.onDoEvents = [&] {
        if (Lbf_CtrlDisplay* banner = gDisplay().ventana(); banner && !banner->abortado()) {
            ocupada = w->EstaOcupada();
            w->CmdCancelar_Click();  // refused while the load runs
            banner->CmdDisplayCancelar_Click();
        }
    };
    w->Sql = kArticulos;
    w->Form_Load();
    op_.onDoEvents = nullptr;
    EXPECT_TRUE(ocupada);
    EXPECT_TRUE(w->isVisible());
    EXPECT_GT(w->Lista().Cantidad(), 0);
    EXPECT_LT(w->Lista().Cantidad(), Lib_FrmCons3::kFilasConAviso);  // the rows read before the cancel stay
    EXPECT_EQ(gDisplay().ventana(), nullptr);
    EXPECT_FALSE(w->EstaOcupada());
}

TEST_F(ListaTest, UsarUDBCUsaLaBasePrincipalMientrasLaDeConsultasEstaCerrada) {
    auto w = std::make_unique<Lib_FrmCons3>();
    w->UsarUDBC = true;
    w->Sql = kArticulos;
    w->Form_Load();
    EXPECT_EQ(w->Lista().Cantidad(), 5);
    w->Form_Unload();
    EXPECT_FALSE(w->UsarUDBC);
    EXPECT_EQ(w->Lista().Cantidad(), 0);
}

}  // namespace
