/*
 * Keeps the small state of the typing screen's animations: which fuse pictures are lit, the frog's
 * idle countdown and picture, and the level character's frame. Each method returns what to show,
 * and the caller draws it. mzTimeOutShow plays the three explosion frames with their sounds and
 * blocks the thread while it does.
 */
#include "typing/TypeAnimations.h"

#include "core/Platform.h"
#include "core/Utilities.h"
#include "sound/SoundSet.h"

namespace quenor {

namespace {
constexpr int kFuseImages = 10;
constexpr int kKaelWrongKeyTicks = 5;
constexpr int kLevelFrames = 5;

// Example: image 0 gives 0, image 9 gives 2, and images 1 to 8 give 1; adding 3 gives the lit form
// of the same piece.
int unlitPicture(int image) {
    return image == 0 ? 0 : image == kFuseImages - 1 ? 2 : 1;
}
}  // namespace

void Fuse::reset(qint16 genre) {
    // The lesson genre has no limit: its fuse is lit from the start.
    const int lit = genre == 3 ? 3 : 0;
    for (int i = 0; i < kFuseImages; ++i) pictures_[size_t(i)] = unlitPicture(i) + lit;
    count_ = 0;
}

// Example: limit 60, elapsed 18. With count 0, 0.3 reaches 0.1, so image 0 lights; the next call
// reaches 0.2 and lights image 1. A late tick therefore catches up one image per call.
int Fuse::mzBombTick(qint16 limit, qint16 elapsed) {
    const int n = count_;
    if (n >= kFuseImages) return -1;
    // A limit of 0 would divide by zero: such a fuse is already burnt.
    const bool due = limit <= 0 || double(elapsed) / double(limit) >= double(n + 1) / 10.0;
    if (!due) return -1;
    pictures_[size_t(n)] = unlitPicture(n) + 3;
    count_ = n + 1;
    return n;
}

QString Kael::mzKaelSet(int index) {
    int t = countdown_;
    int k = idleIndex_;
    QString shown;
    if (index >= 0 && index <= 3) {
        shown = QStringLiteral("KLS") + QString::number(index);
        // A wrong key holds the idle pictures off: counting down from 5, the idle picture comes on
        // the fifth tick.
        if (index == 1) t = kKaelWrongKeyTicks;
    } else if (index == 9) {
        t -= 1;
        // Only a countdown that has run out returns a picture on a tick; every other tick returns
        // an empty text.
        if (t <= 0) {
            k = glRandom(3, 0);
            shown = QStringLiteral("KLA") + QString::number(k);
            t = glRandom(10, 0);
        }
    }
    countdown_ = t;
    idleIndex_ = k;
    return shown;
}

int LevelCharacter::mzLvcNext() {
    const int shown = frame_;
    // Cycles 0 to 4: after frame 4 the next frame is 0.
    frame_ = shown + 1 > kLevelFrames - 1 ? 0 : shown + 1;
    return shown;
}

// Blocks the calling thread for four sleeps of one second each, three after the frames and one at
// the end.
void mzTimeOutShow(SoundSet& effects, const std::function<void(int)>& showFrame) {
    for (int n = 0; n <= 2; ++n) {
        gzPlaySound(effects, QStringLiteral("SE3Bom") + QString::number(n) + QStringLiteral(".wav"), 0, SoundEffect);
        showFrame(n);
        platform().sleep->sleepMs(1000);
    }
    platform().sleep->sleepMs(1000);
}

}  // namespace quenor
