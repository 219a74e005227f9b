// Another program on a database file: opens it with the engine's library
// alone, runs one query, writes the first column of each row on its
// standard output, and closes the file. The last connection on a file takes
// its write-ahead files away when it closes, unless another one still holds
// its lock.
//
//   ado_sqlite_peer <file> <query>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ado_sqlite_peer <file> <query>\n");
        return 2;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 60000);
        rc = sqlite3_prepare_v2(db, argv[2], -1, &s, nullptr);
    }
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        std::printf("%s\n", text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rc == SQLITE_DONE ? 0 : 1;
}
