// Loading the typing screen's sounds: its music and fifteen effects opened
// from the built SOUND folder on the real mixer (dummy audio driver); and the
// first play of one of its effects, which decodes it.
#include "core/GlobalState.h"
#include "sound/SdlAudioBackend.h"
#include "sound/SoundSet.h"
#include "support/FakePorts.h"
#include "support/TestProgram.h"

#include <QStringList>

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

using namespace quenor;

namespace {

QStringList typingScreenSounds() {
    QStringList keys;
    for (int i = 0; i <= 4; ++i) keys << QStringLiteral("SE3NGi%1.wav").arg(i);
    keys << QStringLiteral("SE3Click.wav") << QStringLiteral("SE3Key.wav") << QStringLiteral("SE3NG.wav")
         << QStringLiteral("SE3Clear.wav") << QStringLiteral("SE3TOut.wav");
    for (int i = 0; i <= 2; ++i) keys << QStringLiteral("SE3Bom%1.wav").arg(i);
    return keys;
}

// state.range(0): 1 opens the music, 2 the effects, 3 both (the screen's load).
void BM_OpenTypingScreenSounds(benchmark::State& state) {
    const bool withMusic = state.range(0) & 1;
    const bool withEffects = state.range(0) & 2;
    test::FakePlatform fake(test::builtProgramFolder());
    SdlAudioBackend audio;
    platform().audio = &audio;
    if (audio.waveOutDeviceCount() == 0) {
        state.SkipWithError("no audio device");
        return;
    }
    const QStringList effects = typingScreenSounds();
    for (auto _ : state) {
        gbSoundDevice = true;
        SoundSet music, sounds;
        auto bgm = std::make_shared<clsMCI>();
        bgm->setRepeatMode(true);
        if (withMusic) gzAddSound(music, bgm, QStringLiteral("BGM31.mid"));
        if (withEffects)
            for (const QString& key : effects) gzAddSound(sounds, std::make_shared<clsMCI>(), key);
        if (!gbSoundDevice) state.SkipWithError("a sound file failed to open");
        state.PauseTiming();
        gzClearSounds(music);
        gzClearSounds(sounds);
        bgm.reset();
        state.ResumeTiming();
    }
    platform().audio = &fake.audio;
}
BENCHMARK(BM_OpenTypingScreenSounds)
    ->Arg(3)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// state.range(0): the effect's index in typingScreenSounds(). The open is
// left out of the time: the first play decodes the file and starts it.
void BM_FirstPlayOfATypingEffect(benchmark::State& state) {
    test::FakePlatform fake(test::builtProgramFolder());
    SdlAudioBackend audio;
    if (audio.waveOutDeviceCount() == 0) {
        state.SkipWithError("no audio device");
        return;
    }
    const QString key = typingScreenSounds().at(int(state.range(0)));
    const QString path = test::builtProgramFolder() + QStringLiteral("/SOUND/") + key;
    for (auto _ : state) {
        state.PauseTiming();
        const qint32 id = audio.open(path);
        state.ResumeTiming();
        audio.play(id);
        state.PauseTiming();
        audio.close(id);
        state.ResumeTiming();
    }
    state.SetLabel(key.toStdString());
}
BENCHMARK(BM_FirstPlayOfATypingEffect)
    ->DenseRange(0, int(typingScreenSounds().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
