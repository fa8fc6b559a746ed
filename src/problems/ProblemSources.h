#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quenor {

// The problem sources of the typing screen and the run's time limit. Each
// reads the genre and level from giMondai and giLevel, draws through
// glRandom (the random port) and reports its own failures in the error box.
// On false the output parameter is left untouched.

// The screen whose name heads the reports of mbTango and mbBunsho.
inline const QString kProblemScreenName = QStringLiteral("frmType");

// Genre 0: 75 random letter groups of 1 to 8 characters drawn from the
// level's pool in T10_RANDAM; any other genre (the untimed practice genre 3):
// 30 groups. Above level 5 each group's first character is upper case.
bool mbRandom(QString& rsMondai);
// One item a problem text was built from: a word (bunrui 0), a fragment of
// section 1 to 3, or a particle between fragments (bunrui kParticle). The
// text is its items joined by single spaces.
struct ProblemPick {
    QString romaji;
    int bunrui = 0;
};
inline constexpr int kParticle = -1;

// 75 words from the level's window of T11_WORD (ordered by Difficulty).
// `picks`, when given, receives the words in text order.
bool mbTango(QString& rsMondai, QList<ProblemPick>* picks = nullptr);
// 18 sentences "<1> ha|ga <2> de|ni <3>" from the level's windows of the
// three fragment lists of T12_STORY. `picks`, when given, receives the
// fragments and particles in text order.
bool mbBunsho(QString& rsMondai, QList<ProblemPick>* picks = nullptr);
// The limit in whole seconds for a text of viLen characters:
// viLen * T40_タイムアウト.時間 / 1000, truncated. Genre 3 returns true at
// once and leaves riLimitTime unchanged.
bool mbGetLimitTime(qint16 viLen, qint16& riLimitTime);

// The source of the current genre: 0 and 3 mbRandom (3 with gbWeakKeys:
// mbWeakKeys), 1 mbTango, 2 mbBunsho.
// Any other genre fetches nothing and returns false without a box.
// `picks` receives the items of a word or sentence text (none for the
// random genres).
bool mbMondaiFetch(QString& rsMondai, QList<ProblemPick>* picks = nullptr);

// The rows of a Difficulty-ordered list of n rows that level L draws from:
// its L-th tenth widened by half a tenth on each side (level 1 only towards
// harder rows). The window is rows start .. start+take-1, cut at the end of
// the list; fewer than 10 rows give an empty window.
struct LevelWindow {
    qint32 start = 0;
    qint32 take = 0;
};
LevelWindow levelWindow(qint32 n, qint16 level);

// The rows of `rows` (already in list order) that the window covers.
QStringList windowRows(const QStringList& rows, const LevelWindow& window);

// An index into a window of `count` items: the mean of two uniform draws
// Rnd(0..count-1), so the middle is the likeliest. Two draws are made even
// for an empty window; the caller's index check then fails (error 9).
qint32 pickFromWindow(qint32 count);

}  // namespace quenor
