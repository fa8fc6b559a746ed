#pragma once

#include <QString>

namespace quenor {

// The audio system behind the sound players: SDL2_mixer in the program, a
// recording fake in rule tests. Device ids are positive; 0 means "none".
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Number of wave output devices: 0 when no device can be opened.
    virtual int waveOutDeviceCount() = 0;
    // Opens a .wav effect or a .mid piece; 0 when it cannot be opened.
    virtual qint32 open(const QString& path) = 0;
    // Plays from the beginning without waiting (also when already playing).
    virtual void play(qint32 device) = 0;
    virtual void stop(qint32 device) = 0;
    // True once the sound has played to its real end or was stopped.
    virtual bool isStopped(qint32 device) = 0;
    virtual void close(qint32 device) = 0;
    // One-shot voice clip on its own channel; refused (false) while a voice
    // still plays, never queued.
    virtual bool playVoice(const QString& path) = 0;
};

}  // namespace quenor
