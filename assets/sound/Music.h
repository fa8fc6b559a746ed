#pragma once

// The five pieces of background music, composed by rule from a few
// hand-chosen ingredients per piece (key, tempo, chords, rhythms, band).

#include "MidiWriter.h"

#include <string>
#include <vector>

namespace quenor::soundgen {

struct Piece {
    std::string fileName;  // "BGM21.mid"
    MidiFile midi;
};

std::vector<Piece> allMusic();

}  // namespace quenor::soundgen
