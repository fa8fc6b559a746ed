/*
 * Keeps a table of failed login tries per key, all behind one mutex. failed() counts a failure and
 * sets when the key may try next, waitBeforeTry() reports the time left, and succeeded() drops the
 * key. An entry older than forgetAfter is reset or dropped only when it is touched again, or when
 * forgetOld() trims a table that has reached maxKeys.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace quenor::ranking {

LoginThrottle::LoginThrottle(Policy policy) : policy_(policy) {}

LoginThrottle::Clock::duration LoginThrottle::waitBeforeTry(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return Clock::duration::zero();
    // A stale entry is removed here, so a key that has been idle starts over at zero.
    if (now - it->second.lastFailure >= policy_.forgetAfter) {
        entries_.erase(it);
        return Clock::duration::zero();
    }
    return std::max(Clock::duration::zero(), it->second.nextTry - now);
}

void LoginThrottle::failed(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= policy_.maxKeys && entries_.find(key) == entries_.end()) forgetOld(now);
    Entry& e = entries_[key];
    // A failure after a long quiet spell counts as the first one again, not as one more on top of
    // the old count.
    if (e.failures > 0 && now - e.lastFailure >= policy_.forgetAfter) e = Entry{};
    ++e.failures;
    e.lastFailure = now;
    const int beyond = e.failures - policy_.freeFailures;
    if (beyond <= 0) {
        e.nextTry = now;
        return;
    }
    Clock::duration delay = policy_.firstDelay;
    // With the defaults, the 4th failure gives beyond 1 and a 6 s wait, and the 6th doubles twice
    // to 24 s. The 8th reaches 96 s, which is capped to 60 s. The loop stops once delay reaches
    // maxDelay, so large counts never keep doubling.
    for (int i = 1; i < beyond && delay < policy_.maxDelay; ++i) delay *= 2;
    e.nextTry = now + std::min(delay, policy_.maxDelay);
}

void LoginThrottle::succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

// Keeps the table bounded: old keys go first; if every key is recent, the
// ones that may try again now (they hold no delay) go.
void LoginThrottle::forgetOld(Clock::time_point now) {
    std::erase_if(entries_, [&](const auto& entry) { return now - entry.second.lastFailure >= policy_.forgetAfter; });
    if (entries_.size() < policy_.maxKeys) return;
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.nextTry <= now; });
    // If every key still holds a delay, the map's first key in its unordered order is dropped, so
    // the insert that follows stays within maxKeys.
    if (entries_.size() >= policy_.maxKeys) entries_.erase(entries_.begin());
}

}  // namespace quenor::ranking
