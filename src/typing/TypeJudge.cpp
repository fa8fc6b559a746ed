/*
 * Judges one typed key against the problem text and updates the run's counters. mzInKeyCheck
 * chains the steps in order: mbKeyJudge compares the key with the character at the 1-based
 * position, mbGetWordCnt counts words, miGetRireki derives the history code, and mbMissCount adds
 * the misses. A step that returns false stops the judging before anything is written back to the
 * caller.
 */
#include "typing/TypeJudge.h"

#include "core/MessageBox.h"

namespace quenor {

namespace {

bool isSpace(const QString& c) {
    return c == QStringLiteral(" ");
}

// Positions are 1-based, as the run keeps them. A position of 0, a negative one or one past the
// end gives an empty text, which mbKeyJudge reports as an error.
QString charAt(const QString& text, qint32 pos1) {
    if (pos1 < 1 || pos1 > text.size()) return {};
    return QString(text.at(pos1 - 1));
}

}  // namespace

bool isTypedCharacter(QChar c) {
    const char16_t code = c.unicode();
    // Example: Tab (U+0009) and Enter (U+000D) are rejected. Space (U+0020) passes, and so does
    // any character above Delete, kana included.
    return code >= 0x20 && code != 0x7F;
}

bool mbKeyJudge(const QString& lsChar, QChar vKey, qint16& riResult) {
    if (lsChar.isEmpty()) {
        giMsgBox(QStringLiteral("Error in:mzInKeyCheck lsChar=空文字"));
        riResult = 0;
        return false;
    }
    // A one-character text against one QChar: "A" and "a" differ, and so do a full-width and a
    // half-width letter.
    riResult = lsChar == QString(vKey) ? 0 : 1;
    return true;
}

bool mbGetWordCnt(const QString& vsMondai, const QString& vsChar, qint16 viNewPos, qint16 viResult, qint16& riWordCnt,
                  bool& rbWordEnd) {
    if (vsChar.isEmpty()) {
        giMsgBox(QStringLiteral("Error in:mbGetWordCnt vsChar=空文字"));
        return false;
    }
    // A space neither opens a word nor clears rbWordEnd, so the word after it is counted at its
    // first character.
    if (isSpace(vsChar)) return true;  // spaces belong to no word
    // rbWordEnd set means the previous word is finished, or none has begun. This key opens a word
    // even when it is wrong.
    if (rbWordEnd) {
        rbWordEnd = false;
        riWordCnt = qint16(riWordCnt + 1);
    }
    // Example: text "ab cd". A right 'b' at position 2 gives newPos 3, a space, so the word ends.
    // A right 'd' at 5 gives newPos 6, past the size. A wrong key keeps newPos and never ends a
    // word.
    if (viResult == 0 && (viNewPos > vsMondai.size() || isSpace(charAt(vsMondai, viNewPos)))) rbWordEnd = true;
    return true;
}

qint16 miGetRireki(qint16 viRireki, qint16 viResult) {
    if (viRireki < 0 || viRireki > 3) {
        giMsgBox(QStringLiteral("Error in:miGetRireki") + CrLf + QStringLiteral("viRireki=") +
                 QString::number(viRireki));
        return 0;
    }
    if (viResult != 0 && viResult != 1) {
        giMsgBox(QStringLiteral("Error in:miGetRireki") + CrLf + QStringLiteral("viResult=") +
                 QString::number(viResult));
        return 0;
    }
    // Codes 2 and 3 both mean the current character already had a wrong key. Example: previous 2
    // and wrong again gives 3; previous 3 and right gives 1; previous 1 and right gives 0.
    const bool previousWrong = viRireki >= RirekiMiss;
    if (viResult == 0) return previousWrong ? RirekiCorrected : RirekiClean;
    return previousWrong ? RirekiSurplus : RirekiMiss;
}

bool mbMissCount(const QString& vsChar, qint16 viRireki, bool& rbWordClean, qint16& riCharMiss, qint16& riWordMiss,
                 qint16& riSurplus) {
    switch (viRireki) {
        case RirekiClean:
        case RirekiCorrected:
            // A space typed right closes the word for word-miss purposes.
            if (isSpace(vsChar)) rbWordClean = true;
            return true;
        case RirekiMiss:
            riCharMiss = qint16(riCharMiss + 1);
            // A miss on a space counts only as a character miss. A word miss counts at most once
            // until a space typed right sets rbWordClean again.
            if (!isSpace(vsChar) && rbWordClean) {
                rbWordClean = false;
                riWordMiss = qint16(riWordMiss + 1);
            }
            return true;
        case RirekiSurplus:
            // Surplus keys leave the character misses and the word flag as they were.
            riSurplus = qint16(riSurplus + 1);
            return true;
        default:
            giMsgBox(QStringLiteral("Error in:mzInKeyCheck riRireki=") + QString::number(viRireki));
            return false;
    }
}

void mzInKeyCheck(QChar vKey, const QString& vsMondai, qint16& riPos, qint16& riRireki, typResult& rtResult,
                  bool& rbWordClean, bool& rbWordEnd) {
    const QString lsChar = charAt(vsMondai, riPos);
    qint16 result = 0;
    if (!mbKeyJudge(lsChar, vKey, result)) return;

    // Only a right key advances; after a wrong key the same character is expected again.
    const qint16 newPos = result == 0 ? qint16(riPos + 1) : riPos;
    qint16 words = rtResult.入力単語数;
    bool wordEnd = rbWordEnd;
    if (!mbGetWordCnt(vsMondai, lsChar, newPos, result, words, wordEnd)) return;

    const qint16 rireki = miGetRireki(riRireki, result);
    bool wordClean = rbWordClean;
    qint16 charMiss = rtResult.文字ミス数;
    qint16 wordMiss = rtResult.単語ミス数;
    qint16 surplus = rtResult.余分Key;
    if (!mbMissCount(lsChar, rireki, wordClean, charMiss, wordMiss, surplus)) return;

    // Takes the position this key was judged at, before the advance, whether the key was right or
    // wrong. TypeRun::countKey reads it back to find the expected character.
    rtResult.入力文字数 = riPos;
    rtResult.入力単語数 = words;
    rtResult.文字ミス数 = charMiss;
    rtResult.余分Key = surplus;
    rtResult.単語ミス数 = wordMiss;
    riPos = newPos;
    riRireki = rireki;
    rbWordClean = wordClean;
    rbWordEnd = wordEnd;
}

}  // namespace quenor
