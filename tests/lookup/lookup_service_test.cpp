// Creation of the lookup service from the configuration rows, and what
// start-up sets on it.
#include "db/db_dll.h"
#include "frame/startup_lookup.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class LookupServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        lookup::ReiniciarConsultas();
        gDB().gServidor = tmp.server();
        gDB().gDBName = tmp.database();
        gDB().OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(gDB().gOpenFlag);
    }
    void TearDown() override {
        lookup::ReiniciarConsultas();
        if (gDB().gCnn.State() == ado::adStateOpen) gDB().gCnn.Close();
        gDB().gOpenFlag = false;
    }
    support::TempDatabase tmp;
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped{op};
};

TEST_F(LookupServiceTest, CreationReadsTheConfiguration) {
    tmp.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES "
                            "('MOSTRARSTOCKENCONSULTAS', 'SI', 'DATOS'), ('STK_NIVEL1', '255', 'DATOS'), "
                            "('STK_NIVEL2', '', 'DATOS'), ('USACONSULTALIKE', 'si', 'DATOS')"));
    lookup::Lib_ClsCons3& c = lookup::gConsultas();
    EXPECT_EQ(c.MuestraStock, QStringLiteral("SI"));
    EXPECT_EQ(c.StkNivel1, rt::Variant(QStringLiteral("255")));
    EXPECT_EQ(c.StkNivel2, rt::Variant(0));                  // stored empty
    EXPECT_EQ(c.StkNivel3, rt::Variant(QStringLiteral(" ")));  // missing
    EXPECT_TRUE(c.UsarConsultaLike());
    ASSERT_TRUE(c.Valores);
    EXPECT_TRUE(c.Valores->isEmpty());
    EXPECT_FALSE(c.Cantidades);
    EXPECT_FALSE(c.gUsarMascarasConsultas);
}

TEST_F(LookupServiceTest, MissingKeysSwitchLikeSearchOff) {
    EXPECT_FALSE(lookup::gConsultas().UsarConsultaLike());
    EXPECT_EQ(lookup::gConsultas().MuestraStock, QStringLiteral(" "));
}

TEST_F(LookupServiceTest, StartUpProviderCreatesTheServiceAndWritesTheMasks) {
    EXPECT_FALSE(lookup::gConsultasCreado());
    frame::ServicioConsultasInicio& s = lookup::ProveedorInicio();
    EXPECT_TRUE(lookup::gConsultasCreado());
    const QString ruta = QDir(tmp.folder()).filePath(QStringLiteral("consultas.vqx"));
    s.setRutaMascaraConsultas(ruta);
    s.setUsarMascarasConsultas(true);
    s.GenerarMascarasConsultas();
    EXPECT_EQ(QFile(ruta).size(), 11 * 1202);
    EXPECT_TRUE(lookup::gConsultas().gUsarMascarasConsultas);
}

}  // namespace
