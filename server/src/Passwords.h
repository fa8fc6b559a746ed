#pragma once

#include <array>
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
class PasswordChecker {
public:
    explicit PasswordChecker(unsigned maxParallelHashes = 2, std::size_t maxCachedUsers = 100000);

    std::string hash(std::string_view password);
    bool verify(std::int64_t userId, const std::string& storedHash, std::string_view password);
    void forget(std::int64_t userId);
    // The full Argon2 check, without the cache.
    bool verifyUncached(const std::string& storedHash, std::string_view secret);

    std::size_t slowVerifications() const;  // Argon2 runs so far (for tests and figures)

private:
    using Mac = std::array<unsigned char, 32>;
    Mac mac(const std::string& storedHash, std::string_view password) const;
    void acquireSlot();
    void releaseSlot();

    std::array<unsigned char, 32> key_{};
    mutable std::mutex mutex_;
    std::condition_variable slotFreed_;
    unsigned freeSlots_;
    std::size_t maxCachedUsers_;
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
