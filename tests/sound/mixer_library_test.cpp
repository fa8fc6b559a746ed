// Which SDL_mixer and SDL the game opens, and what opening them costs: the
// game's own builds beside the executable. They bring none of the window
// system's libraries, and leave FluidSynth (and the dozen libraries it
// brings) unopened until the first piece of music is loaded.
// A program of its own, so no earlier test has played a piece already.
#include "MidiWriter.h"
#include "sound/SdlAudioBackend.h"
#include "sound/SdlLibrary.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

bool isLoaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

bool fluidSynthIsLoaded() {
    return isLoaded("libfluidsynth.so.3");
}

std::string programFolderFile(const char* name) {
    return QFileInfo(QStringLiteral(QUENOR_PROGRAM_DIR "/") + QString::fromLatin1(name))
        .canonicalFilePath()
        .toStdString();
}

std::string fileOfFunction(const void* function) {
    Dl_info info{};
    if (!dladdr(function, &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath().toStdString();
}

}  // namespace

TEST(MixerLibraryTest, TheProgramFoldersMixerAndSdlOpenFluidSynthOnlyForTheFirstPiece) {
    SdlAudioBackend audio;
    ASSERT_EQ(audio.waveOutDeviceCount(), 1) << "the dummy audio driver should open";
    EXPECT_EQ(fileOfFunction(reinterpret_cast<const void*>(sdl().OpenAudio)),
              programFolderFile("libSDL2_mixer-2.0.so.0"));
    EXPECT_EQ(fileOfFunction(reinterpret_cast<const void*>(sdl().InitSubSystem)),
              programFolderFile("libSDL2-2.0.so.0"));
    // Libraries of SDL's video back ends that nothing else in this test loads.
    for (const char* video : {"libwayland-client.so.0", "libdecor-0.so.0", "libgbm.so.1", "libXrandr.so.2"})
        EXPECT_FALSE(isLoaded(video)) << "opening SDL loaded " << video;
    EXPECT_FALSE(fluidSynthIsLoaded()) << "opening the mixer opened FluidSynth";

    QTemporaryDir dir;
    soundgen::MidiFile f(480);
    soundgen::MidiTrack& t = f.addTrack();
    t.tempo(0, 120);
    t.program(0, 0, 0);
    t.note(0, 480, 0, 72, 100);
    t.endAt(960);
    const QString path = dir.filePath(QStringLiteral("piece.mid"));
    ASSERT_TRUE(f.save(path.toStdString()));
    const qint32 piece = audio.open(path);
    ASSERT_NE(piece, 0);
    EXPECT_FALSE(fluidSynthIsLoaded()) << "a piece is only checked when it is opened";

    audio.play(piece);
    EXPECT_FALSE(audio.isStopped(piece)) << "the piece plays through the sound font";
    EXPECT_TRUE(fluidSynthIsLoaded());
}
