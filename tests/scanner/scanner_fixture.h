// Shared set-up of the scanner tests: an offscreen application, a fresh
// database connected as the program's main database, a scripted operator and
// a scanner folder of the test's own.
#pragma once

#include "db/db_dll.h"
#include "frame/display.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/fixture.h"
#include "tests/support/main_connection.h"
#include "tests/support/qt_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>


class ScannerTest : public ::testing::Test {
protected:
    // The application exists before any window member of a derived fixture.
    ScannerTest() { qtApp(); }

    void SetUp() override {
        op_.defaultBoxAnswer = ui::vbOK;
        guard_ = std::make_unique<ui::ScopedOperator>(op_);
        db_ = std::make_unique<support::TempDatabase>(conDemo_);
        support::AbrirConexionPrincipal(*db_);
        gDisplay().setIntervalo(0);
        carpeta_ = db_->scannerFolder();
        QDir().mkpath(carpeta_);
    }
    void TearDown() override {
        support::CerrarConexionPrincipal();
        guard_.reset();
    }

    void exec(const QString& sql) { db_->exec(sql); }
    QString scalar(const QString& sql) { return db_->scalar(sql); }
    void configurarCarpeta(const QString& carpeta) {
        exec(QStringLiteral("delete from TA_CONFIGURACION where CLAVE = 'RUTAARCHIVOSSCANERS'"));
        exec(QStringLiteral("insert into TA_CONFIGURACION (CLAVE, VALOR, GRUPO) values ('RUTAARCHIVOSSCANERS', '%1', 'DATOS')")
                 .arg(QString(carpeta).replace(QLatin1Char('\''), QLatin1String("''"))));
    }
    void escribir(const QString& nombre, const QByteArray& contenido) {
        QFile f(QDir(carpeta_).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

    bool conDemo_ = false;  // the demo rows and scanner files, set before SetUp
    ui::ScriptedOperator op_;
    std::unique_ptr<ui::ScopedOperator> guard_;
    std::unique_ptr<support::TempDatabase> db_;
    QString carpeta_;
};
