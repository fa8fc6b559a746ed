#pragma once

#include <QByteArray>

#include <optional>

namespace quenor {

// Playing time of a standard MIDI file (format 0 or 1) in seconds: from the
// start to its last event (the latest end-of-track), following the tempo map
// (120 beats a minute until the first tempo change). Empty when the data is
// not a well-formed standard MIDI file. The music player needs this because
// the synthesizer keeps reporting a piece as playing for seconds after its
// last note, while a looping piece must restart right at its end.
std::optional<double> midiLengthSeconds(const QByteArray& data);

}  // namespace quenor
