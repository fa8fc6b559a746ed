#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quenor::ranking {

// Failure counters for password guessing, one per key (a user name or a
// client address). After a few free failures every further one makes the
// key wait longer before its next try: 6 s, 12 s, 24 s, 48 s, then 60 s each,
// so no key gets more than 10 tries in any minute. A success clears the key;
// a key left alone for a quarter of an hour is forgotten.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int freeFailures = 3;
        Clock::duration firstDelay = std::chrono::seconds(6);
        Clock::duration maxDelay = std::chrono::seconds(60);
        Clock::duration forgetAfter = std::chrono::minutes(15);
        std::size_t maxKeys = 200'000;
    };

    LoginThrottle() : LoginThrottle(Policy{}) {}
    explicit LoginThrottle(Policy policy);

    // How long the key must still wait before a try is checked; zero when it may try now.
    Clock::duration waitBeforeTry(const std::string& key, Clock::time_point now);
    void failed(const std::string& key, Clock::time_point now);
    void succeeded(const std::string& key);

private:
    struct Entry {
        int failures = 0;
        Clock::time_point nextTry;
        Clock::time_point lastFailure;
    };
    void forgetOld(Clock::time_point now);

    Policy policy_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace quenor::ranking
