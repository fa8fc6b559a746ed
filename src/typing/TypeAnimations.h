#pragma once

#include <QString>

#include <array>
#include <functional>

namespace quenor {

class SoundSet;

// The ten fuse images along the top of the typing screen. picture(i) is the
// BOM picture number image i shows: 0/1/2 unlit first/middle/last piece,
// 3/4/5 lit.
class Fuse {
public:
    // All unlit; in the lesson genre (3) all lit from the start.
    void reset(qint16 genre);
    // Lights at most one more image once elapsed / limit has reached the next
    // tenth. Returns the index of the image lit, or -1. A limit of 0 counts as
    // fully burnt.
    int mzBombTick(qint16 limit, qint16 elapsed);
    int picture(int image) const { return pictures_[size_t(image)]; }
    int count() const { return count_; }

private:
    std::array<int, 10> pictures_{};
    int count_ = 0;
};

// The frog beside the keyboard: status pictures KLS0-3 (neutral, wrong key,
// time-out, clear) and idle pictures KLA0-3.
class Kael {
public:
    // Index 0-3 shows a status picture; 9 is the run's tick (idle pictures).
    // Returns the picture name to show ("KLS1", "KLA2"), or an empty text when
    // nothing changes.
    QString mzKaelSet(int index);
    int countdown() const { return countdown_; }
    int idleIndex() const { return idleIndex_; }
    void resetCountdown() { countdown_ = 0; }

private:
    int countdown_ = 0;
    int idleIndex_ = 0;
};

// The level character beside the level badge: five frames, one per key.
class LevelCharacter {
public:
    void reset() { frame_ = 0; }
    // The frame to show now (LVC + level + frame); advances to the next.
    int mzLvcNext();

private:
    int frame_ = 0;
};

// The explosion after a time-out: frames 0, 1, 2, each with its SE3Bom sound
// and one second, then one more second. showFrame(n) shows TOUT<n> and
// repaints at once.
void mzTimeOutShow(SoundSet& effects, const std::function<void(int)>& showFrame);

}  // namespace quenor
