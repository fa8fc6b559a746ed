#pragma once

// One PBKDF2-HMAC-SHA1 block on the processor's SHA extensions.
//
// The SHA unit is busy with one chain of transforms: two chains side by side
// on one thread take twice as long as one, so each block of a key runs on a
// thread of its own.

#include <array>
#include <cstdint>

namespace quenor::dbkey {

// The five words of a SHA-1 state (h0..h4).
using Sha1Words = std::array<std::uint32_t, 5>;
using Sha1Digest = std::array<unsigned char, 20>;

// Whether this processor has the SHA extensions (with SSSE3 and SSE4.1).
bool shaExtensionsAvailable();

// For one PBKDF2 block of a password: given its U_1 and the states after
// hashing the HMAC inner and outer pad blocks, the XOR of U_1..U_rounds. Only
// to be called when shaExtensionsAvailable().
Sha1Digest pbkdf2Block(const Sha1Words& inner, const Sha1Words& outer, const Sha1Digest& first, int rounds);

}  // namespace quenor::dbkey
