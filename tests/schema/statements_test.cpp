// The statements the program sends open on the demo database: every default
// lookup mask and every built-in column list of the generic lookup, and the
// lookups of the database class over the depots and the articles.
#include "db/db_dll.h"
#include "lookup/mask_file.h"
#include "lookup/sentencia_consulta.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::TempDatabase;

const TempDatabase& demo() {
    static const TempDatabase db(true);
    return db;
}

// Opens sql on the demo database; the number of columns and of rows it gives.
struct Abierta {
    bool ok = false;
    QString error;
    int columnas = 0;
    int filas = 0;
};

Abierta abrir(const QString& sql) {
    Abierta a;
    ado::Connection c;
    try {
        c.Open(demo().connectionString());
        ado::Recordset rs;
        rs.Open(sql, c);
        a.columnas = int(rs.Fields().Count());
        for (; !rs.EOF(); rs.MoveNext()) ++a.filas;
        a.ok = true;
    } catch (const ado::AdoError& e) {
        a.error = e.Description;
    }
    return a;
}

TEST(SentenciasDeConsulta, CadaMascaraPorDefectoAbreSuSentencia) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("consultas.vqx"));
    lookup::EscribirMascarasDefault(ruta);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    int mascaras = 0;
    for (qsizetype at = 0; at + lookup::kLargoRegistroMascara <= bytes.size(); at += lookup::kLargoRegistroMascara) {
        const QString vista = lookup::LeerRegistroMascara(bytes.mid(at, lookup::kLargoRegistroMascara)).Vista.trimmed();
        SCOPED_TRACE(vista.toStdString());
        const std::optional<lookup::MascaraEncontrada> m = lookup::BuscarMascara(ruta, vista);
        ASSERT_TRUE(m);
        QString campo;
        const std::optional<QString> sql = lookup::SentenciaMascara(*m, 1000, QString(), campo);
        ASSERT_TRUE(sql);
        const Abierta a = abrir(*sql);
        EXPECT_TRUE(a.ok) << a.error.toStdString() << "\n" << sql->toStdString();
        EXPECT_EQ(a.columnas, m->Campos.split(QLatin1Char(',')).size()) << sql->toStdString();
        EXPECT_GT(a.filas, 0) << "no demo rows: " << sql->toStdString();
        ++mascaras;
    }
    EXPECT_EQ(mascaras, 11);
}

class ListaFija : public ::testing::TestWithParam<const char*> {};

TEST_P(ListaFija, AbreSuSentencia) {
    const QString vista = QLatin1String(GetParam());
    QString campo;
    const QString columnas = lookup::ColumnasFijas(vista, campo);
    ASSERT_FALSE(columnas.isEmpty());
    const QString sql = lookup::SentenciaVista(vista, columnas, 1000, QString(), campo);
    const Abierta a = abrir(sql);
    EXPECT_TRUE(a.ok) << a.error.toStdString() << "\n" << sql.toStdString();
    EXPECT_EQ(a.columnas, columnas.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
    EXPECT_GT(a.filas, 0) << "no demo rows: " << sql.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Vistas, ListaFija, ::testing::Values("V_TA_Unidad", "V_TA_DEPOSITO", "V_TA_STATUS"));

// The database class's own lookups over the depots and the articles: no
// error box, the demo's answers.
TEST(SentenciasDeConsulta, BusquedasDeLaClaseSobreDepositosYArticulos) {
    ui::ScriptedOperator op;
    ui::ScopedOperator instalado(op);
    DB_Dll db;
    db.gServidor = demo().server();
    db.gDBName = demo().database();
    db.gUsuario = QStringLiteral("demo");
    db.gUserPassWord = QStringLiteral("demo");
    db.gLogErr = demo().folder() + QStringLiteral("/QSERR.LOG");
    db.OpenServerADODB(false, 3, QString(), false, true);
    ASSERT_TRUE(db.gOpenFlag);

    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("IdDeposito")).toDouble(), 3.0);
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("IdDeposito"), 8,
                                   QStringLiteral("Unidad = '   1'"))
                  .toDouble(),
              2.0);
    EXPECT_EQ(db.DatosTabla(QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("3"), QStringLiteral("Descripcion"),
                            QStringLiteral("IdDeposito"))
                  .toString(),
              QStringLiteral("Deposito playa norte"));
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("CTRA"), QStringLiteral("IDARTICULO"), nullptr, 8,
                                 QStringLiteral("IDARTICULO = 'CTRA' AND SUSPENDIDO = 0")));
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("MMOL"), QStringLiteral("IDARTICULO"), nullptr, 8,
                                  QStringLiteral("IDARTICULO = 'MMOL' AND SUSPENDIDO = 0")));
    EXPECT_TRUE(op.boxes.empty()) << op.boxes.front().prompt.toStdString();
    db.gCnn.Close();
}

}  // namespace
