// Connection strings: reading their keywords, choosing the engine, the string
// an opened connection reports, and masking the password in messages.
#pragma once

#include "platform/ado/ado.h"

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace ado {

// Keyword/value pairs of a connection string. Keys are trimmed and compared
// without regard to case ("Database =" and "database" are the same key);
// values are trimmed, and a value may be quoted with ' or " to hold a ';'
// (a quote that is never closed makes the string unreadable, see error()).
// A string that begins with "Driver=" is an ODBC string: there a value is
// quoted with braces instead, a doubled '}' standing for one.
class ConnectionParams {
public:
    static ConnectionParams parse(const QString& text);

    // Value of the first of the keys present; empty when none is.
    QString value(std::initializer_list<const char*> keys) const;
    bool has(std::initializer_list<const char*> keys) const;
    void set(const char* key, const QString& value);  // replaces every synonym of key
    const std::vector<std::pair<QString, QString>>& items() const { return items_; }
    bool odbcForm() const { return odbcForm_; }
    // Why the string cannot be read (a quote never closed); empty when it can.
    // Such a string holds no keywords.
    const QString& error() const { return error_; }

private:
    std::vector<std::pair<QString, QString>> items_;
    bool odbcForm_ = false;
    QString error_;
};

// Synonyms, as the providers accept them.
#define ADO_KEYS_SERVER {"Server", "Data Source", "Address", "Addr", "Network Address"}
#define ADO_KEYS_DATABASE {"Database", "Initial Catalog"}
#define ADO_KEYS_USER {"UId", "User Id", "User", "User Name"}
#define ADO_KEYS_PASSWORD {"Pwd", "Password"}

// Engine for a connection string: Oracle and Jet providers by name, a server
// "sqlite:<folder>" for the embedded engine, SQL Server otherwise (an ODBC
// string that names its driver runs on the SQL Server engine too).
Platform choosePlatform(const ConnectionParams& p);

// The string with its password keywords removed, as a provider reports an
// opened connection's string (unless "Persist Security Info" is true).
QString reportedConnectionString(const QString& text);

// Message text with the password masked as "****": the value of every
// password keyword ("Pwd=", "Password="), and the password itself wherever it
// stands as a whole value (between blanks, quotes, punctuation or line ends),
// never inside another word.
QString scrubSecret(QString text, const QString& secret);

}  // namespace ado
