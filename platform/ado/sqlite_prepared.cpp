// The embedded engine's prepared commands and runs of reads.
//
// A prepared command is translated once for each combination of kinds of
// its values (text, whole number, negative whole number): its text with the
// first values written in goes through the same translation a text gets,
// and when each value came out as a parameter of its own, later runs put
// their values into those parameters instead of writing and translating the
// text again. Otherwise (a value the translation keeps in the text) every
// run goes the text's way.
//
// A run of reads keeps one read transaction open over its queries. It is
// held only when every database of the handle is in WAL mode, where a reader
// never keeps a writer waiting; the engine lets it go before any statement
// that may write, before a transaction or an attachment, when the run ends,
// and after kHoldLimit, so what other programs commit is seen at the latest
// by the first query after that.
#include "platform/ado/sqlite_engine.h"

#include "platform/ado/tsql_rewriter.h"

#include <sqlite3.h>

namespace ado::detail {

namespace {

constexpr auto kHoldLimit = std::chrono::milliseconds(50);
constexpr std::size_t kPreparedLimit = 64;

enum Kind : std::uint64_t { kText = 1, kWhole = 2, kNegative = 3 };

// The kinds of the values, two bits each; 0 when one cannot be bound (too
// many values, a value neither text nor whole number, or a number of more
// digits than the translation reads as a whole number).
std::uint64_t kindsOf(const std::vector<Variant>& values) {
    if (values.size() > 31) return 0;
    std::uint64_t kinds = 1;  // a set bit above the last pair tells the counts apart
    for (const Variant& v : values) {
        std::uint64_t k = 0;
        if (v.isText()) k = kText;
        else if (v.kind() == Variant::Kind::Int && v.toInt64() < 1000000000000000000LL) k = v.toInt64() < 0 ? kNegative : kWhole;
        else return 0;
        kinds = (kinds << 2) | k;
    }
    return kinds;
}

void appendUtf8(std::string& out, QStringView text) {
    const QByteArray u = text.toUtf8();
    out.append(u.constData(), size_t(u.size()));
}

}  // namespace

const SqliteEngine::Prepared& SqliteEngine::preparedFor(const Command& command, const std::vector<Variant>& values,
                                                        std::uint64_t kinds) {
    const auto key = std::make_pair(command.id(), kinds);
    auto it = prepared_.find(key);
    if (it != prepared_.end()) return it->second;
    if (prepared_.size() >= kPreparedLimit) prepared_.clear();

    // The text with these values written in, and where each value's literal starts.
    const QString& text = command.CommandText();
    const std::vector<qsizetype>& marks = command.markPositions();
    std::string written;
    std::vector<std::uint32_t> at;
    qsizetype from = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
        appendUtf8(written, QStringView(text).sliced(from, marks[i] - from));
        at.push_back(std::uint32_t(written.size()));
        appendUtf8(written, Command::literal(values[i]));
        from = marks[i] + 1;
    }
    appendUtf8(written, QStringView(text).sliced(from));

    // Translated as a text is; each value must have become a parameter of
    // its own, of its own kind, read from its literal.
    Prepared p;
    auto batch = std::make_shared<const tsql::Batch>(tsql::translate(written, options_));
    std::vector<tsql::Param> params;
    bool inBodies = false;
    for (const tsql::Statement& st : batch->statements) {
        params.insert(params.end(), st.params.begin(), st.params.end());
        for (const tsql::Statement& inner : st.body) inBodies = inBodies || !inner.params.empty() || !inner.body.empty();
    }
    p.bindable = !inBodies;
    for (size_t i = 0; p.bindable && i < values.size(); ++i) {
        size_t j = 0;
        while (j < params.size() && params[j].at != at[i]) ++j;
        const bool text = values[i].isText();
        p.bindable = j < params.size() &&
                     (text ? params[j].kind == tsql::Param::Kind::Text
                           : params[j].kind == tsql::Param::Kind::Integer && params[j].integer == values[i].toInt64());
        p.places.push_back(j);
    }
    p.translation.batch = std::move(batch);
    p.translation.params = std::move(params);
    return prepared_.emplace(key, std::move(p)).first->second;
}

std::unique_ptr<ResultSet> SqliteEngine::executePrepared(const Command& command, const std::vector<Variant>& values,
                                                         bool wantUpdatable) {
    if (!db_) raise(errors_, providerError(adErrInvalidConnection, QString(), 0, QStringLiteral("The connection is closed.")));
    const std::uint64_t kinds = kindsOf(values);
    if (kinds == 0 || values.size() != command.markPositions().size())
        return Engine::executePrepared(command, values, wantUpdatable);
    struct Preparada final : Source {
        SqliteEngine& e;
        const Command& command;
        const std::vector<Variant>& values;
        std::uint64_t kinds;
        Preparada(SqliteEngine& engine, const Command& c, const std::vector<Variant>& v, std::uint64_t k)
            : e(engine), command(c), values(v), kinds(k) {}
        const tsql::Translation& translation() override {
            const Prepared& p = e.preparedFor(command, values, kinds);
            if (!p.bindable) {
                const QByteArray u = command.textWith(values).toUtf8();
                e.text_.assign(u.constData(), size_t(u.size()));
                return e.translations_.translate(e.text_, e.options_);
            }
            tsql::Translation& run = e.preparedRun_;
            run.batch = p.translation.batch;
            run.params = p.translation.params;
            for (size_t i = 0; i < values.size(); ++i) {
                tsql::Param& prm = run.params[p.places[i]];
                if (values[i].isText()) {
                    const QByteArray u = values[i].toString().toUtf8();
                    prm.text.assign(u.constData(), size_t(u.size()));
                    if (prm.date) prm.text = tsql::normalizeDate(prm.text);
                } else {
                    prm.integer = values[i].toInt64();
                }
            }
            return run;
        }
    } source(*this, command, values, kinds);
    return runTranslated(source, nullptr, wantUpdatable);
}

// ---- runs of reads ------------------------------------------------------------

void SqliteEngine::holdReads(bool on) {
    holdReads_ = on;
    if (!on) releaseRead();
}

void SqliteEngine::holdRead() {
    const bool open = db_ && !sqlite3_get_autocommit(db_);
    if (readHeld_ && open) {
        if (std::chrono::steady_clock::now() - heldSince_ < kHoldLimit) return;
        releaseRead();
    }
    readHeld_ = false;
    if (!holdReads_ || !walOnly_ || depth_ > 0 || !db_ || !sqlite3_get_autocommit(db_)) return;
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    readHeld_ = true;
    heldSince_ = std::chrono::steady_clock::now();
}

void SqliteEngine::releaseRead() {
    if (!readHeld_) return;
    readHeld_ = false;
    if (depth_ > 0 || !db_ || sqlite3_get_autocommit(db_)) return;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteEngine::journalIsWal(const std::string& database) const {
    std::string name;
    for (char c : database) {
        name += c;
        if (c == '"') name += c;
    }
    const std::string sql = "PRAGMA \"" + name + "\".journal_mode";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &s, nullptr) != SQLITE_OK) return false;
    bool wal = false;
    if (sqlite3_step(s) == SQLITE_ROW) {
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        wal = mode && sqlite3_stricmp(mode, "wal") == 0;
    }
    sqlite3_finalize(s);
    return wal;
}

}  // namespace ado::detail
