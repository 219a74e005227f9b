// Reading the standard JSON benchmark files: ParseaJSON (including the
// UTF-8 to UTF-16 conversion of the text) against nlohmann::json, RapidJSON
// and QJsonDocument, each building its full document from the same bytes.
//
// Speed: every reader runs on every file in each of several rounds, the
// rounds one after the other, so that the machine's other work falls on all
// readers alike. The closing table gives MB/s (median of the rounds) and
// ParseaJSON's ratio to each reader, taken round by round: min/median/max.
//
// Memory: the heap is counted through this program's own malloc family,
// which every allocation of every reader goes through (operator new, QString,
// RapidJSON's default allocator). Counting is on only around one parse: from
// the bytes in memory to the document built, the document then held while
// the count is read. "peak" is the most bytes in use at any moment of that
// span, "held" those the finished document keeps; both as malloc_usable_size
// reports each block. ParseaJSON is counted from its UTF-16 text (its own
// input, as the others take the bytes as theirs) and once more from the
// bytes, the conversion to that text included. Rounds of counting alternate
// too; they run after the timings, which they would otherwise disturb
// through the state they leave the allocator in.
#include "json/json_reader.h"

#include <QFile>
#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PLANTA_COUNT_HEAP 0  // the sanitizer owns malloc
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PLANTA_COUNT_HEAP 0
#endif
#endif
#ifndef PLANTA_COUNT_HEAP
#define PLANTA_COUNT_HEAP 1
#endif

// ---- Heap count

namespace heap {

std::atomic<bool> counting{false};
std::atomic<long long> inUse{0}, peak{0};

inline void added(void* p, std::size_t usable) {
    if (!p) return;
    const long long now = inUse.fetch_add(static_cast<long long>(usable), std::memory_order_relaxed) + static_cast<long long>(usable);
    long long seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {}
}
inline void removed(std::size_t usable) { inUse.fetch_sub(static_cast<long long>(usable), std::memory_order_relaxed); }

struct Figures {
    long long peak = 0, held = 0;
};

// Counts the heap while parse() builds its document, and reads the figures
// while the document still lives.
template <typename Parse>
Figures measure(Parse parse) {
    Figures f;
    inUse = 0;
    peak = 0;
    counting = true;
    {
        auto document = parse();
        f.held = inUse.load();
        f.peak = peak.load();
        benchmark::DoNotOptimize(document);
        counting = false;
    }
    return f;
}

}  // namespace heap

#if PLANTA_COUNT_HEAP
#include <malloc.h>

