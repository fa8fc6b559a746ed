/*
 * Plays a screen's sounds through a SoundSet, an ordered list of key and player pairs that find
 * searches front to back, so the first match wins for a duplicate key. Each play call is gated by
 * gbSeOn or gbBgmOn according to the music flag, and files are not opened without a sound device.
 */
#include "sound/SoundSet.h"

#include "core/AudioBackend.h"
#include "core/GlobalState.h"
#include "core/Platform.h"

namespace quenor {

namespace {

bool flagAllows(qint16 viBgm) {
    // SoundEffect (0) checks gbSeOn; SoundMusic (-1) or any other value checks gbBgmOn.
    return viBgm == 0 ? gbSeOn : gbBgmOn;
}

QString soundPath(const QString& key) {
    return programPath(QStringLiteral("SOUND/") + key);
}

}  // namespace

void SoundSet::add(const QString& key, std::shared_ptr<clsMCI> player) {
    entries_.emplace_back(key, std::move(player));
}

clsMCI* SoundSet::find(const QString& key) const {
    for (const auto& [k, player] : entries_)
        if (k == key) return player.get();
    return nullptr;
}

void gzAddSound(SoundSet& set, std::shared_ptr<clsMCI> player, const QString& key) {
    clsMCI* added = player.get();
    // The player joins the set before the open is tried, so even a player whose file failed to
    // open is still stopped and cleared with the rest.
    set.add(key, std::move(player));
    if (!gbSoundDevice) return;
    if (!added->OpenFile(soundPath(key))) {
        gbSoundDevice = false;
        gbBgmOn = false;
        gbSeOn = false;
    }
}

void gzPlaySound(SoundSet& set, const QString& key, qint32 vlSleep, qint16 viBgm) {
    if (!flagAllows(viBgm)) return;
    // A key the set does not hold (its screen failed to load) does nothing:
    // no stop, no sound and no pause.
    clsMCI* player = set.find(key);
    if (!player) return;
    gzStopSounds(set);
    player->Play();
    if (vlSleep > 0) platform().sleep->sleepMs(vlSleep);
}

void gzPlayRepeat(SoundSet& set, const QString& key, qint16 viBgm) {
    if (!flagAllows(viBgm)) return;
    if (clsMCI* player = set.find(key)) player->PlayRepeat();
}

void gzStopSounds(SoundSet& set) {
    for (const auto& entry : set.entries()) entry.second->StopPlay();
}

void gzClearSounds(SoundSet& set) {
    while (set.count() > 0) set.removeLast();
}

bool gbPlayVoice(const QString& key) {
    AudioBackend* audio = platform().audio;
    return audio && audio->playVoice(soundPath(key));
}

}  // namespace quenor
