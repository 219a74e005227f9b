// Fixtures of the frame tests: the main and statistics databases opened on a
// fresh SQLite installation, a scripted operator, and the error log kept in
// the test's own temporary folder.
#pragma once

#include "db/db_dll.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/fixture.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace frametest {

// Sets an environment variable for the lifetime of the guard.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        if (had_) old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

inline void Abrir(DB_Dll& base, const QString& servidor, const QString& nombre) {
    if (base.gCnn.State() == ado::adStateOpen) base.gCnn.Close();
    base.gServidor = servidor;
    base.gDBName = nombre;
    base.gConnString.clear();
    base.OpenServerADODB(false, 3, QString(), true, false);
}

inline void Cerrar(DB_Dll& base) {
    if (base.gCnn.State() == ado::adStateOpen) base.gCnn.Close();
    base.gCnn.Errors().Clear();
    base.gOpenFlag = false;
}

// Both databases open, answers scripted, logs in a temporary folder.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Abrir(gDB(), tmp.server(), tmp.database());
        ASSERT_TRUE(gDB().gOpenFlag);
        Abrir(gDBEstadisticas(), tmp.server(), tmp.statsDatabase());
        ASSERT_TRUE(gDBEstadisticas().gOpenFlag);
    }
    void TearDown() override {
        Cerrar(gDB());
        Cerrar(gDBEstadisticas());
    }

    QTemporaryDir logs;
    ScopedEnv temp{"TEMP", logs.path().toUtf8()};
    ScopedEnv tmpVar{"TMP", logs.path().toUtf8()};
    support::TempDatabase tmp;
    ui::ScriptedOperator op;
    ui::ScopedOperator scoped{op};
};

}  // namespace frametest