// This program's malloc family: glibc's allocator underneath (operator new
// and every library reach it through these), counted while counting is on.
// A block freed then that was taken before counts as a negative amount.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) noexcept {
    void* p = __libc_malloc(n);
    if (heap::counting.load(std::memory_order_relaxed)) heap::added(p, malloc_usable_size(p));
    return p;
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    void* p = __libc_calloc(n, size);
    if (heap::counting.load(std::memory_order_relaxed)) heap::added(p, malloc_usable_size(p));
    return p;
}
void* realloc(void* old, std::size_t n) noexcept {
    if (!heap::counting.load(std::memory_order_relaxed)) return __libc_realloc(old, n);
    const std::size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) heap::removed(before);
    if (p) heap::added(p, malloc_usable_size(p));
    return p;
}
void free(void* p) noexcept {
    if (p && heap::counting.load(std::memory_order_relaxed)) heap::removed(malloc_usable_size(p));
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    void* p = __libc_memalign(alignment, n);
    if (heap::counting.load(std::memory_order_relaxed)) heap::added(p, malloc_usable_size(p));
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    void* p = memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace {

const char* const kFiles[] = {"canada.json", "citm_catalog.json", "twitter.json"};
const char* const kReaders[] = {"ParseaJSON", "nlohmann", "RapidJSON", "QJsonDocument"};
constexpr int kReaderCount = 4;
constexpr int kRounds = 5;

QByteArray load(const char* name) {
    QByteArray dir = qgetenv("PLANTA_TEST_DATA_DIR");
    if (dir.isEmpty()) dir = PLANTA_TEST_DATA_DIR;
    QFile f(QString::fromLocal8Bit(dir + "/json/bench/" + name));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    return f.readAll();
}

const QByteArray& bytesOf(const char* file) {
    static std::map<std::string, QByteArray> files;
    QByteArray& b = files[file];
    if (b.isEmpty()) b = load(file);
    return b;
}

// Each reader's whole path from the bytes to its document; the document
// comes back so that the caller decides when it goes.
json::Value readOurs(const QByteArray& bytes, bool& ok) {
    const QString text = QString::fromUtf8(bytes);
    json::Value v = json::JSON::ParseaJSON(text);
    ok = json::JSON::ErroresJSON().isEmpty();
    return v;
}
nlohmann::json readNlohmann(const QByteArray& bytes) {
    return nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
}
std::unique_ptr<rapidjson::Document> readRapid(const QByteArray& bytes, bool& ok) {
    auto doc = std::make_unique<rapidjson::Document>();
    doc->Parse(bytes.constData(), std::size_t(bytes.size()));
    ok = !doc->HasParseError();
    return doc;
}
QJsonDocument readQt(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes); }

void BM_Read(benchmark::State& state, const char* file, int reader) {
    const QByteArray& bytes = bytesOf(file);
    bool ok = true;
    for (auto _ : state) {
        switch (reader) {
        case 0: benchmark::DoNotOptimize(readOurs(bytes, ok)); break;
        case 1: benchmark::DoNotOptimize(readNlohmann(bytes)); break;
        case 2: benchmark::DoNotOptimize(readRapid(bytes, ok)); break;
        case 3: benchmark::DoNotOptimize(readQt(bytes)); break;
        }
        if (!ok) {
            state.SkipWithError("reader reported errors");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

// The heap of one reader on one file. ParseaJSON is counted twice: from
// its UTF-16 text (the reader's own input, as the others read theirs from
// the bytes) and from the bytes (the text conversion included).
struct HeapRound {
    heap::Figures parse, fromBytes;
};

HeapRound measureHeap(const char* file, int reader) {
    const QByteArray& bytes = bytesOf(file);
    bool ok = true;
    HeapRound h;
    switch (reader) {
    case 0: {
        const QString text = QString::fromUtf8(bytes);
        h.parse = heap::measure([&] { return json::JSON::ParseaJSON(text); });
        h.fromBytes = heap::measure([&] { return readOurs(bytes, ok); });
        return h;
    }
    case 1: h.parse = heap::measure([&] { return readNlohmann(bytes); }); break;
    case 2: h.parse = heap::measure([&] { return readRapid(bytes, ok); }); break;
    default: h.parse = heap::measure([&] { return readQt(bytes); }); break;
    }
    h.fromBytes = h.parse;
    return h;
}

std::string key(int reader, const char* file) { return std::string(kReaders[reader]) + "/" + file; }

// Keeps MB/s of every run, by reader and file, one entry per round.
class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> mbps;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end() || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            mbps[name.substr(0, name.find("/round:"))].push_back(it->second.value / 1e6);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

void printSpread(const Spread& s) { std::printf("  %5.2f %5.2f %5.2f", s.min, s.median, s.max); }

// Ratio of ParseaJSON to another reader, pairing the figures of each round.
Spread ratios(const std::vector<double>& ours, const std::vector<double>& theirs) {
    std::vector<double> r;
    for (std::size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        if (theirs[i] > 0) r.push_back(ours[i] / theirs[i]);
    return spreadOf(r);
}

}  // namespace

int main(int argc, char** argv) {
    for (int round = 1; round <= kRounds; ++round)
        for (const char* file : kFiles)
            for (int r = 0; r < kReaderCount; ++r)
                benchmark::RegisterBenchmark((key(r, file) + "/round:" + std::to_string(round)).c_str(), BM_Read, file, r)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.25);
    benchmark::Initialize(&argc, argv);

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The heap, after the timings.
    using Table = std::map<std::string, std::vector<double>>;
    Table peakKb, bytesPeakKb, heldKb;
    if (PLANTA_COUNT_HEAP) {
        for (int round = 0; round < kRounds; ++round)
            for (const char* file : kFiles)
                for (int r = 0; r < kReaderCount; ++r) {
                    const HeapRound h = measureHeap(file, r);
                    peakKb[key(r, file)].push_back(double(h.parse.peak) / 1024);
                    bytesPeakKb[key(r, file)].push_back(double(h.fromBytes.peak) / 1024);
                    heldKb[key(r, file)].push_back(double(h.parse.held) / 1024);
                }
    }


    std::printf("\nSpeed, MB/s (median of %d rounds); ParseaJSON's ratio per round: min median max\n", kRounds);
    std::printf("%-18s %10s %9s %9s %9s   %-17s  %-17s  %-17s\n", "", "ParseaJSON", "nlohmann", "RapidJSON", "Qt",
                "  /nlohmann", "  /RapidJSON", "  /Qt");
    for (const char* file : kFiles) {
        const auto& ours = reporter.mbps[key(0, file)];
        if (ours.empty()) continue;
        std::printf("%-18s", file);
        std::printf(" %10.1f", spreadOf(ours).median);
        for (int r = 1; r < kReaderCount; ++r) std::printf(" %9.1f", spreadOf(reporter.mbps[key(r, file)]).median);
        std::printf(" ");
        for (int r = 1; r < kReaderCount; ++r) printSpread(ratios(ours, reporter.mbps[key(r, file)]));
        std::printf("\n");
    }

    if (!PLANTA_COUNT_HEAP) {
        std::printf("\nMemory: not counted under a sanitizer\n");
    } else {
        const std::pair<Table*, const char*> tables[] = {
            {&peakKb, "Peak heap of the parse (ParseaJSON from its UTF-16 text)"},
            {&bytesPeakKb, "Peak heap from the bytes (ParseaJSON's UTF-16 text counted too)"},
            {&heldKb, "Heap held by the document"},
        };
        for (const auto& [table, title] : tables) {
            std::printf("\n%s, KB (median of %d rounds); ParseaJSON's ratio per round: min median max\n", title, kRounds);
            std::printf("%-18s %10s %9s %9s %9s   %-17s  %-17s  %-17s\n", "", "ParseaJSON", "nlohmann", "RapidJSON", "Qt",
                        "  /nlohmann", "  /RapidJSON", "  /Qt");
            for (const char* file : kFiles) {
                const auto& ours = (*table)[key(0, file)];
                std::printf("%-18s %10.0f", file, spreadOf(ours).median);
                for (int r = 1; r < kReaderCount; ++r) std::printf(" %9.0f", spreadOf((*table)[key(r, file)]).median);
                std::printf(" ");
                for (int r = 1; r < kReaderCount; ++r) printSpread(ratios(ours, (*table)[key(r, file)]));
                std::printf("\n");
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
