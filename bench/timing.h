#pragma once
// Clocks of the benchmarks: the wall time of a timer and the processor time of this process.
#include <QElapsedTimer>
#include <functional>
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

// The best of `runs` runs of f (the machine is shared): its wall time in ms, and the processor
// time of that run in *cpu when asked for.
inline double bestOf(int runs, const std::function<void()>& f, double* cpu = nullptr) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        const double before = cpuMs();
        t.start();
        f();
        if (ms(t) < best) {
            best = ms(t);
            if (cpu) *cpu = cpuMs() - before;
        }
    }
    return best;
}

}  // namespace bench
