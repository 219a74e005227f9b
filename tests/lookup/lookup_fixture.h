// Shared set-up of the lookup window tests: an offscreen application, a
// fresh demo database connected as the main database, the program folder in
// the test's own folder, a scripted operator, and a way to work a window
// while the lookup service shows it.
#pragma once

#include "db/db_dll.h"
#include "frame/display.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/lib_frm_cons3.h"
#include "lookup/lib_frm_cons3_tree.h"
#include "lookup/ventana_modal.h"
#include "platform/runtime/files.h"
#include "platform/ui/scripted_operator.h"
#include "tests/support/fixture.h"
#include "tests/support/main_connection.h"
#include "tests/support/qt_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>


// Sends a key press (and its release) to a widget.
inline void tecla(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& texto = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, texto);
    QApplication::sendEvent(w, &release);
}

// Shows a window offscreen as the active one, so focus moves as on a desktop.
inline void mostrar(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

class LookupTest : public ::testing::Test {
protected:
    LookupTest() { qtApp(); }

    void SetUp() override {
        guard_ = std::make_unique<ui::ScopedOperator>(op_);
        db_ = std::make_unique<support::TempDatabase>(true);
        support::AbrirConexionPrincipal(*db_);
        gDisplay().setIntervalo(0);
        rt::SetProgramFolder(db_->folder());
        lookup::ReiniciarConsultas();
    }
    void TearDown() override {
        lookup::InstalarMostrarModal({});
        lookup::ReiniciarConsultas();
        rt::SetProgramFolder(QString());
        support::CerrarConexionPrincipal();
        guard_.reset();
    }

    // While the service shows a list window, f works it (the window is shown
    // offscreen first); the service then reads the results.
    void alMostrarLista(std::function<void(lookup::Lib_FrmCons3&)> f) {
        lookup::InstalarMostrarModal([f](QDialog& d) {
            auto* w = qobject_cast<lookup::Lib_FrmCons3*>(&d);
            ASSERT_NE(w, nullptr);
            mostrar(*w);
            f(*w);
            w->hide();
        });
    }
    void alMostrarArbol(std::function<void(lookup::Lib_FrmCons3Tree&)> f) {
        lookup::InstalarMostrarModal([f](QDialog& d) {
            auto* w = qobject_cast<lookup::Lib_FrmCons3Tree*>(&d);
            ASSERT_NE(w, nullptr);
            mostrar(*w);
            f(*w);
            w->hide();
        });
    }

    // The first cell of every row, in the order shown.
    static QStringList columna(const lookup::Lib_FrmCons3& w, int k = 1) {
        QStringList r;
        for (int i = 1; i <= w.Lista().Cantidad(); ++i) r << w.Lista().Celda(i, k);
        return r;
    }
    static QStringList textos(const lookup::Coleccion& c) {
        QStringList r;
        if (c)
            for (const rt::Variant& v : *c) r << v.toString();
        return r;
    }

    void exec(const QString& sql) { db_->exec(sql); }
    QString scalar(const QString& sql) { return db_->scalar(sql); }
    QString carpeta() const { return db_->folder(); }

    ui::ScriptedOperator op_;
    std::unique_ptr<ui::ScopedOperator> guard_;
    std::unique_ptr<support::TempDatabase> db_;
};
