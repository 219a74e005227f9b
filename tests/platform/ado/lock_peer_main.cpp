// A second program on a database: begins a transaction (which takes the
// write lock), runs the given statements in it, says "locked" on its
// standard output, keeps the lock for the given milliseconds, then commits
// and says "released".
//
//   ado_lock_peer <connection string> <milliseconds> [statements]
#include "platform/ado/ado.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ado_lock_peer <connection string> <milliseconds> [statements]\n");
        return 2;
    }
    ado::Connection conn;
    try {
        conn.Open(QString::fromUtf8(argv[1]));
        conn.BeginTrans();
        if (argc > 3 && *argv[3]) conn.Execute(QString::fromUtf8(argv[3]));
        std::printf("locked\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(argv[2])));
        conn.CommitTrans();
        std::printf("released\n");
        std::fflush(stdout);
    } catch (const ado::AdoError& e) {
        std::fprintf(stderr, "%s\n", e.Description.toUtf8().constData());
        return 1;
    }
    return 0;
}
