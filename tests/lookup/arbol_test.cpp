// The tree window: building by families and by code prefixes, searching,
// check propagation and choosing.
#include "lookup_fixture.h"

#include <QPushButton>
#include <QStandardItem>

namespace {

using lookup::Lib_FrmCons3Tree;

class ArbolTest : public LookupTest {
protected:
    std::unique_ptr<Lib_FrmCons3Tree> abrir(const QString& sql, bool casillas = false,
                                            const QString& campo = QString()) {
        auto w = std::make_unique<Lib_FrmCons3Tree>();
        w->Sql = sql;
        w->CheckBoxes = casillas;
        w->CampoDevuelto = campo;
        w->Form_Load();
        mostrar(*w);
        return w;
    }
    // "clave<padre" for every node after the root, in node order.
    static QStringList estructura(const Lib_FrmCons3Tree& w) {
        QStringList r;
        for (int i = 2; i <= w.CantidadNodos(); ++i) {
            QStandardItem* padre = w.Nodo(i)->parent();
            r << w.ClaveNodo(i) + QLatin1Char('<') + (padre ? padre->data(Qt::UserRole + 1).toString() : QStringLiteral("?"));
        }
        return r;
    }
    void codigos(const QStringList& lista) {
        exec(QStringLiteral("CREATE TABLE CODIGOS (Codigo varchar(20) COLLATE SSCI, Descripcion varchar(50) COLLATE SSCI, orden int)"));
        for (int i = 0; i < lista.size(); ++i)
            exec(QStringLiteral("INSERT INTO CODIGOS VALUES (%1, 'd%2', %2)")
                     .arg(lista[i] == QLatin1String("NULL") ? lista[i] : QLatin1Char('\'') + lista[i] + QLatin1Char('\''))
                     .arg(i));
    }
};

const QString kCodigos = QStringLiteral("SELECT Codigo, Descripcion FROM CODIGOS ORDER BY orden");

TEST_F(ArbolTest, ArbolAutomaticoPorPrefijos) {
    codigos({"1", "10", "100", "2", "01  ", "0101"});
    auto w = abrir(kCodigos);
    EXPECT_EQ(w->Nodo(1)->text(), QStringLiteral("Consulta..."));
    EXPECT_EQ(estructura(*w), (QStringList{"A1<A", "A10<A1", "A100<A10", "A2<A", "A01  <A", "A0101<A"}));
    EXPECT_EQ(w->Nodo(3)->text(), QStringLiteral("10 - d1"));
}

TEST_F(ArbolTest, ElTextoDelNodoMuestraLosNumerosComoLaSesion) {
    codigos({"1"});
    auto w = abrir(QStringLiteral("SELECT Codigo, 55.25 AS Peso FROM CODIGOS"));
    EXPECT_EQ(w->Nodo(2)->text(), QStringLiteral("1 - 55,25"));
    EXPECT_EQ(w->ClaveNodo(2), QStringLiteral("A1"));
}

TEST_F(ArbolTest, UnNodoNuncaSeMueveYUnaClaveRepetidaSeOmite) {
    codigos({"10", "1", "1", "NULL", "3"});
    op_.boxAnswers = {ui::vbIgnore, ui::vbIgnore};
    auto w = abrir(kCodigos);
    EXPECT_EQ(estructura(*w), (QStringList{"A10<A", "A1<A", "A3<A"}));
    ASSERT_EQ(op_.boxes.size(), 2u);
    EXPECT_TRUE(op_.boxes[0].title.contains(QStringLiteral("ArmarTreeVAutomatico")));
}

TEST_F(ArbolTest, ArbolDeFamiliasPorElPadreQueCalculaLaBase) {
    exec(QStringLiteral("INSERT INTO V_TA_FAMILIAS (Codigo, Descripcion, IdFamilia) VALUES ('0301', 'Huerfana', '0301')"));
    auto w = abrir(QStringLiteral("select * from v_ta_familias"));
    EXPECT_EQ(w->Sql, Lib_FrmCons3Tree::SentenciaFamilias());
    EXPECT_EQ(estructura(*w), (QStringList{"A01<A", "A0101<A01", "A0102<A01", "A02<A", "A0201<A02", "A0301<A02"}));
    EXPECT_EQ(w->NodoPorClave(QStringLiteral("A0201"))->text(), QStringLiteral("0201 - Menudencias rojas"));
}

TEST_F(ArbolTest, BusquedaPorCodigoODescripcionYF5) {
    exec(QStringLiteral("CREATE TABLE CODIGOS (Codigo varchar(20), Descripcion varchar(50));"
                        "INSERT INTO CODIGOS VALUES ('1', 'Vacunos'), ('10', 'Bife d''chorizo'), ('11', 'Bife ancho'), "
                        "('2', 'Cerdo')"));
    auto w = abrir(QStringLiteral("SELECT Codigo, Descripcion FROM CODIGOS ORDER BY Codigo"));
    QComboBox* caja = w->CmbSearch[0];
    caja->setEditText(QStringLiteral("co"));
    EXPECT_EQ(w->NodoSeleccionado(), w->Nodo(1));  // "Consulta..."
    caja->setEditText(QStringLiteral("bife a"));
    EXPECT_EQ(w->NodoSeleccionado()->text(), QStringLiteral("11 - Bife ancho"));
    caja->setEditText(QStringLiteral("2"));
    EXPECT_EQ(w->NodoSeleccionado()->text(), QStringLiteral("2 - Cerdo"));

    caja->setEditText(QStringLiteral("d'ch"));
    tecla(caja, Qt::Key_F5);
    EXPECT_EQ(estructura(*w), (QStringList{"A10<A"}));
    EXPECT_TRUE(caja->currentText().isEmpty());
    EXPECT_TRUE(op_.boxes.empty());
    w->CmdNueva_Click();  // rebuilt from the narrowed query
    EXPECT_EQ(w->CantidadNodos(), 2);
    tecla(caja, Qt::Key_Down);
    EXPECT_TRUE(w->TreeV->hasFocus());
}

TEST_F(ArbolTest, LasMarcasBajanATodaProfundidadYLaRaizNoAgregaValor) {
    QStringList niveles;
    QString codigo;
    for (int i = 0; i < 9; ++i) niveles << (codigo += QLatin1Char('1'));
    codigos(niveles);
    auto w = abrir(kCodigos, true, QStringLiteral("IDFAMILIA"));
    w->Nodo(1)->setCheckState(Qt::Checked);
    for (int i = 1; i <= w->CantidadNodos(); ++i) EXPECT_EQ(w->Nodo(i)->checkState(), Qt::Checked) << i;
    w->Nodo(3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(w->Nodo(2)->checkState(), Qt::Checked);
    EXPECT_EQ(w->Nodo(10)->checkState(), Qt::Unchecked);
    w->Nodo(3)->setCheckState(Qt::Checked);
    w->CmdAceptar_Click();
    EXPECT_EQ(textos(w->Valores), niveles);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ArbolTest, EleccionSegunLaColumnaDevuelta) {
    exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('10', 'Caja'), ('30', 'Bancos')"));
    lookup::Lib_ClsCons3& c = lookup::gConsultas();

    // A code that is a cost centre and an account: the cost centre.
    c.CampoDevuelto = QStringLiteral("codigo");
    alMostrarArbol([](Lib_FrmCons3Tree& w) {
        w.SeleccionarNodo(w.NodoPorClave(QStringLiteral("A10")));
        tecla(w.TreeV, Qt::Key_Return);
    });
    QString sql = QStringLiteral("SELECT CODIGO, Descripcion FROM TA_CCOSTO");
    c.ConsultaSearch(sql, lookup::Coleccion(), QString(), QString(), QString(), QString(), true);
    EXPECT_EQ(c.ValorDevuelto.toString(), QStringLiteral("10"));

    // Check-box mode by position: codes missing from the table are left out.
    exec(QStringLiteral("CREATE TABLE POS (c varchar(10), d varchar(10)); INSERT INTO POS VALUES ('1', 'a'), ('11', 'b'), ('9', 'x')"));
    c.Checks = true;
    c.CampoDevuelto = QStringLiteral("IDPOSICION");
    alMostrarArbol([](Lib_FrmCons3Tree& w) {
        w.Nodo(1)->setCheckState(Qt::Checked);
        w.CmdAceptar->click();
    });
    c.ConsultaSearch(QStringLiteral("SELECT c, d FROM POS ORDER BY c"), lookup::Coleccion(), QString(), QString(), QString(),
                     QString(), true);
    EXPECT_EQ(textos(c.Valores), (QStringList{"1", "11"}));
    EXPECT_FALSE(c.Checks);

    // Nothing selected: nothing chosen, and no dialog.
    c.ValorDevuelto = QStringLiteral("antes");
    c.CampoDevuelto = QStringLiteral("IDFAMILIA");
    alMostrarArbol([](Lib_FrmCons3Tree& w) { w.CmdAceptar_Click(); });
    c.ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), lookup::Coleccion(), QString(), QString(), QString(), QString(), true);
    EXPECT_TRUE(c.ValorDevuelto.isEmpty());
    EXPECT_TRUE(op_.boxes.empty());

    // A family looked up by its code; Cancel leaves no values at all.
    c.CampoDevuelto = QStringLiteral("IDFAMILIA");
    alMostrarArbol([](Lib_FrmCons3Tree& w) {
        w.SeleccionarNodo(w.NodoPorClave(QStringLiteral("A0102")));
        w.TreeV_DblClick();
    });
    c.ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), lookup::Coleccion(), QString(), QString(), QString(), QString(), true);
    EXPECT_EQ(c.ValorDevuelto.toString(), QStringLiteral("0102"));
    alMostrarArbol([](Lib_FrmCons3Tree& w) { w.CmdCancelar_Click(); });
    c.ConsultaSearch(QStringLiteral("V_TA_FAMILIAS"), lookup::Coleccion(), QString(), QString(), QString(), QString(), true);
    EXPECT_EQ(c.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(c.Valores);
}

}  // namespace
