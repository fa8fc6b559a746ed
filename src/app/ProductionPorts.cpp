/*
 * Real devices behind the platform ports: thread sleep, the local clock, a monotonic millisecond
 * counter, a Mersenne Twister random source and the desktop URL opener.
 */
#include "app/ProductionPorts.h"

#include <QDesktopServices>

#include <time.h>
#include <chrono>
#include <thread>

namespace quenor {

void ThreadSleep::sleepMs(qint32 ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QDateTime SystemWallClock::now() const {
    return QDateTime::currentDateTime();
}

quint32 MonotonicKeyClock::msNow() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 5 s and 250000000 ns give 5250. The 64-bit sum is cut to 32 bits, so it wraps.
    return quint32(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

float MersenneRandom::next() {
    // 24 random bits: every value is exact in a float and below 1.
    return float(engine_() >> 8) * (1.0f / 16777216.0f);
}

bool DesktopUrl::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace quenor
