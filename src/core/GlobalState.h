#pragma once

#include <QtGlobal>

namespace quenor {

// The program-wide state shared by every screen, alive for the whole run.
// Booleans keep the program's convention: only zero / non-zero matters.
extern qint16 giUserID;      // User-ID of the current user
extern qint16 giMondai;      // genre: 0 RANDOM, 1 WORD, 2 TEXT, 3 LESSON
extern qint16 giLevel;       // level 1 to 10
extern bool gbBgmOn;         // music on
extern bool gbSeOn;          // effects on
extern bool gbQModeOn;       // maker-voice mode on
extern bool gbSoundDevice;   // a device exists and no sound file failed to open
extern bool gbWeakKeys;      // the lesson genre practises the player's weak keys
extern bool gbRomajiFreeOn;  // free romaji: any common spelling of the kana is right

// Back to the values the program starts with (tests use this between cases).
void resetGlobalState();

enum Mondai : qint16 { MondaiRandom = 0, MondaiWord = 1, MondaiText = 2, MondaiLesson = 3 };

}  // namespace quenor
