#pragma once

#include <QString>

namespace quenor {

// Free romaji, stored with the other settings in the management row of
// T50_KANRIMST (ROMAJIFREE, 0 or 1). Unlike the sound settings it is read
// with or without a sound device.

// Reads the setting into gbRomajiFreeOn. A file that cannot tell leaves it
// off, so the game judges exactly the fixed text.
void mzReadRomajiSetting();

// The statement that stores the setting (0 or 1).
QString msRomajiFreeUpdateSql(int on);

}  // namespace quenor
