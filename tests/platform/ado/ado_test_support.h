// A throw-away "sqlite:" server folder for the data-access tests.
#pragma once

#include "platform/ado/ado.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace adotest {

class Server {
public:
    Server();
    QString folder() const { return dir_.path(); }
    // Creates an empty database file <folder>/<name>.db.
    void createDatabase(const QString& name) const;
    QString connectionString(const QString& database) const;
    // Runs sql on <folder>/<name>.db with SQLite itself, as a database made
    // by another program (creating the file when missing).
    void execDirect(const QString& name, const char* sql) const;
    // Opens conn on database, creating it first when asked.
    void open(ado::Connection& conn, const QString& database, bool create = true) const;

private:
    QTemporaryDir dir_;
};

// Runs a batch, failing the test with the provider's description on error.
void exec(ado::Connection& conn, const QString& sql);
// First field of the first row of a query.
ado::Variant scalar(ado::Connection& conn, const QString& sql);

// The error f raises; fails the test when it raises none.
template <class F>
ado::AdoError raised(F&& f) {
    try {
        f();
    } catch (const ado::AdoError& e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return ado::AdoError();
}

}  // namespace adotest
