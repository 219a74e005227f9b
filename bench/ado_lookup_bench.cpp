// Point lookups by id through Recordset.Open on the embedded engine, with the
// statement text the system writes (a different text per id), against the
// same lookups through one raw prepared sqlite3 statement.
#include "platform/ado/ado.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRows = 100000;
constexpr int kLookups = 100000;

struct Fixture {
    QTemporaryDir dir;
    QString file;
    Fixture() {
        file = dir.path() + QStringLiteral("/Bench.db");
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE T (id INTEGER PRIMARY KEY, codigo varchar(10), nombre varchar(40), saldo money, alta datetime);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T VALUES (?, ?, ?, ?, '2026-12-14 10:30:00')", -1, &ins, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            std::string code = "C" + std::to_string(i), name = "Cliente numero " + std::to_string(i);
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_text(ins, 2, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 4, i * 1.25);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

int idFor(long i) { return int((i * 7919L) % kRows) + 1; }

std::map<std::string, double> nsPerLookup;

void record(benchmark::State& state, const char* name, std::chrono::steady_clock::duration spent) {
    double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) / double(state.iterations());
    nsPerLookup[name] = ns;
    state.counters["ns_per_lookup"] = ns;
}

void BM_RecordsetOpen(benchmark::State& state) {
    ado::Connection conn;
    conn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite:%1;Database =Bench;").arg(fixture().dir.path()));
    long i = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM T with(nolock) WHERE id = ") + QString::number(idFor(i++)), conn);
        ado::Variant name = rs.Fields().Item(QStringLiteral("nombre")).Value();
        benchmark::DoNotOptimize(name);
    }
    record(state, "recordset", std::chrono::steady_clock::now() - start);
}

// Raw API: one prepared statement, the id bound per lookup, every column read.
void BM_RawPrepared(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fixture().file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM T WHERE id = ?", -1, &st, nullptr);
    long i = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, idFor(i++));
        if (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        }
        sqlite3_reset(st);
    }
    record(state, "raw_prepared", std::chrono::steady_clock::now() - start);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Raw API preparing the statement text of each lookup, as a text-per-id caller would.
void BM_RawPreparePerLookup(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fixture().file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    long i = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::string sql = "SELECT * FROM T WHERE id = " + std::to_string(idFor(i++));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
    }
    record(state, "raw_prepare_per_lookup", std::chrono::steady_clock::now() - start);
    sqlite3_close(db);
}

BENCHMARK(BM_RecordsetOpen)->Iterations(kLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPrepared)->Iterations(kLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPreparePerLookup)->Iterations(kLookups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double ours = nsPerLookup["recordset"], raw = nsPerLookup["raw_prepared"], per = nsPerLookup["raw_prepare_per_lookup"];
    if (ours > 0 && raw > 0) {
        std::printf("\n%d lookups by id\n", kLookups);
        std::printf("  Recordset.Open (dialect text per id): %8.0f ns/lookup\n", ours);
        std::printf("  raw sqlite3, one prepared statement:  %8.0f ns/lookup\n", raw);
        std::printf("  raw sqlite3, prepared per lookup:     %8.0f ns/lookup\n", per);
        std::printf("  ratio Recordset / raw prepared: %.2fx (target <= 5x)\n", ours / raw);
        std::printf("  ratio Recordset / raw prepared per lookup: %.2fx\n", ours / per);
    }
    return 0;
}
