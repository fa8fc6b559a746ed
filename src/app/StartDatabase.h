#pragma once

#include "core/DataPaths.h"

namespace quenor {

// The folders of this run of the program (see core/DataPaths.h).
DataPaths currentDataPaths();

// Makes the player's database ready before any screen reads it (created on
// the first start, schema and material brought up to date). A database that
// cannot be used is reported in the error box and gives false; a newer
// material that cannot be put in is reported and the game goes on with the
// old one.
bool mbPrepareDatabase(const DataPaths& paths);

}  // namespace quenor
