/*
 * Runs a SQL Server script on an Oracle connection one statement at a time. The text is normalised
 * first, then cut at the positions Inicios finds, each piece reaching up to the next position.
 * Transaction words become calls on the connection, a guard runs its query before its statement,
 * and other pieces pass through translate and discard before Execute. The caller's text shrinks as
 * pieces finish, which is how a failure leaves the remainder behind.
 */
#include "db/oracle_script.h"

#include "db/sql_text.h"
#include "platform/runtime/err.h"

#include <vector>

namespace db::oracle {

using namespace sqltext;

namespace {

// The blank after INSERT and its like keeps a longer word such as UPDATED from matching; COMMIT
// and ROLLBACK go without it because they may be the last word of the script.
const char* const kInicios[] = {"INSERT ", "DELETE ", "UPDATE ", "CREATE ", "DROP ", "ALTER ",
                                "SET TRANSACTION", "COMMIT", "ROLLBACK", "IF NOT EXIST", "IF EXIST", "GRANT "};

// Positions where a statement starts: a starter at the beginning of a word,
// outside quoted text and outside parentheses.
std::vector<int> Inicios(const QString& s) {
    std::vector<int> out;
    const auto dentro = MascaraLiterales(s);
    int depth = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (dentro[size_t(i)]) continue;
        if (s[i] == QLatin1Char('(')) { ++depth; continue; }
        // A stray ")" must not take the depth below zero, or the next "(" would bring it back to 0
        // and its contents would be cut as statements.
        if (s[i] == QLatin1Char(')')) { if (depth > 0) --depth; continue; }
        // The preceding character is checked so that a name such as LAST_UPDATE does not start a
        // statement.
        if (depth > 0 || (i > 0 && EsCaracterNombre(s[i - 1]))) continue;
        for (const char* st : kInicios) {
            const QLatin1String starter(st);
            if (QStringView(s).mid(i, starter.size()).compare(starter, Qt::CaseInsensitive) == 0) {
                out.push_back(i);
                break;
            }
        }
    }
    return out;
}

// Compares the whole piece, not its beginning, so the piece has to be trimmed first.
bool Es(const QString& stmt, const char* word) { return stmt.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

}  // namespace

QString NormalizarScript(const QString& script) {
    // Order matters: "BEGIN TRANS" before "BEGIN TRANSACTION" would leave "SET TRANSACTIONACTION",
    // and the GO rules must see the line ends before those turn into blanks.
    static const std::pair<const char*, const char*> kReglas[] = {
        {"SET NOCOUNT ON", ""}, {"SET NOCOUNT OFF", ""}, {" GO ", " "}, {"\r\nGO ", " "}, {"\r\nGO\r\n", " "},
        {"\r\n", " "}, {"\r", " "}, {"BEGIN TRANSACTION", "SET TRANSACTION"}, {"BEGIN TRANS", "SET TRANSACTION"},
        {"COMMIT TRANSACTION", "COMMIT"}, {"COMMIT TRANS", "COMMIT"}, {"ROLLBACK TRANSACTION", "ROLLBACK"},
        {"ROLLBACK TRANS", "ROLLBACK"}};
    QString s = script;
    for (const auto& [find, with] : kReglas) s = ReemplazarFuera(s, QLatin1String(find), QLatin1String(with));
    return s;
}

void EjecutarScript(QString& sentencia, long& rows, DestinoScript& destino,
                    const std::function<QString(const QString&)>& translate,
                    const std::function<QString(QString&)>& discard) {
    sentencia = NormalizarScript(sentencia);
    // The positions refer to this copy; sentencia itself is cut shorter on every pass.
    const QString texto = sentencia;
    const std::vector<int> inicios = Inicios(texto);
    if (inicios.empty()) return;

    int inicioTransaccion = -1;  // where the script's own open transaction began
    for (size_t k = 0; k < inicios.size(); ++k) {
        const int start = inicios[k];
        int end = k + 1 < inicios.size() ? inicios[k + 1] : int(texto.size());
        QString stmt = texto.mid(start, end - start).trimmed();
        try {
            if (stmt.isEmpty()) {
            } else if (Es(stmt, "SET TRANSACTION")) {
                destino.BeginTrans();
                inicioTransaccion = start;
            } else if (Es(stmt, "COMMIT")) {
                destino.CommitTrans();
                inicioTransaccion = -1;
            } else if (Es(stmt, "ROLLBACK")) {
                destino.RollbackTrans();
                inicioTransaccion = -1;
            } else if (stmt.startsWith(QLatin1String("IF "), Qt::CaseInsensitive)) {
                // A guard: IF [NOT] EXISTS (query) statement. The guarded
                // statement is the rest of this piece or the next piece.
                const bool negado = stmt.startsWith(QLatin1String("IF NOT"), Qt::CaseInsensitive);
                const int open = stmt.indexOf(QLatin1Char('('));
                const int close = open < 0 ? -1 : ParentesisDeCierre(stmt, open);
                if (close < 0) throw rt::RuntimeError(rt::errInvalidCall, QStringLiteral("Condición incompleta: ") + stmt);
                const QString consulta = stmt.mid(open + 1, close - open - 1).trimmed();
                QString guardada = stmt.mid(close + 1).trimmed();
                // INSERT and the other starters cut the text right after the guard's ")", so the
                // guarded statement is usually the next piece. Advancing k consumes it here, so it
                // is not run again when the guard fails.
                if (guardada.isEmpty() && k + 1 < inicios.size()) {
                    ++k;
                    end = k + 1 < inicios.size() ? inicios[k + 1] : int(texto.size());
                    guardada = texto.mid(inicios[k], end - inicios[k]).trimmed();
                }
                const bool hay = destino.HayFilas(translate(consulta));
                // IF NOT EXISTS with no rows gives false != true and runs; IF EXISTS with no rows
                // gives false != false and skips.
                if (hay != negado && !guardada.isEmpty()) {
                    QString t = translate(guardada);
                    t = discard(t);
                    if (!t.trimmed().isEmpty()) rows += destino.Execute(t);
                }
            } else {
                QString t = translate(stmt);
                t = discard(t);
                if (!t.trimmed().isEmpty()) rows += destino.Execute(t);
            }
        } catch (...) {
            // The transaction's earlier statements are undone too, so the text kept for the caller
            // goes back to its beginning.
            if (inicioTransaccion >= 0) {
                // An error from the rollback is swallowed so that the original one is what gets
                // raised.
                try { destino.RollbackTrans(); } catch (...) {}
                sentencia = texto.mid(inicioTransaccion);
            } else {
                sentencia = texto.mid(start);
            }
            throw;
        }
        sentencia = texto.mid(end);
    }
}

}  // namespace db::oracle
