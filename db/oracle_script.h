// The script runner for Oracle connections: a script in the SQL Server
// dialect (GO separators, BEGIN/COMMIT TRANSACTION, IF [NOT] EXISTS guards)
// is cut into statements at the statement starters that stand outside quoted
// text and parentheses, and each statement is translated and run.
#pragma once

#include <QString>
#include <functional>

namespace db::oracle {

// What the runner needs of a connection.
class DestinoScript {
public:
    virtual ~DestinoScript() = default;
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    // Runs one statement; returns the rows it affected.
    virtual long Execute(const QString& sql) = 0;
    // Runs a query; returns whether it gave at least one row.
    virtual bool HayFilas(const QString& sql) = 0;
};

// Runs the script. sentencia is normalised in place and consumed: empty after
// a full run, or holding the text not yet run after a failure (from the
// start of the script's own transaction, which is rolled back, when the
// failure happened inside one). rows grows by the rows each statement
// reports. translate turns one statement into Oracle's dialect; discard
// turns a statement without Oracle meaning into an empty text. A failure is
// raised again after the clean-up. A script without any starter runs nothing
// and keeps its text.
void EjecutarScript(QString& sentencia, long& rows, DestinoScript& destino,
                    const std::function<QString(const QString&)>& translate,
                    const std::function<QString(QString&)>& discard);

// The script's text after the fixed replacements (GO lines, line ends,
// transaction statement forms, SET NOCOUNT), outside quoted text.
QString NormalizarScript(const QString& script);

}  // namespace db::oracle
