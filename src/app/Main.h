#pragma once

namespace quenor {

// Tells the registry how to make every screen of the program.
void defineScreens();

// The program's start: level 1, the random seed, the sound check, the
// waiting picture while the menu and typing screens load, then the user
// screen. Ends the program through gzUnloadAll when start-up fails and
// returns false then, so that the process can exit with a failure status.
bool Main();

}  // namespace quenor
