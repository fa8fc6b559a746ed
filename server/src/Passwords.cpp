/*
 * Wraps libsodium for password storage and tokens. PasswordChecker hashes new passwords with
 * crypto_pwhash_str and verifies logins, sharing a fixed number of hashing slots guarded by mutex_
 * and slotFreed_. hash() waits for a slot for as long as it takes, while a verification gives up
 * with Busy when too many are waiting or maxWait passes. A successful check stores a keyed BLAKE2b
 * digest of the stored hash and the password per user, so a repeat login skips the slow check
 * until forget() removes it. The free functions make random hex tokens, digest them, and compare
 * strings by digest.
 */
#include "Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace quenor::ranking {
namespace {

// sodium_init returns 1 when it is already done, so calling this before every use is harmless.
void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// sodium_bin2hex writes 2*size digits plus a NUL, hence the extra byte and the pop_back. For
// example, 16 bytes become 32 characters.
std::string toHex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

// Zero is raised to 1, so a hash can always get a slot eventually and the cache always has room
// for one entry.
PasswordChecker::PasswordChecker(unsigned maxParallelHashes, std::size_t maxCachedUsers, std::size_t maxWaiting,
                                 std::chrono::milliseconds maxWait)
    : freeSlots_(maxParallelHashes == 0 ? 1 : maxParallelHashes),
      maxWaiting_(maxWaiting),
      maxWait_(maxWait),
      maxCachedUsers_(maxCachedUsers == 0 ? 1 : maxCachedUsers) {
    ensureSodium();
    // The MAC key is new in each process, so cached digests are meaningless after a restart and
    // cannot be computed without this object.
    crypto_generichash_keygen(key_.data());
}

// Hashing a new password (registration, reset) waits its turn; checks are
// bounded in number and in waiting time.
bool PasswordChecker::acquireSlot(bool mayWaitForever) {
    std::unique_lock lock(mutex_);
    if (freeSlots_ > 0) {
        --freeSlots_;
        return true;
    }
    // Only bounded callers are turned away here; hash() always joins the queue.
    if (!mayWaitForever && waiting_ >= maxWaiting_) return false;
    ++waiting_;
    const auto freed = [this] { return freeSlots_ > 0; };
    bool got = true;
    if (mayWaitForever) {
        slotFreed_.wait(lock, freed);
    } else {
        got = slotFreed_.wait_for(lock, maxWait_, freed);
    }
    --waiting_;
    // wait_for with a predicate returns its last value under the lock, so got means a slot is free
    // to take now. A waiter that times out takes none.
    if (got) --freeSlots_;
    return got;
}

void PasswordChecker::releaseSlot() {
    {
        std::lock_guard lock(mutex_);
        ++freeSlots_;
    }
    slotFreed_.notify_one();
}

std::string PasswordChecker::hash(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    // The slot is released before any throw, so a failed hash never keeps a slot.
    acquireSlot(true);
    const int rc = crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    releaseSlot();
    if (rc != 0) throw std::runtime_error("out of memory while hashing a password");
    return out;
}

PasswordChecker::Mac PasswordChecker::mac(const std::string& storedHash, std::string_view password) const {
    Mac out{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), out.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(storedHash.data()),
                              storedHash.size() + 1);  // with its NUL: separates hash from password
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

PasswordChecker::Check PasswordChecker::check(std::int64_t userId, const std::string& storedHash,
                                              std::string_view password) {
    const Mac candidate = mac(storedHash, password);
    {
        std::lock_guard lock(mutex_);
        const auto it = cache_.find(userId);
        // sodium_memcmp compares in constant time. A changed stored hash yields a different
        // digest, so a new password misses the old entry even without forget().
        if (it != cache_.end() && sodium_memcmp(it->second.data(), candidate.data(), candidate.size()) == 0) {
            return Check::Good;
        }
    }
    // The lock is not held during the slow check, so other users proceed. Two checks for one user
    // may both run it.
    const Check result = checkUncached(storedHash, password);
    if (result == Check::Good) {
        std::lock_guard lock(mutex_);
        // Bounded: one other user makes room, so the cache never starts over
        // and sends every active player back to the slow check at once.
        if (cache_.size() >= maxCachedUsers_ && cache_.find(userId) == cache_.end()) cache_.erase(cache_.begin());
        cache_[userId] = candidate;
    }
    return result;
}

PasswordChecker::Check PasswordChecker::checkUnknownUser(std::string_view password) {
    // The dummy hash is made once, on the first unknown name. An unknown user then costs the same
    // slow verify as a known one, and its result is ignored.
    std::call_once(dummyMade_, [this] { dummyHash_ = hash(randomToken(16)); });
    checkUncached(dummyHash_, password);
    return Check::Wrong;
}

PasswordChecker::Check PasswordChecker::checkUncached(const std::string& storedHash, std::string_view secret) {
    // crypto_pwhash_str_verify reads a NUL-terminated string that fits in crypto_pwhash_STRBYTES.
    // A longer stored value is answered Wrong without taking a slot.
    if (storedHash.size() >= crypto_pwhash_STRBYTES) return Check::Wrong;
    // Busy is kept apart from Wrong, so the caller can tell "try later" from a bad password.
    if (!acquireSlot(false)) return Check::Busy;
    const bool good = crypto_pwhash_str_verify(storedHash.c_str(), secret.data(), secret.size()) == 0;
    releaseSlot();
    std::lock_guard lock(mutex_);
    // Counts only verifications that really ran; Busy and oversized hashes are not counted.
    ++slowVerifications_;
    return good ? Check::Good : Check::Wrong;
}

std::size_t PasswordChecker::cachedUsers() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

void PasswordChecker::forget(std::int64_t userId) {
    std::lock_guard lock(mutex_);
    cache_.erase(userId);
}

std::size_t PasswordChecker::slowVerifications() const {
    std::lock_guard lock(mutex_);
    return slowVerifications_;
}

std::string randomToken(std::size_t bytes) {
    ensureSodium();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return toHex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

// An unkeyed 32-byte digest written as 64 hex characters.
std::string tokenDigest(std::string_view token) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    return toHex(out, sizeof out);
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    // Compare digests so that neither the content nor a common prefix leaks.
    unsigned char da[32];
    unsigned char db[32];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.data()), a.size(), nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.data()), b.size(), nullptr, 0);
    // Both sides are always 32-byte digests, so inputs of different lengths are still compared in
    // full.
    return sodium_memcmp(da, db, sizeof da) == 0;
}

}  // namespace quenor::ranking
