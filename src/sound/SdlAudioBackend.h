#pragma once

#include "core/AudioBackend.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace quenor {

// The audio back end on SDL2_mixer: each effect owns a mixer channel, music
// plays as Mix_Music through FluidSynth, voices on a reserved channel. The
// mixer opens on first use; when it cannot open there is no wave device.
// FluidSynth loads the whole sound font for every piece it loads, so a piece
// is checked when it is opened but loaded only when it plays, and only the
// piece played last stays in memory. An effect's file is checked when it is
// opened and decoded when it first plays: most of a screen's effects are
// never heard in a run, and decoded samples are twice the file (mono to the
// mixer's stereo).
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int waveOutDeviceCount() override;
    qint32 open(const QString& path) override;
    void play(qint32 device) override;
    void stop(qint32 device) override;
    bool isStopped(qint32 device) override;
    void close(qint32 device) override;
    bool playVoice(const QString& path) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Device {
        Mix_Chunk* chunk = nullptr;
        QByteArray effectPath;       // an effect not decoded yet: its file
        Mix_Music* music = nullptr;  // loaded while this is the current piece
        QString musicPath;           // a piece: its file
        int channel = -1;
        // Length of a MIDI piece: FluidSynth reports it as playing for a few
        // seconds after its last note, so its end is told by our own clock.
        std::optional<double> lengthSeconds;
        Clock::time_point startedAt;
    };
    bool ensureOpen();
    Mix_Chunk* decodedChunk(Device& d);
    int takeChannel();
    void freeDevice(Device& d);
    bool musicPlaying(qint32 id, const Device& d) const;
    void unloadMusic();

    bool tried_ = false;
    bool open_ = false;
    qint32 nextId_ = 1;
    int channelCount_ = 0;
    std::vector<int> freeChannels_;
    std::map<qint32, Device> devices_;
    Mix_Chunk* voice_ = nullptr;
    qint32 loadedMusic_ = 0;   // the one piece whose music is loaded
    qint32 playingMusic_ = 0;  // the piece last started, 0 after a stop
};

}  // namespace quenor
