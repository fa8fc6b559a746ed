#pragma once

#include "core/KeyTally.h"
#include "problems/ProblemJapanese.h"
#include "sound/ScreenMusic.h"
#include "sound/SoundSet.h"
#include "typing/FreeRomaji.h"
#include "typing/JapaneseBand.h"
#include "typing/KeyGuide.h"
#include "typing/TypeAnimations.h"
#include "typing/TypeRecord.h"
#include "typing/TypeText.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace quenor {

// What the typing screen shows of a run. The run calls these as it changes
// something the player sees; each repaints its part at once.
class TypeRunView {
public:
    virtual ~TypeRunView() = default;
    virtual void textChanged() = 0;                        // the text window
    virtual void keyboardChanged() = 0;                    // picKeyBoad(0)
    virtual void fuseChanged() = 0;                        // all ten fuse images
    virtual void kaelChanged(const QString& picture) = 0;  // "KLS1", "KLA2"
    virtual void levelCharacterChanged(int frame) = 0;     // LVC<level><frame>
    virtual void setTimerEnabled(bool on) = 0;             // the 100 ms tick
    virtual void timeOutBegin() = 0;                       // hide the controls, FTOUT, show picBomb
    virtual void timeOutFrame(int n) = 0;                  // TOUT<n>, repainted at once
    virtual void repaintNow() = 0;                         // before a blocking pause
    virtual void keyShown() = 0;                           // a key's changes, painted at once
    // The run is over and stored: the lesson genre goes back to the menu,
    // the others to the result screen; the typing screen hides.
    virtual void runFinished(bool lesson) = 0;
};

// Where a run's problem comes from: the text of the current genre and level,
// its time limit, its display layout and its word count.
struct ProblemSource {
    std::function<bool(QString&)> fetch;
    std::function<bool(qint16, qint16&)> limit;
    std::function<QString(const QString&)> layout;
    std::function<qint16(const QString&)> wordCount;
    // The Japanese of the text just fetched (word and sentence genres);
    // none when unset or empty.
    std::function<QList<JapanesePiece>()> japanese;
};

inline const QString kTypeMusic = QStringLiteral("BGM31.mid");

// One run on the typing screen from its problem to its stored result: the
// run state, the key event, the 100 ms tick and the end of the run. Works
// without widgets; the screen supplies the view and the pictures.
class TypeRun {
public:
    TypeRun(TypeRunView& view, ProblemSource source);
    void setProblemSource(ProblemSource source) { source_ = std::move(source); }

    // Registers the music player and the effect players (SOUND/ files).
    void mzLoadSounds();
    // Fetch and lay out a problem and arm the run; false (and nothing armed)
    // when the source or the time limit fails.
    bool mzMondaiSet();
    // Resets the run state and the display (mzInitRtc, mzInitValue, mzInitDisp).
    void mzInitAll();
    // One typed character. Backspace, tab, enter and escape never reach here.
    void Form_KeyPress(QChar key);
    // The 100 ms tick.
    void tmrInterval_Timer();
    // Ends the run with "clear" or "Time Out".
    void mzTypeEnd(const QString& reason);
    // Music rule of the screen.
    void Form_Activate();
    void Form_Deactivate();

    // Whole seconds since the first key.
    qint32 elapsedSeconds() const;

    // The Japanese of what is being typed now (the band under the text).
    BandContent band() const;
    // The Japanese of the run's items, placed in the text as it is spelled now.
    const QList<JapanesePiece>& japanese() const { return japanese_; }
    // Free romaji is judging this run.
    bool freeRomaji() const { return free_.has_value(); }
    // The character the next key is judged against (empty past the end).
    QChar expectedChar() const;

    // The screen's sound sets (the screen registers the players at its load).
    ScreenMusic music{nullptr, kTypeMusic, {.ownTimer = false}};
    SoundSet mcolSE;

    // Pictures of the run.
    KeyGuide guide;
    Fuse fuse;
    Kael kael;
    LevelCharacter lvc;
    TypeText rtc;

    // Run state.
    QString msMondai;
    qint16 miMondaiLen = 0;
    bool mbReady = false;
    bool mbRunning = false;
    QDateTime mdStart;
    qint16 miLimit = 0;
    qint16 miPos = 1;
    qint16 miRireki = 0;
    bool mbWordClean = true;
    bool mbWordEnd = true;
    QString msPrevKey;
    typResult mtResult;
    KeyTally mtKeys;  // the run's per-key counts
    qint16 miMissWait = 0;
    qint16 miVoiceWait = 0;
    qint16 miVoiceGap = 0;

private:
    void mzRespell(QChar key);
    void countKey(QChar key, std::optional<qint32> interval);
    void showKael(const QString& picture);
    void mzInitValue();
    void mzInitDisp();

    TypeRunView& view_;
    ProblemSource source_;
    QList<JapanesePiece> japanese_;
    std::optional<FreeRomaji> free_;
};

// The wall clock cut to the whole second.
QDateTime wholeSecondNow();

}  // namespace quenor
