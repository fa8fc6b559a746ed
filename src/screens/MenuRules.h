#pragma once

#include <QString>

namespace quenor {

// The level range of the menu's up-down control.
constexpr int LevelMin = 1;
constexpr int LevelMax = 10;

// What a key pressed on the menu does to the level: the arrow keys step it
// within the bounds, and the level sound plays for them even at a bound.
struct LevelKeyOutcome {
    int value;
    bool playLevelSound;
};
LevelKeyOutcome levelAfterKey(int value, int key, int minimum = LevelMin, int maximum = LevelMax);

// One step of the opening animation: the frame to show next (the tag holds
// the frame shown now) and whether the bird calls, which it does each time
// the second frame appears.
struct OpeningStep {
    int frame;
    bool playBirdCall;
};
OpeningStep openingStepAfter(const QString& tag);

// "pic/menu/" + prefix + two-digit index + ".bmp" below the program folder.
QString menuFramePath(const QString& prefix, int index);

constexpr int OpeningFrameCount = 2;
constexpr int StartFrameCount = 22;
constexpr int StartFramePauseMs = 50;
constexpr int StartFinalPauseMs = 1000;

}  // namespace quenor
