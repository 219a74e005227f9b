// OLE DB connection strings: reading their keywords, choosing the engine, and
// the ODBC strings the ODBC engines are opened with.
#pragma once

#include "platform/ado/ado.h"

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace ado {

// Keyword/value pairs of a connection string. Keys are trimmed and compared
// without regard to case ("Database =" and "database" are the same key);
// values are trimmed, and a value may be quoted with ' or " to hold a ';'.
class ConnectionParams {
public:
    static ConnectionParams parse(const QString& text);

    // Value of the first of the keys present; empty when none is.
    QString value(std::initializer_list<const char*> keys) const;
    bool has(std::initializer_list<const char*> keys) const;
    void set(const char* key, const QString& value);  // replaces every synonym of key
    const std::vector<std::pair<QString, QString>>& items() const { return items_; }

private:
    std::vector<std::pair<QString, QString>> items_;
};

// Synonyms, as the providers accept them.
#define ADO_KEYS_SERVER {"Server", "Data Source", "Address", "Addr", "Network Address"}
#define ADO_KEYS_DATABASE {"Database", "Initial Catalog"}
#define ADO_KEYS_USER {"UId", "User Id", "User", "User Name"}
#define ADO_KEYS_PASSWORD {"Pwd", "Password"}

// Engine for a connection string: Oracle and Jet providers by name, a server
// "sqlite:<folder>" for the embedded engine, SQL Server otherwise.
Platform choosePlatform(const ConnectionParams& p);

// ODBC string for FreeTDS from an OLE DB SQL Server string. Every value is
// brace-quoted with '}' doubled, so no value can add a keyword.
QString sqlServerOdbcString(const ConnectionParams& p, const QString& driver, int loginTimeoutSeconds);
// ODBC string for the Oracle data source named by Data Source.
QString oracleOdbcString(const ConnectionParams& p);
QString odbcQuote(const QString& value);

// The string with its password keywords removed, as a provider reports an
// opened connection's string (unless "Persist Security Info" is true).
QString reportedConnectionString(const QString& text);

// Description text with any occurrence of the password blanked out.
QString scrubSecret(QString text, const QString& secret);

}  // namespace ado
