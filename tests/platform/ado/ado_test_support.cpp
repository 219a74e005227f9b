#include "ado_test_support.h"

#include <sqlite3.h>

namespace adotest {

Server::Server() { EXPECT_TRUE(dir_.isValid()); }

void Server::createDatabase(const QString& name) const { execDirect(name, ""); }

void Server::execDirect(const QString& name, const char* sql) const {
    sqlite3* db = nullptr;
    QByteArray path = (folder() + QLatin1Char('/') + name + QStringLiteral(".db")).toUtf8();
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

QString Server::connectionString(const QString& database) const {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:%1;Database =%2;UId=sa;Pwd=secret;").arg(folder(), database);
}

void Server::open(ado::Connection& conn, const QString& database, bool create) const {
    if (create) createDatabase(database);
    conn.Open(connectionString(database));
}

void exec(ado::Connection& conn, const QString& sql) {
    try {
        conn.Execute(sql);
    } catch (const ado::AdoError& e) {
        ADD_FAILURE() << "statement failed: " << e.Description.toStdString() << "\n" << sql.toStdString();
    }
}

ado::Variant scalar(ado::Connection& conn, const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, conn);
    if (rs.EOF()) return ado::Variant();
    return rs.Fields().Item(0).Value();
}

}  // namespace adotest
