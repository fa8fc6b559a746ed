#pragma once

// The threads that work beside the screen thread while the program starts
// (the database key, the mixer's libraries, the font list, the first
// screen's picture) give way to it when both want a core. On a machine with
// two cores they otherwise take turns with it, and the first window comes
// later although their results are only needed after it.
//
// Niceness is a property of each thread on Linux; a thread started from a
// helper inherits the helper's.

namespace quenor {

// How far below the screen thread a helper runs (added to its niceness).
inline constexpr int kStartHelperNiceness = 10;

// Lowers the calling thread's priority by kStartHelperNiceness (never past
// the lowest). Call it first thing on the helper thread itself; on a system
// that refuses, the thread keeps its priority.
void runAsStartHelper();

}  // namespace quenor
