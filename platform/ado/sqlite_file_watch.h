// The engine's database files seen from below: a layer between the engine
// and the system's files that passes every call on unchanged, and notes, for
// the thread making the calls, the database file whose read or write failed
// and the one read last. The engine's own errors do not say which of the
// databases of a statement (its connection's own, or one attached) was at
// fault; these notes do.
#pragma once

#include <string>

namespace ado::sqlite {

// Puts the layer in place, once in the process: every database file opened
// from then on (the engine's, those it attaches) goes through it, with
// nothing it does changed.
void watchFiles();

// What this thread's database files went through since forgetFileEvents().
// A file is named as the engine names its database (a write-ahead log or a
// journal by the database it belongs to); empty when there is nothing to tell.
// A copy: the layer keeps its notes in plain buffers of its own, which
// nothing frees while the engine may still call it (it closes databases
// as the process ends, after the thread's own objects are gone).
struct FileEvents {
    std::string failed;    // the last whose read or write failed
    int failedErrno = 0;   // the system's error of that failed call, as it returned
    std::string lastRead;  // the last a page (or the size) was read from
};
FileEvents fileEvents();
void forgetFileEvents();

}  // namespace ado::sqlite
