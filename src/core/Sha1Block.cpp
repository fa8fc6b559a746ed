#include "core/Sha1Block.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define QUENOR_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))
#else
#include <stdexcept>
#endif

namespace quenor::dbkey {

#if defined(QUENOR_SHA_TARGET)

bool shaExtensionsAvailable() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 29)) != 0;
}

namespace {

// A SHA-1 state as the extensions hold it: h0..h3 in one register, h0 in the
// top lane, and h4 in the top lane of another whose other lanes are zero.
struct State {
    __m128i abcd;
    __m128i e;
};

// The 16 message words of one block, four to a register, first word on top.
struct Message {
    __m128i w[4];
};

QUENOR_SHA_TARGET inline __m128i reversedBytes(__m128i v) {
    return _mm_shuffle_epi8(v, _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL));
}

QUENOR_SHA_TARGET inline State stateOf(const Sha1Words& h) {
    return {_mm_set_epi32(int(h[0]), int(h[1]), int(h[2]), int(h[3])), _mm_set_epi32(int(h[4]), 0, 0, 0)};
}

QUENOR_SHA_TARGET inline State stateOf(const Sha1Digest& digest) {
    const std::uint32_t e = std::uint32_t(digest[16]) << 24 | std::uint32_t(digest[17]) << 16 |
                            std::uint32_t(digest[18]) << 8 | std::uint32_t(digest[19]);
    return {reversedBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digest.data()))),
            _mm_set_epi32(int(e), 0, 0, 0)};
}

QUENOR_SHA_TARGET inline Sha1Digest digestOf(const State& s) {
    Sha1Digest out{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()), reversedBytes(s.abcd));
    const auto e = std::uint32_t(_mm_extract_epi32(s.e, 3));
    for (int i = 0; i < 4; ++i) out[size_t(16 + i)] = static_cast<unsigned char>(e >> (24 - 8 * i));
    return out;
}

// The block that follows a hashed pad block in HMAC: the 20-byte digest, the
// end mark and the length of both in bits (672).
QUENOR_SHA_TARGET inline Message digestMessage(const State& digest) {
    return {{digest.abcd, _mm_or_si128(digest.e, _mm_set_epi32(0, int(0x80000000u), 0, 0)), _mm_setzero_si128(),
             _mm_set_epi32(0, 0, 0, (64 + 20) * 8)}};
}

// Four rounds. `before` is a..d as it was four rounds ago: the next four
// rounds take their e from it.
template <int Function>
QUENOR_SHA_TARGET inline void fourRounds(__m128i& abcd, __m128i& before, __m128i words) {
    const __m128i e = _mm_sha1nexte_epu32(before, words);
    before = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, Function);
}

// The next four message words, from the sixteen before them, which then
// slide on by four.
QUENOR_SHA_TARGET inline __m128i nextWords(Message& window) {
    __m128i* w = window.w;
    const __m128i next = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w[0], w[1]), w[2]), w[3]);
    w[0] = w[1];
    w[1] = w[2];
    w[2] = w[3];
    w[3] = next;
    return next;
}

template <int Function>
QUENOR_SHA_TARGET inline void computedRounds(__m128i& abcd, __m128i& before, Message& window, int groups) {
    for (int group = 0; group < groups; ++group) fourRounds<Function>(abcd, before, nextWords(window));
}

// One SHA-1 block transform: the 80 rounds go four at a time, the round
// function changing every twenty.
QUENOR_SHA_TARGET inline State transform(const State& start, Message window) {
    __m128i before = start.abcd;
    __m128i abcd = _mm_sha1rnds4_epu32(start.abcd, _mm_add_epi32(start.e, window.w[0]), 0);
    for (int i = 1; i < 4; ++i) fourRounds<0>(abcd, before, window.w[i]);
    computedRounds<0>(abcd, before, window, 1);
    computedRounds<1>(abcd, before, window, 5);
    computedRounds<2>(abcd, before, window, 5);
    computedRounds<3>(abcd, before, window, 5);
    return {_mm_add_epi32(abcd, start.abcd), _mm_sha1nexte_epu32(before, start.e)};
}

}  // namespace

QUENOR_SHA_TARGET Sha1Digest pbkdf2Block(const Sha1Words& inner, const Sha1Words& outer, const Sha1Digest& first,
                                         int rounds) {
    const State innerStart = stateOf(inner);
    const State outerStart = stateOf(outer);
    State u = stateOf(first);
    State sum = u;
    for (int round = 1; round < rounds; ++round) {
        u = transform(outerStart, digestMessage(transform(innerStart, digestMessage(u))));
        sum.abcd = _mm_xor_si128(sum.abcd, u.abcd);
        sum.e = _mm_xor_si128(sum.e, u.e);
    }
    return digestOf(sum);
}

#else

bool shaExtensionsAvailable() {
    return false;
}

Sha1Digest pbkdf2Block(const Sha1Words&, const Sha1Words&, const Sha1Digest&, int) {
    throw std::logic_error("pbkdf2Block: this processor has no SHA extensions");
}

#endif

}  // namespace quenor::dbkey
