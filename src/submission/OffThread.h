#pragma once

#include <functional>

namespace quenor {

// Runs `work` on a thread of its own and returns when it has ended. Until then
// the calling (screen) thread keeps handling events, so windows repaint and a
// cancel button can be pressed; which windows take input is up to the caller
// (a modal notice keeps the rest of the game waiting). Without an application
// object the work simply runs here.
void runOffScreenThread(const std::function<void()>& work);

}  // namespace quenor
