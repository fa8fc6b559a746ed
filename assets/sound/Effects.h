#pragma once

// The game's sound effects, synthesized sample by sample (44.1 kHz mono).

#include <cstdint>
#include <string>
#include <vector>

namespace quenor::soundgen {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

struct Effect {
    std::string fileName;  // "SE3Key.wav"
    Samples samples;
};

// Every synthesized effect file of the SOUND folder (the voices come from
// the speech synthesizer instead).
std::vector<Effect> allEffects();

// 16-bit PCM mono WAV; short fades at both ends so no effect starts or stops
// with a click.
bool saveWav(const std::string& path, Samples samples);

}  // namespace quenor::soundgen
