// CPU time of the process: the figure the machine's other work disturbs
// least, printed by the benchmarks beside the elapsed time.
#pragma once

#include <ctime>

inline double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
