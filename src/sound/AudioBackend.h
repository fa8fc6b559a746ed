#pragma once

#include <QString>

namespace quenor {

// The audio system behind the sound players: the SDL2_mixer implementation
// in the program, a recording fake in rule tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Number of wave output devices: 0 when no device can be opened.
    virtual int waveOutDeviceCount() = 0;
};

}  // namespace quenor
