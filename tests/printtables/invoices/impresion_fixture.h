// Fixture of the invoice print-table tests: a fresh database opened as the
// main connection, a scripted operator, the error log in a temporary folder
// and the workstation "Caja1" / "ana".
#pragma once

#include "frame/startup_suite.h"
#include "platform/runtime/ansi.h"
#include "printtables/invoices/genera_auxiliar_comprobantes.h"
#include "printtables/invoices/impresion_comprobantes.h"
#include "tests/frame/frame_fixture.h"

#include <QFile>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace imptest {

class ImpresionTest : public frametest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        frame::setEquipoPrueba(QStringLiteral("Caja1"), QStringLiteral("ana"));
    }
    void TearDown() override {
        frame::setEquipoPrueba(QString(), QString());
        FijarSolicitudCancelacion({});
        DatabaseTest::TearDown();
    }

    // A document header; returns its ID.
    QString Documento(const QString& tc, const QString& id, const QString& importe = QStringLiteral("100"),
                      const QString& moneda = QStringLiteral("'1'"), const QString& complemento = QStringLiteral("0"),
                      const QString& unegocio = QStringLiteral("NULL")) {
        tmp.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, Moneda, UNegocio) "
                                "VALUES ('%1', '%2', %3, %4, %5, %6)")
                     .arg(tc, id, complemento, importe, moneda, unegocio));
        return tmp.scalar(QStringLiteral("SELECT MAX(ID) FROM V_MV_CPTE"));
    }

    void Observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto) {
        QString t = texto;
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        tmp.exec(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo_Obs, Observacion) "
                                "VALUES ('%1', '%2', 0, '%3', '%4')")
                     .arg(tc, id, tipo, t));
    }

    // The delivery-note print the document output asks for; true when the
    // documents are ready to print.
    bool Imprimir(QString tc, const QString& id, bool acumular = false) {
        return GeneraAuxiliarComprobantes(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), QStringLiteral("0"), 3,
                                          QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                          acumular) == ResultadoComprobantes::Listo;
    }

    // Values of the work table, one text per row in ID order, joined by "|".
    QString Filas(const QString& columnas, const QString& condicion = QStringLiteral("1 = 1")) {
        return tmp.scalar(QStringLiteral("SELECT group_concat(v, '|') FROM (SELECT %1 AS v FROM AUX_MV_CPTE "
                                         "WHERE %2 ORDER BY ID)")
                              .arg(columnas, condicion));
    }

    QString Log() {
        QFile f(logs.filePath(QStringLiteral("QSERR.LOG")));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        return rt::DecodeAnsi(f.readAll());
    }
};

}  // namespace imptest
