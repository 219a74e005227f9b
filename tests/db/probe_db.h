// A DB_Dll whose engine calls can be told to fail a number of times, and
// which records what reached the engine.
#pragma once

#include "db/db_dll.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/fixture.h"

#include <QStringList>

namespace dbtest {

// A provider error as the engine raises it: filled into the connection's
// Errors, then thrown.
[[noreturn]] inline void Falla(ado::Connection& c, long number, long native, const QString& state = QStringLiteral("08S01"),
                               const QString& description = QStringLiteral("General network error")) {
    ado::ErrorItem e{number, state, native, description, QStringLiteral("Microsoft OLE DB Provider for SQL Server")};
    c.Errors().Clear();
    c.Errors().Add(e);
    throw ado::AdoError(e);
}

class ProbeDB : public DB_Dll {
public:
    // Failures still to come, and the error each raises.
    int fallosApertura = 0;
    long numeroApertura = ado::E_FAIL_PROVIDER;
    long nativoApertura = 0;
    QString estadoApertura = QStringLiteral("08001");
    int fallosConsulta = 0;
    int fallosEjecucion = 0;
    long numeroFallo = ado::E_FAIL_PROVIDER;
    long nativoFallo = ado::nativeConnectionLost;
    bool abrirDeVerdad = true;

    QStringList aperturas;  // connection strings, one per attempt
    QStringList consultas;  // query sources, one per attempt
    QStringList ejecuciones;

protected:
    void abrirConexion(const QString& cs, const QString& user, const QString& pwd) override {
        aperturas << cs;
        if (fallosApertura > 0) {
            --fallosApertura;
            Falla(gCnn, numeroApertura, nativoApertura, estadoApertura, QStringLiteral("Login failed"));
        }
        if (abrirDeVerdad) DB_Dll::abrirConexion(cs, user, pwd);
    }
    void abrirConsulta(ado::Recordset& rs, const QString& src, ado::Connection& conn, long c, long l, long o) override {
        consultas << src;
        if (fallosConsulta > 0) {
            --fallosConsulta;
            Falla(conn, numeroFallo, nativoFallo);
        }
        DB_Dll::abrirConsulta(rs, src, conn, c, l, o);
    }
    // A prepared query is recorded as its text with the values written in.
    void abrirPreparada(ado::Recordset& rs, const ado::Command& s, const std::vector<rt::Variant>& v, ado::Connection& conn,
                        long c, long l) override {
        consultas << s.textWith(v);
        if (fallosConsulta > 0) {
            --fallosConsulta;
            Falla(conn, numeroFallo, nativoFallo);
        }
        DB_Dll::abrirPreparada(rs, s, v, conn, c, l);
    }
    ado::Recordset ejecutar(const QString& sql, long* n) override {
        ejecuciones << sql;
        if (fallosEjecucion > 0) {
            --fallosEjecucion;
            Falla(gCnn, numeroFallo, nativoFallo);
        }
        return DB_Dll::ejecutar(sql, n);
    }
};

// A ProbeDB opened on a fresh SQLite database, with a scripted operator.
struct Conectada {
    support::TempDatabase base;
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped{op};
    ProbeDB db;
    Conectada() {
        db.gServidor = base.server();
        db.gDBName = base.database();
        db.gUsuario = QStringLiteral("sa");
        db.gUserPassWord = QStringLiteral("secreto");
        db.gLogErr = base.folder() + QStringLiteral("/QSERR.LOG");
        db.OpenServerADODB(false, 3, QString(), false, true);
        db.aperturas.clear();
    }
};

}  // namespace dbtest
