#pragma once

#include "sound/SoundSet.h"

#include <QString>

#include <memory>

class QObject;
class QTimer;

namespace quenor {

class clsMCI;

// The music rule the screens share: one repeating player for the screen's
// piece, registered on load and released on unload; while the music is on, a
// tick every 100 ms starts the piece again once it has ended; the piece plays
// when the screen becomes active and stops when it loses activation.
class ScreenMusic {
public:
    struct Options {
        // False for the menu, which starts its music from its own start.
        bool startOnActivation = true;
        // False for the typing screen, whose run tick repeats the piece.
        bool ownTimer = true;
    };
    static constexpr int TickMs = 100;

    // The own timer (object name "tmrBGM") is a child of `owner`.
    ScreenMusic(QObject* owner, QString piece, Options options);
    ScreenMusic(QObject* owner, QString piece) : ScreenMusic(owner, std::move(piece), Options()) {}
    ~ScreenMusic();
    ScreenMusic(const ScreenMusic&) = delete;
    ScreenMusic& operator=(const ScreenMusic&) = delete;

    // Registers a repeating player for the piece (Form_Load).
    void load();
    // Stops the timer and releases the player (Form_Unload).
    void unload();
    // Starts the timer and the piece from its beginning.
    void play();
    // Stops the timer and the piece.
    void stop();
    // The screen became active / lost its activation.
    void activated();
    void deactivated();
    // The piece again when it has ended (every tick while the music is on).
    void tick();

    const QString& piece() const { return piece_; }
    // Null without an own timer.
    QTimer* timer() const { return timer_; }

private:
    QString piece_;
    Options options_;
    QTimer* timer_ = nullptr;
    SoundSet players_;
    std::shared_ptr<clsMCI> player_;
};

}  // namespace quenor
