/*
 * Drives one screen's piece through a SoundSet. load registers a repeating player, play and stop
 * start and halt both the piece and the optional timer, and each tick asks the set to restart the
 * piece once it has stopped. play finds the piece through the set, so the piece sounds only after
 * load.
 */
#include "sound/ScreenMusic.h"

#include "sound/clsMCI.h"

#include <QObject>
#include <QTimer>

namespace quenor {

ScreenMusic::ScreenMusic(QObject* owner, QString piece, Options options) : piece_(std::move(piece)), options_(options) {
    if (!options_.ownTimer) return;
    timer_ = new QTimer(owner);
    timer_->setObjectName(QStringLiteral("tmrBGM"));
    timer_->setInterval(TickMs);
    // The connection's context is the timer, so the lambda capturing this runs only while the
    // timer exists; the destructor cuts it off sooner.
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
}

ScreenMusic::~ScreenMusic() {
    // The owner deletes the timer; it must not call back into a dead helper.
    if (timer_) QObject::disconnect(timer_, nullptr, timer_, nullptr);
}

void ScreenMusic::load() {
    player_ = std::make_shared<clsMCI>();
    player_->setRepeatMode(true);
    gzAddSound(players_, player_, piece_);
}

void ScreenMusic::unload() {
    if (timer_) timer_->stop();
    gzClearSounds(players_);
    // The set's entries are dropped first, then this member's own reference.
    player_.reset();
}

void ScreenMusic::play() {
    if (timer_) timer_->start();
    gzPlaySound(players_, piece_, 0, SoundMusic);
}

void ScreenMusic::stop() {
    if (timer_) timer_->stop();
    gzStopSounds(players_);
}

void ScreenMusic::activated() {
    if (options_.startOnActivation) play();
}

void ScreenMusic::deactivated() {
    stop();
}

void ScreenMusic::tick() {
    gzPlayRepeat(players_, piece_, SoundMusic);
}

}  // namespace quenor
