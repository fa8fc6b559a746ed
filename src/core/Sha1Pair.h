#pragma once

// Two PBKDF2-HMAC-SHA1 blocks at once, on the processor's SHA extensions.
//
// A round of PBKDF2 is two SHA-1 block transforms that each wait for the one
// before, so one chain leaves the SHA unit idle between its instructions.
// Running the two blocks of the database key side by side on one thread fills
// those gaps: both cost about what one did, and no second thread competes
// with the window system's start for the processor.

#include <array>
#include <cstdint>

namespace quenor::dbkey {

// The five words of a SHA-1 state (h0..h4).
using Sha1Words = std::array<std::uint32_t, 5>;
using Sha1Digest = std::array<unsigned char, 20>;

// Whether this processor has the SHA extensions (with SSSE3 and SSE4.1).
bool shaExtensionsAvailable();

// For two PBKDF2 blocks of one password: given U_1 of each and the states
// after hashing the HMAC inner and outer pad blocks, the XOR of U_1..U_rounds
// of each. Only to be called when shaExtensionsAvailable().
std::array<Sha1Digest, 2> pbkdf2BlockPair(const Sha1Words& inner, const Sha1Words& outer,
                                          const std::array<Sha1Digest, 2>& first, int rounds);

}  // namespace quenor::dbkey
