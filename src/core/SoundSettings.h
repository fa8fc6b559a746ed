#pragma once

#include <QString>

#include <optional>

namespace quenor {

// The three sound settings of the management row of T50_KANRIMST.
struct SoundSettings {
    bool bgmOn = false;
    bool seOn = false;
    bool qModeOn = false;
};

// Reads BGMON, SEON and QMODE (a value above 0 is on). Throws AppError: no
// database, no management row, a Null or a text that is no number.
SoundSettings readSoundSettings();

// Stores what the settings screen shows, over one connection: the sound
// settings when given (without a sound device they were never read and are
// not written), then free romaji. Throws AppError at the first failure.
void storeSettings(const std::optional<SoundSettings>& sound, bool romajiFree);

// The statement that stores the three check box values (0 or 1).
QString msKanriUpdateSql(int bgmOn, int seOn, int qmode);

}  // namespace quenor
