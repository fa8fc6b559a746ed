/*
 * Synthesizes each sound effect sample by sample as floats at kSampleRate and writes them as
 * 16-bit mono WAV files. The building blocks are silence buffers, mixAt for placing one buffer
 * into another at a time offset, normalize for scaling to a target peak, a seeded Noise source and
 * a one-pole LowPass. The marimba and brass voices and the per-effect generators are built from
 * these blocks. Each effect generator ends by normalizing to its own peak. allEffects pairs every
 * effect with its file name, and saveWav fades the ends, then writes the RIFF header and the
 * clamped samples.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace quenor::soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

Samples silence(double seconds) {
    // Rounds to the nearest sample, so 0.07 s gives 3087 zeros.
    return Samples(std::size_t(std::lround(seconds * kRate)), 0.0f);
}

// Adds `part` into `into` starting at `at` seconds, growing `into` as needed.
void mixAt(Samples& into, const Samples& part, double at, float gain = 1.0f) {
    const auto start = std::size_t(std::lround(at * kRate));
    // The target only grows, so parts can be mixed in any order and into an empty buffer.
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0f);
    for (std::size_t i = 0; i < part.size(); ++i) into[start + i] += gain * part[i];
}

void normalize(Samples& s, float peak) {
    float most = 0.0f;
    for (float v : s) most = std::max(most, std::abs(v));
    // A silent buffer is left as it is; otherwise every sample is scaled so the largest magnitude
    // becomes exactly peak.
    if (most <= 0.0f) return;
    for (float& v : s) v *= peak / most;
}

// A fixed-seed noise source: the generated files are the same on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits of the state (0 to 2^24 − 1) divided by 2^23 give 0 up to just under 2,
        // so the result lies in [−1, 1).
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass filter.
class LowPass {
public:
    explicit LowPass(double cutoff) { setCutoff(cutoff); }
    // a = 1 − e^(−2π·cutoff/rate); 5000 Hz gives about 0.51, so each step moves the output about
    // half way towards the input.
    void setCutoff(double cutoff) { a_ = float(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)); }
    float step(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

double noteHz(double midi) {
    // Equal temperament with key 69 at 440 Hz: key 72 gives 440 × 2^(3/12) ≈ 523.3 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// A struck wooden bar: the marimba's partials (1, 3.9, 9.2 times the
// fundamental) decaying at different speeds, plus a short mallet knock.
Samples marimba(double hz, double seconds, double decay = 0.25, std::uint32_t seed = 7) {
    Samples s = silence(seconds);
    Noise noise(seed);
    LowPass knock(hz * 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        double v = std::sin(2 * kPi * hz * t) * std::exp(-t / decay);
        // Upper partials die faster: with decay 0.25 s the 3.9× partial uses 0.055 s and the 9.2×
        // one 0.02 s, while the filtered-noise knock fades in about 4 ms.
        v += 0.35 * std::sin(2 * kPi * hz * 3.9 * t) * std::exp(-t / (decay * 0.22));
        v += 0.12 * std::sin(2 * kPi * hz * 9.2 * t) * std::exp(-t / (decay * 0.08));
        v += 0.5 * knock.step(noise.next()) * std::exp(-t / 0.004);
        s[i] = float(v);
    }
    return s;
}

// A brass-like tone: harmonics behind a slow attack and a filter opening up.
Samples brass(double hz, double seconds, double vibrato = 0.0) {
    Samples s = silence(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = hz * (1.0 + vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3));
        // The pitch is accumulated into a running phase so the 5.5 Hz vibrato, faded in over 0.3
        // s, bends the pitch without jumps in the waveform.
        phase += 2 * kPi * f / kRate;
        const double brightness = std::min(1.0, 0.35 + t / 0.08);
        double v = 0.0;
        // Brightness climbs from 0.35 to 1 in 52 ms; harmonic h is weighted by (0.72 ×
        // brightness)^(h−1) / h, so the upper harmonics swell in as the note opens.
        for (int h = 1; h <= 8; ++h) v += std::sin(phase * h) * std::pow(brightness * 0.72, h - 1) / h;
        const double attack = std::min(1.0, t / 0.025);
        const double release = std::min(1.0, (seconds - t) / 0.06);
        s[i] = float(v * attack * std::max(0.0, release));
    }
    return s;
}

Samples keyTick() {
    Samples s = silence(0.07);
    Noise noise(11);
    LowPass body(5000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // Two short pings at 2600 and 4100 Hz plus a 3 ms burst of noise filtered at 5000 Hz, 70
        // ms in all.
        double v = 0.6 * std::sin(2 * kPi * 2600 * t) * std::exp(-t / 0.010);
        v += 0.3 * std::sin(2 * kPi * 4100 * t) * std::exp(-t / 0.006);
        v += 0.5 * body.step(noise.next()) * std::exp(-t / 0.003);
        s[i] = float(v);
    }
    normalize(s, 0.38f);
    return s;
}

// A low "boing": a buzzy tone whose pitch droops and wobbles.
Samples missBuzz() {
    Samples s = silence(0.42);
    double phase = 0.0;
    LowPass soften(1800);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The pitch sinks from 190 Hz to about 115 Hz by the end (190 × e^−0.504) with a 6% wobble
        // at 14 Hz; three odd harmonics give the square-ish buzz.
        const double f = 190.0 * std::exp(-t * 1.2) * (1.0 + 0.06 * std::sin(2 * kPi * 14 * t));
        phase += 2 * kPi * f / kRate;
        const double square = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.18);
        s[i] = soften.step(float(square * env));
    }
    normalize(s, 0.7f);
    return s;
}

Samples screenClick(double midiNote) {
    Samples s = silence(0.32);
    // Both strikes fit in the 0.32 s buffer, because the second ends near 0.295 s, so mixAt never
    // grows it.
    mixAt(s, marimba(noteHz(midiNote), 0.32, 0.09, 3), 0.0);
    // A quieter second strike an octave up: the "tock" of a wooden button.
    mixAt(s, marimba(noteHz(midiNote + 12), 0.25, 0.05, 5), 0.045, 0.45f);
    normalize(s, 0.75f);
    return s;
}

Samples levelJingle() {
    Samples s;
    const double notes[] = {72, 76, 79};  // C E G, rising
    // s starts empty and mixAt grows it; the notes start 0.09 s apart, so the jingle lasts 0.18 +
    // 0.45 = 0.63 s.
    for (int i = 0; i < 3; ++i) mixAt(s, marimba(noteHz(notes[i]), 0.45, 0.16, 20 + i), 0.09 * i);
    normalize(s, 0.75f);
    return s;
}

// Two quick rising chirps, like a small bird.
Samples birdChirp() {
    Samples s;
    for (int k = 0; k < 2; ++k) {
        Samples chirp = silence(0.11);
        double phase = 0.0;
        for (std::size_t i = 0; i < chirp.size(); ++i) {
            const double t = double(i) / kRate;
            // Each chirp sweeps from 2600 to 4500 Hz over its 0.11 s with a 250 Hz flutter at 38
            // Hz; the squared half-sine envelope starts and ends at zero.
            const double f = 2600 + 1900 * (t / 0.11) + 250 * std::sin(2 * kPi * 38 * t);
            phase += 2 * kPi * f / kRate;
            const double env = std::sin(kPi * t / 0.11);
            chirp[i] = float(std::sin(phase) * env * env);
        }
        mixAt(s, chirp, 0.03 + 0.16 * k, k == 0 ? 0.8f : 1.0f);
    }
    s.resize(s.size() + std::size_t(0.05 * kRate), 0.0f);
    normalize(s, 0.6f);
    return s;
}

// A referee's whistle: a breathy tone with the pea's rapid warble.
Samples goWhistle() {
    Samples s = silence(0.75);
    Noise noise(31);
    LowPass breath(3000);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double slide = std::min(1.0, t / 0.05);
        // The pitch slides from 2200 to 2700 Hz in the first 50 ms and warbles 3.5% at 28 Hz; the
        // envelope ramps in over 20 ms and reaches zero at 0.75 s.
        const double f = (2200 + 500 * slide) * (1.0 + 0.035 * std::sin(2 * kPi * 28 * t));
        phase += 2 * kPi * f / kRate;
        const double env = std::min(1.0, t / 0.02) * std::min(1.0, (0.75 - t) / 0.12);
        s[i] = float((std::sin(phase) + 0.25 * breath.step(noise.next())) * env);
    }
    normalize(s, 0.55f);
    return s;
}

// Ta-ta-ta-taa: a bright rising fanfare ending on a held major chord.
Samples clearFanfare() {
    Samples s;
    struct N {
        double at, len, note;
    };
    const N melody[] = {{0.00, 0.14, 67}, {0.15, 0.14, 72}, {0.30, 0.14, 76},
                        {0.45, 0.30, 79}, {0.78, 0.14, 76}, {0.93, 1.55, 84}};
    // Only the final 1.55 s note gets vibrato; the held chord enters with it at 0.93 s at lower
    // gain.
    for (const N& n : melody) mixAt(s, brass(noteHz(n.note), n.len, n.len > 1 ? 0.006 : 0.0), n.at, 0.8f);
    for (double chord : {60.0, 64.0, 67.0, 72.0}) mixAt(s, brass(noteHz(chord), 1.55, 0.004), 0.93, 0.35f);
    // Sparkle on the final chord.
    for (int i = 0; i < 6; ++i)
        mixAt(s, marimba(noteHz(84 + (i % 3) * 4 + 12), 0.4, 0.12, 40 + i), 0.93 + 0.08 * i, 0.25f);
    // Let the chord ring out.
    const std::size_t tail = std::size_t(0.5 * kRate);
    // The last 0.5 s (22050 samples) is scaled linearly from 1 down to 1/22050 at the final
    // sample; a buffer no longer than that is scaled from its first sample.
    const std::size_t from = s.size() > tail ? s.size() - tail : 0;
    for (std::size_t i = from; i < s.size(); ++i) s[i] *= float(double(s.size() - i) / double(tail));
    normalize(s, 0.8f);
    return s;
}

// A two-tone alarm that hurries up: time is out.
Samples timeOutAlarm() {
    Samples s;
    double at = 0.0;
    for (int i = 0; i < 10; ++i) {
        // Six 0.17 s beeps, then four 0.12 s ones, alternate 988 and 740 Hz with 35 ms gaps, so
        // the last beep ends at 1.815 s before 0.1 s of silence.
        const double len = i < 6 ? 0.17 : 0.12;
        Samples beep = silence(len);
        const double hz = (i % 2 == 0) ? 988.0 : 740.0;
        double phase = 0.0;
        for (std::size_t k = 0; k < beep.size(); ++k) {
            const double t = double(k) / kRate;
            phase += 2 * kPi * hz / kRate;
            const double tone = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase);
            const double env = std::min(1.0, t / 0.005) * std::min(1.0, (len - t) / 0.01);
            beep[k] = float(tone * std::max(0.0, env));
        }
        mixAt(s, beep, at);
        at += len + 0.035;
    }
    s.resize(s.size() + std::size_t(0.1 * kRate), 0.0f);
    normalize(s, 0.6f);
    return s;
}

// A cartoon boom: a thump falling in pitch under a burst of rumbling noise.
// Each frame of the explosion is longer and heavier than the last.
Samples boom(int frame) {
    // Frame 0 lasts 0.7 s with 0.18 s of rumble and noise filtered at 900 Hz; frame 2 lasts 1.3 s
    // with 0.42 s of rumble, noise at 500 Hz and a peak of 0.8.
    const double seconds = 0.7 + 0.3 * frame;
    const double rumble = 0.18 + 0.12 * frame;
    Samples s = silence(seconds);
    Noise noise(100 + std::uint32_t(frame));
    LowPass dark(900 - 200 * frame);
    LowPass darker(300);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The thump falls towards 32 Hz from 127 Hz in frame 0 and from 97 Hz in frame 2.
        const double f = (95 - 15 * frame) * std::exp(-t * 3.0) + 32;
        phase += 2 * kPi * f / kRate;
        const double thump = std::sin(phase) * std::exp(-t / (0.16 + 0.08 * frame));
        // One noise value feeds both filters, so the crack and the low rumble are the same noise
        // shaped two ways.
        const float n = noise.next();
        const double crack = dark.step(n) * std::exp(-t / rumble) * 1.6;
        const double low = darker.step(n) * std::exp(-t / (rumble * 1.5)) * 3.0;
        const double env = std::min(1.0, t / 0.003);
        s[i] = float((thump + crack + low) * env);
    }
    normalize(s, 0.5f + 0.15f * float(frame));
    return s;
}

// The start-up jingle while the screens load: a friendly marimba arpeggio.
Samples waitJingle() {
    Samples s;
    const double notes[] = {60, 64, 67, 72, 67, 72, 76, 79};
    // Eight notes 0.14 s apart, the last at full gain, then a four-note chord at 1.12 s, so the
    // jingle lasts 2.32 s.
    for (int i = 0; i < 8; ++i) mixAt(s, marimba(noteHz(notes[i]), 0.8, 0.22, 60 + i), 0.14 * i, i == 7 ? 1.0f : 0.8f);
    for (double chord : {72.0, 76.0, 79.0, 84.0}) mixAt(s, marimba(noteHz(chord), 1.2, 0.4, 70), 1.12, 0.45f);
    normalize(s, 0.7f);
    return s;
}

void fadeEnds(Samples& s) {
    // Fades take 88 samples in and 661 out, each capped at half the buffer; the first and last
    // samples become zero, and a one-sample buffer is left alone.
    const std::size_t in = std::min<std::size_t>(s.size() / 2, std::size_t(0.002 * kRate));
    const std::size_t out = std::min<std::size_t>(s.size() / 2, std::size_t(0.015 * kRate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

void put16(std::ofstream& f, std::uint16_t v) {
    f.put(char(v & 0xFF)).put(char(v >> 8));
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, std::uint16_t(v & 0xFFFF));
    put16(f, std::uint16_t(v >> 16));
}

}  // namespace

std::vector<Effect> allEffects() {
    std::vector<Effect> out;
    out.push_back({"wait.wav", waitJingle()});
    // Each screen's click has its own pitch: G5, A5, B5, C6, D6.
    const double clickNotes[] = {79, 81, 83, 84, 86};
    // Screen n gets clickNotes[n − 1], giving SE1Click.wav to SE5Click.wav.
    for (int screen = 1; screen <= 5; ++screen)
        out.push_back({"SE" + std::to_string(screen) + "Click.wav", screenClick(clickNotes[screen - 1])});
    out.push_back({"SE2Level.wav", levelJingle()});
    out.push_back({"SE2Tori.wav", birdChirp()});
    out.push_back({"SE2Go.wav", goWhistle()});
    out.push_back({"SE3Key.wav", keyTick()});
    out.push_back({"SE3NG.wav", missBuzz()});
    out.push_back({"SE3Clear.wav", clearFanfare()});
    out.push_back({"SE3TOut.wav", timeOutAlarm()});
    for (int frame = 0; frame < 3; ++frame) out.push_back({"SE3Bom" + std::to_string(frame) + ".wav", boom(frame)});
    return out;
}

bool saveWav(const std::string& path, Samples samples) {
    // The samples come by value, so the fade changes only this copy.
    fadeEnds(samples);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the data; the byte rate is
    // rate × 2 and the block align is 2 because each mono sample takes 2 bytes.
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kSampleRate);
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, dataBytes);
    for (float v : samples) {
        // Samples are clamped to [−1, 1] and scaled by 32767, so 1.0 becomes 32767 and −1.0
        // becomes −32767.
        const auto pcm = std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(f, std::uint16_t(pcm));
    }
    // The stream state reflects a failed open as well as failed writes.
    return bool(f);
}

}  // namespace quenor::soundgen
