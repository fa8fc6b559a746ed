/*
 * Declares the production implementations of the Platform ports, each overriding one port
 * interface. MersenneRandom keeps a std::mt19937, so the same seed always gives the same sequence.
 */
#pragma once

#include "core/Platform.h"

#include <random>

namespace quenor {

class ThreadSleep : public SleepPort {
public:
    void sleepMs(qint32 ms) override;
};

class SystemWallClock : public WallClockPort {
public:
    QDateTime now() const override;
};

// Milliseconds since boot, wrapping at 2^32 like the platform's tick count.
class MonotonicKeyClock : public KeyClockPort {
public:
    quint32 msNow() const override;
};

class MersenneRandom : public RandomPort {
public:
    void seed(quint32 seed) override { engine_.seed(seed); }
    float next() override;

private:
    std::mt19937 engine_;
};

class DesktopUrl : public UrlPort {
public:
    bool open(const QUrl& url) override;
};

}  // namespace quenor
