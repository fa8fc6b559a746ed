#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quenor::ranking {

// Salted Argon2id hashes (libsodium crypto_pwhash_str, interactive limits:
// 2 passes over 64 MiB). One verification costs tens of milliseconds and
// 64 MiB, so at most `maxParallelHashes` run at once.
//
// The game posts the password with every result (up to 30 in a row), so a
// verification cache remembers good logins: per user, a keyed BLAKE2b MAC of
// (stored hash, password) under a random key made at start and never stored.
// A hit needs the same password and the same stored hash, so a changed
// password (even by another server process) misses; a wrong password never
// enters the cache. The cache holds no password and is bounded.
//
// Checks wait in a bounded queue: when `maxWaiting` checks already wait for a
// slot, or a slot does not come free within `maxWait`, the check ends as Busy
// at once, so a flood of guesses cannot hold every request thread.
class PasswordChecker {
public:
    enum class Check { Good, Wrong, Busy };

    explicit PasswordChecker(unsigned maxParallelHashes = 2, std::size_t maxCachedUsers = 100000,
                             std::size_t maxWaiting = 16,
                             std::chrono::milliseconds maxWait = std::chrono::milliseconds(5000));

    std::string hash(std::string_view password);
    Check check(std::int64_t userId, const std::string& storedHash, std::string_view password);
    bool verify(std::int64_t userId, const std::string& storedHash, std::string_view password) {
        return check(userId, storedHash, password) == Check::Good;
    }
    // The same work as a check of a real user, for a name that has none, so
    // that the time of the answer does not tell whether a name exists.
    Check checkUnknownUser(std::string_view password);
    void forget(std::int64_t userId);
    // The full Argon2 check, without the cache.
    Check checkUncached(const std::string& storedHash, std::string_view secret);
    bool verifyUncached(const std::string& storedHash, std::string_view secret) {
        return checkUncached(storedHash, secret) == Check::Good;
    }
    std::size_t cachedUsers() const;

    std::size_t slowVerifications() const;  // Argon2 runs so far (for tests and figures)

private:
    using Mac = std::array<unsigned char, 32>;
    Mac mac(const std::string& storedHash, std::string_view password) const;
    bool acquireSlot(bool mayWaitForever);
    void releaseSlot();

    std::array<unsigned char, 32> key_{};
    mutable std::mutex mutex_;
    std::condition_variable slotFreed_;
    unsigned freeSlots_;
    std::size_t waiting_ = 0;
    std::size_t maxWaiting_;
    std::chrono::milliseconds maxWait_;
    std::size_t maxCachedUsers_;
    std::once_flag dummyMade_;
    std::string dummyHash_;
    std::unordered_map<std::int64_t, Mac> cache_;
    std::size_t slowVerifications_ = 0;
};

// Random token (hex) for a session cookie or a recovery code.
std::string randomToken(std::size_t bytes);
// Hex of BLAKE2b-256 of a random token (session cookie, recovery code): only
// this is stored. The tokens carry 80 bits or more of randomness, so a fast
// hash is enough; passwords chosen by people get Argon2 instead.
std::string tokenDigest(std::string_view token);
// Constant-time equality of two byte strings of any length.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace quenor::ranking
