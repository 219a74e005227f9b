#include "platform/ado/sqlite_file_watch.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ado::sqlite {

namespace {

// A database file, its write-ahead log or its journal as the layer holds it:
// the file the layer below made follows this header in the same block.
// Other files (temporary ones, sorts) are left to the layer below entirely.
struct Watched {
    sqlite3_file base;
    const char* database;  // the database file it belongs to (the engine keeps the name while it is open)
    std::uint64_t id;      // tells files apart, whatever memory they reuse
    sqlite3_file* below() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
// The engine hands out blocks aligned to 8 bytes; the file below stays so.
static_assert(sizeof(Watched) % 8 == 0);

// The notes of one thread. Nothing in them has a destructor: the engine
// still calls the layer when it closes a database at the end of the
// process, after the thread's objects with one have been destroyed. A name
// longer than a buffer (the engine's own limit is half of it) is cut.
struct Events {
    char failed[1024];
    int failedErrno;
    char lastRead[1024];
    std::uint64_t lastReadId;
};
static_assert(std::is_trivially_destructible_v<Events>);
thread_local Events tEvents{};
std::atomic<std::uint64_t> gNextId{0};

Watched* watched(sqlite3_file* f) { return reinterpret_cast<Watched*>(f); }

template <std::size_t N> void keepName(char (&to)[N], const char* name) {
    const std::size_t n = name ? ::strnlen(name, N - 1) : 0;
    if (n > 0) std::memcpy(to, name, n);
    to[n] = '\0';
}

void noteRead(Watched* w) {
    if (w->id == tEvents.lastReadId) return;
    tEvents.lastReadId = w->id;
    keepName(tEvents.lastRead, w->database);
}

// A failure of the file itself; a short read is none (the engine reads past
// the end of a file on purpose, and checks what it got).
// Its errno is taken as the call returns: the engine asks for it only once
// it has rolled back, and by then other calls may have changed it.
int noted(Watched* w, int rc) {
    const int err = errno;
    const int primary = rc & 0xFF;
    if ((primary == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ && rc != SQLITE_IOERR_NOMEM) || primary == SQLITE_FULL ||
        primary == SQLITE_CANTOPEN) {
        keepName(tEvents.failed, w->database);
        tEvents.failedErrno = err;
    }
    return rc;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* b = watched(f)->below();
    return b->pMethods->xClose(b);
}

int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    Watched* w = watched(f);
    const int rc = w->below()->pMethods->xRead(w->below(), buf, amount, offset);
    if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) noteRead(w);
    return noted(w, rc);
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xWrite(w->below(), buf, amount, offset));
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xTruncate(w->below(), size));
}

int xSync(sqlite3_file* f, int flags) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xSync(w->below(), flags));
}

// The size tells the engine how many pages the file has: a page past the
// end is found damaged without being read.
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    Watched* w = watched(f);
    const int rc = w->below()->pMethods->xFileSize(w->below(), size);
    if (rc == SQLITE_OK) noteRead(w);
    return noted(w, rc);
}

int xLock(sqlite3_file* f, int level) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xLock(w->below(), level));
}

int xUnlock(sqlite3_file* f, int level) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xUnlock(w->below(), level));
}

int xCheckReservedLock(sqlite3_file* f, int* out) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xCheckReservedLock(w->below(), out));
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xFileControl(w->below(), op, arg));
}

int xSectorSize(sqlite3_file* f) {
    sqlite3_file* b = watched(f)->below();
    return b->pMethods->xSectorSize(b);
}

int xDeviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* b = watched(f)->below();
    return b->pMethods->xDeviceCharacteristics(b);
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xShmMap(w->below(), region, size, extend, out));
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xShmLock(w->below(), offset, n, flags));
}

void xShmBarrier(sqlite3_file* f) {
    sqlite3_file* b = watched(f)->below();
    b->pMethods->xShmBarrier(b);
}

int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xShmUnmap(w->below(), deleteFlag));
}

// A page the engine maps instead of reading is read all the same.
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    Watched* w = watched(f);
    const int rc = w->below()->pMethods->xFetch(w->below(), offset, amount, out);
    if (rc == SQLITE_OK && *out) noteRead(w);
    return noted(w, rc);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    Watched* w = watched(f);
    return noted(w, w->below()->pMethods->xUnfetch(w->below(), offset, p));
}

// One table for each version of the methods the layer below gives: the
// engine asks a file's version before using the later methods.
constexpr sqlite3_io_methods methodsOf(int version) {
    return {version,      xClose,      xRead,     xWrite,   xTruncate,          xSync,
            xFileSize,    xLock,       xUnlock,   xCheckReservedLock, xFileControl, xSectorSize,
            xDeviceCharacteristics,    xShmMap,   xShmLock, xShmBarrier,        xShmUnmap,    xFetch,
            xUnfetch};
}
constexpr sqlite3_io_methods kMethods[] = {methodsOf(1), methodsOf(2), methodsOf(3)};

