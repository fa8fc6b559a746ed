#include "sound/SdlAudioBackend.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

namespace quenor {

namespace {
constexpr int kVoiceChannel = 0;
constexpr int kChannels = 64;
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    for (auto& [id, device] : devices_) freeDevice(device);
    devices_.clear();
    Mix_HaltChannel(-1);
    if (voice_) Mix_FreeChunk(voice_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::ensureOpen() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    open_ = true;
    return true;
}

int SdlAudioBackend::waveOutDeviceCount() { return ensureOpen() ? 1 : 0; }

qint32 SdlAudioBackend::open(const QString& path) {
    if (!ensureOpen()) return 0;
    const QByteArray native = QFile::encodeName(path);
    Device device;
    if (path.endsWith(QStringLiteral(".mid"), Qt::CaseInsensitive)) {
        device.music = Mix_LoadMUS(native.constData());
        if (!device.music) return 0;
    } else {
        if (nextChannel_ >= kChannels) return 0;
        device.chunk = Mix_LoadWAV(native.constData());
        if (!device.chunk) return 0;
        device.channel = nextChannel_++;
    }
    const qint32 id = nextId_++;
    devices_[id] = device;
    return id;
}

void SdlAudioBackend::play(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    Device& d = it->second;
    if (d.music) {
        Mix_HaltMusic();
        if (Mix_PlayMusic(d.music, 0) == 0) playingMusic_ = d.music;
    } else {
        Mix_PlayChannel(d.channel, d.chunk, 0);
    }
}

void SdlAudioBackend::stop(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    Device& d = it->second;
    if (d.music) {
        if (playingMusic_ == d.music) {
            Mix_HaltMusic();
            playingMusic_ = nullptr;
        }
    } else {
        Mix_HaltChannel(d.channel);
    }
}

bool SdlAudioBackend::isStopped(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return true;
    const Device& d = it->second;
    if (d.music) return playingMusic_ != d.music || !Mix_PlayingMusic();
    return !Mix_Playing(d.channel);
}

void SdlAudioBackend::close(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    freeDevice(it->second);
    devices_.erase(it);
}

void SdlAudioBackend::freeDevice(Device& d) {
    if (d.music) {
        if (playingMusic_ == d.music) {
            Mix_HaltMusic();
            playingMusic_ = nullptr;
        }
        Mix_FreeMusic(d.music);
    }
    if (d.chunk) {
        Mix_HaltChannel(d.channel);
        Mix_FreeChunk(d.chunk);
    }
    d = Device{};
}

bool SdlAudioBackend::playVoice(const QString& path) {
    if (!ensureOpen() || Mix_Playing(kVoiceChannel)) return false;
    if (voice_) Mix_FreeChunk(voice_);
    voice_ = Mix_LoadWAV(QFile::encodeName(path).constData());
    return voice_ && Mix_PlayChannel(kVoiceChannel, voice_, 0) == kVoiceChannel;
}

}  // namespace quenor
