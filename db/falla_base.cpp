#include "db/falla_base.h"

#include "db/db_dll.h"
#include "platform/ui/operator.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <optional>

namespace db {

namespace {

struct Estado {
    std::optional<ado::ErrorItem> falla;  // the fault that stopped the action
    QMetaObject::Connection finDeAccion;  // ends it when the event loop waits
};

Estado& estado() {
    static Estado e;
    return e;
}

// The database a connection works on: the one the database object was opened
// with when the connection is its own, else the connection's default one.
QString NombreBase(const ado::Connection& conn, const DB_Dll& base) {
    if (&conn == &base.gCnn) return base.gDBName.trimmed();
    try {
        return conn.DefaultDatabase().trimmed();
    } catch (const rt::RuntimeError&) {
        return QString();
    }
}

void AvisarFalla(const ado::ErrorItem& falla, const QString& base) {
    const QString nombre = base.isEmpty() ? QString() : base + QLatin1Char(' ');
    ui::MsgBox(QStringLiteral("No se puede trabajar con la base de datos ") + nombre + QStringLiteral("en este momento.\n\n") +
                   falla.Description.trimmed() +
                   QStringLiteral("\n\nLa operación se canceló: lo que había empezado a grabar se deshizo."),
               ui::vbCritical + ui::vbOKOnly, QStringLiteral("Falla de la base de datos"));
}

}  // namespace

bool DetenerPorFallaDeBase(const rt::RuntimeError& error, DB_Dll& base) {
    if (!ado::isDatabaseFault(error)) return false;
    Estado& e = estado();
    if (e.falla) return true;  // this action has been told already
    const auto& falla = dynamic_cast<const ado::AdoError&>(error);
    e.falla = falla.item();
    // The connection whose call failed: its transaction is rolled back. One
    // that is gone took its transaction with it, and another connection's
    // work is no business of this fault. A fault no connection raised is
    // base's own.
    ado::Connection* conn = ado::Connection::raisedBy(error);
    if (!conn && falla.connectionId == 0) conn = &base.gCnn;
    try {
        if (conn && conn->transactionDepth() > 0) conn->RollbackTrans();
    } catch (const rt::RuntimeError&) {
        // The engine ended the transaction itself: nothing is left to undo.
    }
    AvisarFalla(*e.falla, conn ? NombreBase(*conn, base) : QString());
    // Connected once the box is closed: the box's own event loop waits for
    // the operator too, and the action goes on after it.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(QThread::currentThread()))
        e.finDeAccion = QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, &TerminarAccion);
    return true;
}

bool AccionDetenida() { return estado().falla.has_value(); }

void ExigirAccionEnCurso(ado::Connection& conn) {
    const Estado& e = estado();
    if (!e.falla) return;
    conn.Errors().Clear();
    conn.Errors().Add(*e.falla);
    throw ado::AdoError(*e.falla);
}

void TerminarAccion() {
    Estado& e = estado();
    QObject::disconnect(e.finDeAccion);
    e.finDeAccion = {};
    e.falla.reset();
}

}  // namespace db
