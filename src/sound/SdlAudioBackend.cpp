#include "sound/SdlAudioBackend.h"

#include "core/Logging.h"
#include "sound/MidiLength.h"
#include "sound/SdlLibrary.h"

#include <QFile>

namespace quenor {

namespace {
constexpr int kVoiceChannel = 0;
constexpr int kInitialChannels = 32;

// A RIFF WAVE file by its first twelve bytes: such a file is decoded when it
// first plays. Anything else goes to the mixer at once, so a file it cannot
// read is still refused when it is opened.
bool isWaveFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.endsWith("WAVE");
}

std::optional<double> lengthOfMidiFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return midiLengthSeconds(file.readAll());
}
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    sdl().HaltChannel(-1);
    sdl().HaltMusic();
    for (auto& [id, device] : devices_) freeDevice(device);
    devices_.clear();
    if (voice_) sdl().FreeChunk(voice_);
    sdl().CloseAudio();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::ensureOpen() {
    if (tried_) return open_;
    tried_ = true;
    if (!SdlLibrary::load()) {
        qCDebug(lcSound) << "no mixer library:" << SdlLibrary::loadError();
        return false;
    }
    // The program reads no SDL events: SDL's own SIGINT and SIGTERM handlers
    // would turn a logout's or Ctrl+C's request to end into an event nobody
    // reads, and the game would keep running.
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qCDebug(lcSound) << "no audio subsystem:" << sdl().GetError();
        return false;
    }
    if (sdl().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        qCDebug(lcSound) << "the mixer does not open:" << sdl().GetError();
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelCount_ = sdl().AllocateChannels(kInitialChannels);
    // The voice channel is never handed to an effect.
    sdl().ReserveChannels(1);
    for (int c = channelCount_ - 1; c > kVoiceChannel; --c) freeChannels_.push_back(c);
    open_ = true;
    return true;
}

int SdlAudioBackend::waveOutDeviceCount() {
    return ensureOpen() ? 1 : 0;
}

// Channels of closed players are handed out again, so screens that are loaded
// over and over never run out of them.
int SdlAudioBackend::takeChannel() {
    if (freeChannels_.empty()) {
        const int grown = sdl().AllocateChannels(channelCount_ * 2);
        for (int c = grown - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
        channelCount_ = grown;
        if (freeChannels_.empty()) return -1;
    }
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

qint32 SdlAudioBackend::open(const QString& path) {
    if (!ensureOpen()) return 0;
    const QByteArray native = QFile::encodeName(path);
    Device device;
    if (path.endsWith(QStringLiteral(".mid"), Qt::CaseInsensitive)) {
        // A missing or unreadable piece is refused now, as loading it would be.
        device.lengthSeconds = lengthOfMidiFile(path);
        if (!device.lengthSeconds) return 0;
        device.musicPath = path;
    } else {
        if (isWaveFile(path)) {
            device.effectPath = native;
        } else {
            device.chunk = sdl().LoadWAV(native.constData());
            if (!device.chunk) return 0;
        }
        device.channel = takeChannel();
        if (device.channel < 0) {
            freeDevice(device);
            return 0;
        }
    }
    const qint32 id = nextId_++;
    devices_[id] = std::move(device);
    return id;
}

Mix_Chunk* SdlAudioBackend::decodedChunk(Device& d) {
    if (!d.chunk && !d.effectPath.isEmpty()) {
        d.chunk = sdl().LoadWAV(d.effectPath.constData());
        // A file that cannot be decoded stays silent and is not read again.
        d.effectPath.clear();
    }
    return d.chunk;
}

void SdlAudioBackend::unloadMusic() {
    const auto it = devices_.find(loadedMusic_);
    loadedMusic_ = 0;
    playingMusic_ = 0;
    if (it == devices_.end() || !it->second.music) return;
    sdl().HaltMusic();
    sdl().FreeMusic(it->second.music);
    it->second.music = nullptr;
}

void SdlAudioBackend::play(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    Device& d = it->second;
    if (!d.musicPath.isEmpty()) {
        sdl().HaltMusic();
        playingMusic_ = 0;
        if (loadedMusic_ != id) {
            unloadMusic();
            d.music = sdl().LoadMUS(QFile::encodeName(d.musicPath).constData());
            if (!d.music) return;
            loadedMusic_ = id;
        }
        if (sdl().PlayMusic(d.music, 0) == 0) {
            playingMusic_ = id;
            d.startedAt = Clock::now();
        }
    } else if (Mix_Chunk* chunk = decodedChunk(d)) {
        sdl().PlayChannel(d.channel, chunk, 0);
    }
}

void SdlAudioBackend::stop(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    Device& d = it->second;
    if (!d.musicPath.isEmpty()) {
        // A stopped piece gives its sound font back.
        if (loadedMusic_ == id) unloadMusic();
    } else {
        sdl().HaltChannel(d.channel);
    }
}

bool SdlAudioBackend::musicPlaying(qint32 id, const Device& d) const {
    if (playingMusic_ != id || !d.music || !sdl().PlayingMusic()) return false;
    if (!d.lengthSeconds) return true;
    const std::chrono::duration<double> elapsed = Clock::now() - d.startedAt;
    return elapsed.count() < *d.lengthSeconds;
}

bool SdlAudioBackend::isStopped(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return true;
    const Device& d = it->second;
    if (!d.musicPath.isEmpty()) return !musicPlaying(id, d);
    return !sdl().Playing(d.channel);
}

void SdlAudioBackend::close(qint32 id) {
    const auto it = devices_.find(id);
    if (it == devices_.end()) return;
    freeDevice(it->second);
    devices_.erase(it);
}

void SdlAudioBackend::freeDevice(Device& d) {
    if (d.music) {
        sdl().HaltMusic();
        sdl().FreeMusic(d.music);
        loadedMusic_ = 0;
        playingMusic_ = 0;
    }
    if (d.channel >= 0) {
        sdl().HaltChannel(d.channel);
        freeChannels_.push_back(d.channel);
    }
    if (d.chunk) sdl().FreeChunk(d.chunk);
    d = Device{};
}

bool SdlAudioBackend::playVoice(const QString& path) {
    // A voice that still plays is neither cut off nor queued behind.
    if (!ensureOpen() || sdl().Playing(kVoiceChannel)) return false;
    if (voice_) sdl().FreeChunk(voice_);
    voice_ = sdl().LoadWAV(QFile::encodeName(path).constData());
    return voice_ && sdl().PlayChannel(kVoiceChannel, voice_, 0) == kVoiceChannel;
}

}  // namespace quenor