sqlite3_vfs* belowOf(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* below = belowOf(vfs);
    if (!name || !(flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)))
        return below->xOpen(below, name, f, flags, outFlags);
    Watched* w = watched(f);
    w->base.pMethods = nullptr;
    w->database = (flags & SQLITE_OPEN_MAIN_DB) ? name : sqlite3_filename_database(name);
    w->id = ++gNextId;
    const int rc = noted(w, below->xOpen(below, name, w->below(), flags, outFlags));
    // The engine closes the file only when it has methods: it has them when the layer below gave it some.
    if (const sqlite3_io_methods* m = w->below()->pMethods)
        w->base.pMethods = &kMethods[std::clamp(m->iVersion, 1, 3) - 1];
    return rc;
}

int vDelete(sqlite3_vfs* vfs, const char* name, int syncDir) { return belowOf(vfs)->xDelete(belowOf(vfs), name, syncDir); }
int vAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return belowOf(vfs)->xAccess(belowOf(vfs), name, flags, out);
}
int vFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return belowOf(vfs)->xFullPathname(belowOf(vfs), name, n, out);
}
void* vDlOpen(sqlite3_vfs* vfs, const char* name) { return belowOf(vfs)->xDlOpen(belowOf(vfs), name); }
void vDlError(sqlite3_vfs* vfs, int n, char* out) { belowOf(vfs)->xDlError(belowOf(vfs), n, out); }
void (*vDlSym(sqlite3_vfs* vfs, void* lib, const char* symbol))(void) { return belowOf(vfs)->xDlSym(belowOf(vfs), lib, symbol); }
void vDlClose(sqlite3_vfs* vfs, void* lib) { belowOf(vfs)->xDlClose(belowOf(vfs), lib); }
int vRandomness(sqlite3_vfs* vfs, int n, char* out) { return belowOf(vfs)->xRandomness(belowOf(vfs), n, out); }
int vSleep(sqlite3_vfs* vfs, int micro) { return belowOf(vfs)->xSleep(belowOf(vfs), micro); }
int vCurrentTime(sqlite3_vfs* vfs, double* out) { return belowOf(vfs)->xCurrentTime(belowOf(vfs), out); }
int vGetLastError(sqlite3_vfs* vfs, int n, char* out) { return belowOf(vfs)->xGetLastError(belowOf(vfs), n, out); }
int vCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) { return belowOf(vfs)->xCurrentTimeInt64(belowOf(vfs), out); }
int vSetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
    return belowOf(vfs)->xSetSystemCall(belowOf(vfs), name, call);
}
sqlite3_syscall_ptr vGetSystemCall(sqlite3_vfs* vfs, const char* name) {
    return belowOf(vfs)->xGetSystemCall(belowOf(vfs), name);
}
const char* vNextSystemCall(sqlite3_vfs* vfs, const char* name) { return belowOf(vfs)->xNextSystemCall(belowOf(vfs), name); }

}  // namespace

void watchFiles() {
    static const bool placed = [] {
        sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
        if (!below) return false;
        static sqlite3_vfs vfs{};
        vfs.iVersion = std::min(below->iVersion, 3);
        vfs.szOsFile = int(sizeof(Watched)) + below->szOsFile;
        vfs.mxPathname = below->mxPathname;
        vfs.zName = "planta-vigilado";
        vfs.pAppData = below;
        vfs.xOpen = vOpen;
        vfs.xDelete = vDelete;
        vfs.xAccess = vAccess;
        vfs.xFullPathname = vFullPathname;
        vfs.xDlOpen = below->xDlOpen ? vDlOpen : nullptr;
        vfs.xDlError = below->xDlError ? vDlError : nullptr;
        vfs.xDlSym = below->xDlSym ? vDlSym : nullptr;
        vfs.xDlClose = below->xDlClose ? vDlClose : nullptr;
        vfs.xRandomness = vRandomness;
        vfs.xSleep = vSleep;
        vfs.xCurrentTime = vCurrentTime;
        vfs.xGetLastError = vGetLastError;
        if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = below->xCurrentTimeInt64 ? vCurrentTimeInt64 : nullptr;
        if (vfs.iVersion >= 3) {
            vfs.xSetSystemCall = below->xSetSystemCall ? vSetSystemCall : nullptr;
            vfs.xGetSystemCall = below->xGetSystemCall ? vGetSystemCall : nullptr;
            vfs.xNextSystemCall = below->xNextSystemCall ? vNextSystemCall : nullptr;
        }
        return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    }();
    (void)placed;
}

FileEvents fileEvents() { return {tEvents.failed, tEvents.failedErrno, tEvents.lastRead}; }

void forgetFileEvents() {
    tEvents.failed[0] = '\0';
    tEvents.failedErrno = 0;
    tEvents.lastRead[0] = '\0';
    tEvents.lastReadId = 0;
}

}  // namespace ado::sqlite
