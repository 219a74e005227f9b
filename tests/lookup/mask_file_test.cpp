// The lookup mask file: the default masks byte for byte, and the lookup of a
// mask by view name.
#include "lookup/mask_file.h"
#include "platform/runtime/err.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MaskFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ruta = QDir(dir.path()).filePath(QStringLiteral("consultas.vqx"));
    QByteArray leer() const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribir(const QByteArray& b) const {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    static QByteArray registro(const char* tipo, const char* vista, const char* campos) {
        return QByteArray(tipo).leftJustified(100, ' ') + QByteArray(vista).leftJustified(100, ' ') +
               QByteArray(campos).leftJustified(500, ' ') + QByteArray(500, ' ') + "\r\n";
    }
};

TEST_F(MaskFileTest, DefaultsAreElevenRecordsByteForByte) {
    lookup::EscribirMascarasDefault(ruta);
    QByteArray esperado;
    esperado += registro("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|");
    esperado += registro("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|");
    esperado += registro("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|");
    esperado += registro("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|");
    esperado += registro("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|");
    esperado += registro("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|");
    esperado += registro("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|");
    esperado += registro("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|");
    esperado += registro("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|");
    esperado += registro("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|");
    esperado += registro("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|");
    const QByteArray escrito = leer();
    ASSERT_EQ(escrito.size(), 11 * 1202);
    EXPECT_EQ(escrito, esperado);
}

TEST_F(MaskFileTest, AppendsAfterCompleteRecordsAndOverwritesAnIncompleteOne) {
    escribir(registro("X", "V_MA_ARTICULOS", "|OTRO|") + QByteArray("partial"));
    lookup::EscribirMascarasDefault(ruta);
    EXPECT_EQ(leer().size(), 12 * 1202);
    // The older record keeps priority: the first match wins.
    const auto m = lookup::BuscarMascara(ruta, QStringLiteral("  v_ma_articulos "));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Campos, QStringLiteral("OTRO"));
}

TEST_F(MaskFileTest, LookupCleansViewColumnsAndCondition) {
    QByteArray r = registro("T", "", "||A|B||");
    r.replace(100, 100, QByteArray("VISTA1").leftJustified(100, '\0'));
    r.replace(700, 500, QByteArray("ACTIVO = 1").leftJustified(500, '\xFF'));
    escribir(r + registro("T", "VISTA2", "   "));
    const auto m = lookup::BuscarMascara(ruta, QStringLiteral("vista1"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Vista, QStringLiteral("VISTA1"));
    EXPECT_EQ(m->Campos, QStringLiteral(",A,B,"));
    EXPECT_EQ(m->Condicion, QStringLiteral("ACTIVO = 1"));
    EXPECT_EQ(lookup::BuscarMascara(ruta, QStringLiteral("VISTA2"))->Campos, QStringLiteral("*"));
    EXPECT_FALSE(lookup::BuscarMascara(ruta, QStringLiteral("VISTA3")).has_value());
    EXPECT_FALSE(lookup::BuscarMascara(ruta + QStringLiteral(".none"), QStringLiteral("VISTA1")).has_value());
}

TEST_F(MaskFileTest, UnwritableFolderRaises) {
    EXPECT_THROW(lookup::EscribirMascarasDefault(dir.path() + QStringLiteral("/no/such/consultas.vqx")), rt::RuntimeError);
}

}  // namespace
