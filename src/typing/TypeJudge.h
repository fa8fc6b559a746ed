#pragma once

#include "typing/TypeRecord.h"

#include <QChar>
#include <QString>

namespace quenor {

// History codes of a judged key.
enum Rireki : qint16 {
    RirekiClean = 0,      // right, the key before was right (or none)
    RirekiCorrected = 1,  // right after one or more wrong keys
    RirekiMiss = 2,       // the first wrong key on this character
    RirekiSurplus = 3,    // a further wrong key on the same character
};

// A key's character is typed text only when it is printable: control
// characters (below U+0020, and Delete, which arrives as U+007F) never are.
bool isTypedCharacter(QChar c);

// Compares the typed character with the expected one exactly (case and width
// matter). riResult 0 right, 1 wrong. An empty expected character (past the
// end of the text) shows a box, gives 0 and returns false.
bool mbKeyJudge(const QString& lsChar, QChar vKey, qint16& riResult);

// Counts a word at its first judged key and notes when its last character has
// been typed right. viNewPos is the 1-based position after this key.
bool mbGetWordCnt(const QString& vsMondai, const QString& vsChar, qint16 viNewPos, qint16 viResult, qint16& riWordCnt,
                  bool& rbWordEnd);

// The new history code from the previous one and this key's result (0 or 1).
qint16 miGetRireki(qint16 viRireki, qint16 viResult);

// Character misses once per character, surplus keys for every further wrong
// key, word misses once per word (never on a space).
bool mbMissCount(const QString& vsChar, qint16 viRireki, bool& rbWordClean, qint16& riCharMiss, qint16& riWordMiss,
                 qint16& riSurplus);

// Judges one key against the problem text at riPos. Works on copies and
// writes position, code, counters and word flags back only when every step
// succeeded.
void mzInKeyCheck(QChar vKey, const QString& vsMondai, qint16& riPos, qint16& riRireki, typResult& rtResult,
                  bool& rbWordClean, bool& rbWordEnd);

}  // namespace quenor
