#pragma once

#include "sound/clsMCI.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace quenor {

// The music flag of the play procedures: 0 plays as an effect (gated by
// gbSeOn), any other value as music (gated by gbBgmOn).
constexpr qint16 SoundEffect = 0;
constexpr qint16 SoundMusic = -1;

// A screen's players keyed by file name ("BGM21.mid"), in the order added.
class SoundSet {
public:
    void add(const QString& key, std::shared_ptr<clsMCI> player);
    clsMCI* find(const QString& key) const;
    int count() const { return int(entries_.size()); }
    void removeLast() { entries_.pop_back(); }
    const std::vector<std::pair<QString, std::shared_ptr<clsMCI>>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, std::shared_ptr<clsMCI>>> entries_;
};

// Adds the player under the key and, with a sound device, opens
// SOUND/<key>. The first file that fails to open silences music and effects
// for the rest of the run.
void gzAddSound(SoundSet& set, std::shared_ptr<clsMCI> player, const QString& key);
// With the matching flag on: stops the set, plays the key from its start,
// then pauses the program for vlSleep ms. A key not in the set does nothing.
void gzPlaySound(SoundSet& set, const QString& key, qint32 vlSleep, qint16 viBgm);
// With the matching flag on: restarts the key's player if it has stopped.
void gzPlayRepeat(SoundSet& set, const QString& key, qint16 viBgm);
void gzStopSounds(SoundSet& set);
void gzClearSounds(SoundSet& set);

// The typing screen's one-shot voice clip from SOUND/, played on its own
// channel; false when refused because a voice still plays.
bool gbPlayVoice(const QString& key);

}  // namespace quenor
