#pragma once
// Clocks of the benchmarks: the wall time of a timer and the processor time of this process.
#include <QElapsedTimer>
#include <sys/resource.h>

namespace bench {

inline double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Processor time of this process (user + system) in ms: the machine is shared, so the wall
// clock also holds the time other processes had the processor (and the disk).
inline double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The part of it spent in the kernel (writing and synchronising files, reading pages).
inline double sysMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_stime.tv_sec) * 1e3 + static_cast<double>(u.ru_stime.tv_usec) / 1e3;
}

}  // namespace bench
