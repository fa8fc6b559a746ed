#include "core/DatabaseKey.h"

#include "core/Sha1Block.h"

#include <QFile>

// OpenSSL's block transform runs the rounds on processors without SHA
// extensions (the others use core/Sha1Block); OpenSSL 3 marks the low-level
// SHA-1 calls deprecated but keeps them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <array>
#include <cstring>
#include <future>
#include <vector>

namespace quenor::dbkey {

namespace {

constexpr int kBlockBytes = SHA_CBLOCK;          // 64
constexpr int kDigestBytes = SHA_DIGEST_LENGTH;  // 20
using Block = std::array<unsigned char, kBlockBytes>;

void putDigest(const SHA_CTX& state, unsigned char* out) {
    const SHA_LONG words[] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(words[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(words[i]);
    }
}

// A block holding a 20-byte message that follows one already hashed block:
// the message, the 0x80 end mark and the length of both in bits (672).
Block digestBlock() {
    Block block{};
    block[kDigestBytes] = 0x80;
    constexpr unsigned bits = (kBlockBytes + kDigestBytes) * 8;
    block[kBlockBytes - 2] = static_cast<unsigned char>(bits >> 8);
    block[kBlockBytes - 1] = static_cast<unsigned char>(bits & 0xff);
    return block;
}

// HMAC-SHA1 with the key's inner and outer pad blocks hashed once.
class Hmac {
public:
    explicit Hmac(const QByteArray& password) {
        Block key{};
        if (password.size() > kBlockBytes) {
            SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key.data());
        } else {
            std::memcpy(key.data(), password.constData(), size_t(password.size()));
        }
        inner_ = padState(key, 0x36);
        outer_ = padState(key, 0x5c);
    }

    // HMAC of an arbitrary message (the salt and block number).
    void of(const QByteArray& message, unsigned char* out) const {
        SHA_CTX inner = inner_;
        SHA1_Update(&inner, message.constData(), size_t(message.size()));
        unsigned char innerDigest[kDigestBytes];
        SHA1_Final(innerDigest, &inner);
        SHA_CTX outer = outer_;
        SHA1_Update(&outer, innerDigest, kDigestBytes);
        SHA1_Final(out, &outer);
    }

    // HMAC of the 20 bytes at the start of `message` (a digestBlock()), written
    // back there: one round of PBKDF2 in two block transforms.
    void ofDigest(Block& message, Block& scratch) const {
        SHA_CTX state = inner_;
        SHA1_Transform(&state, message.data());
        putDigest(state, scratch.data());
        state = outer_;
        SHA1_Transform(&state, scratch.data());
        putDigest(state, message.data());
    }

    Sha1Words innerWords() const { return wordsOf(inner_); }
    Sha1Words outerWords() const { return wordsOf(outer_); }

private:
    static Sha1Words wordsOf(const SHA_CTX& state) { return {state.h0, state.h1, state.h2, state.h3, state.h4}; }

    static SHA_CTX padState(const Block& key, unsigned char pad) {
        Block padded;
        for (int i = 0; i < kBlockBytes; ++i) padded[size_t(i)] = key[size_t(i)] ^ pad;
        SHA_CTX state;
        SHA1_Init(&state);
        SHA1_Update(&state, padded.data(), padded.size());
        return state;
    }

    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

bool isRawKeyForm(const QByteArray& password) {
    return password.size() >= 3 && (password.front() == 'x' || password.front() == 'X') && password.at(1) == '\'' &&
           password.back() == '\'';
}

// U_1 of PBKDF2's block with this 1-based index: the HMAC of the salt and
// the index.
Sha1Digest firstRound(const Hmac& hmac, const QByteArray& salt, quint32 index) {
    QByteArray message = salt;
    message.append(char(index >> 24)).append(char(index >> 16)).append(char(index >> 8)).append(char(index));
    Sha1Digest u{};
    hmac.of(message, u.data());
    return u;
}

// T_index of PBKDF2: the block of the key with this 1-based index, on the SHA
// extensions or on OpenSSL's transform.
Sha1Digest keyBlock(const Hmac& hmac, const QByteArray& salt, int rounds, quint32 index, bool onShaExtensions) {
    const Sha1Digest first = firstRound(hmac, salt, index);
    if (onShaExtensions) return pbkdf2Block(hmac.innerWords(), hmac.outerWords(), first, rounds);
    Block u = digestBlock();
    Block scratch = digestBlock();
    std::memcpy(u.data(), first.data(), kDigestBytes);
    Sha1Digest sum = first;
    for (int round = 1; round < rounds; ++round) {
        hmac.ofDigest(u, scratch);
        for (int i = 0; i < kDigestBytes; ++i) sum[size_t(i)] ^= u[size_t(i)];
    }
    return sum;
}

// All blocks, all but the first on threads of their own, which halves the
// wait for SQLCipher's 32-byte key (two blocks) on a machine with a second
// core. One core runs one chain of transforms at a time anyway.
std::vector<Sha1Digest> keyBlocksOnThreads(const Hmac& hmac, const QByteArray& salt, int rounds, int blocks,
                                           bool onShaExtensions) {
    std::vector<std::future<Sha1Digest>> later;
    for (int index = 2; index <= blocks; ++index)
        later.push_back(std::async(std::launch::async, keyBlock, std::cref(hmac), std::cref(salt), rounds,
                                   quint32(index), onShaExtensions));
    std::vector<Sha1Digest> key;
    if (blocks >= 1) key.push_back(keyBlock(hmac, salt, rounds, 1, onShaExtensions));
    for (auto& block : later) key.push_back(block.get());
    return key;
}

}  // namespace

QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, int keyLength,
                          Sha1Engine engine) {
    const Hmac hmac(password);
    const int count = (qMax(keyLength, 0) + kDigestBytes - 1) / kDigestBytes;
    const bool onShaExtensions = engine == Sha1Engine::Fastest && shaExtensionsAvailable();
    const std::vector<Sha1Digest> blocks = keyBlocksOnThreads(hmac, salt, rounds, count, onShaExtensions);
    QByteArray key;
    for (const Sha1Digest& block : blocks)
        key.append(reinterpret_cast<const char*>(block.data()), qMin<qsizetype>(kDigestBytes, keyLength - key.size()));
    return key;
}

std::optional<QByteArray> sqlCipherSalt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray salt = file.read(kSaltBytes);
    if (salt.size() != kSaltBytes) return std::nullopt;
    return salt;
}

std::optional<QByteArray> sqlCipherRawKey(const QByteArray& password, const std::optional<QByteArray>& salt) {
    // An empty password leaves the file unencrypted: nothing to derive.
    if (password.isEmpty() || !salt || salt->size() != kSaltBytes || isRawKeyForm(password)) return std::nullopt;
    const QByteArray key = pbkdf2HmacSha1(password, *salt, kSqlCipherRounds, kSqlCipherKeyBytes);
    return "x'" + key.toHex() + "'";
}

}  // namespace quenor::dbkey
