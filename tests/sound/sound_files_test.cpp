// The generated SOUND folder of the built program: every file the screens
// open is there and is a sound of sensible length.
#include "sound/MidiLength.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace quenor;

namespace {

// 13 fixed names plus 5 SE3NGi, 3 SE3Bom and 16 qWav names, 37 in all.
QStringList waveFiles() {
    QStringList names{"wait.wav",    "SE1Click.wav", "SE2Click.wav", "SE2Level.wav", "SE2Tori.wav",
                      "SE2Go.wav",   "SE3Click.wav", "SE3Key.wav",   "SE3NG.wav",    "SE3Clear.wav",
                      "SE3TOut.wav", "SE4Click.wav", "SE5Click.wav"};
    for (int i = 0; i <= 4; ++i) names << QStringLiteral("SE3NGi%1.wav").arg(i);
    for (int i = 0; i <= 2; ++i) names << QStringLiteral("SE3Bom%1.wav").arg(i);
    for (int i = 0; i <= 15; ++i) names << QStringLiteral("qWav%1.wav").arg(i);
    return names;
}

const QStringList kMusic{"BGM11.mid", "BGM21.mid", "BGM31.mid", "BGM41.mid", "BGM51.mid"};

// A missing or unreadable file gives an empty array, which the tests report as missing or empty.
QByteArray readSound(const QString& name) {
    QFile f(QDir(test::builtProgramFolder()).filePath(QStringLiteral("SOUND/") + name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Fields are filled by parseWave. seconds divides the sample bytes by bytes per second: 44100 Hz,
// 16-bit mono is 88200 a second. sample and frames assume 16-bit samples and read only the first
// channel of each frame.
struct Wave {
    int channels = 0, rate = 0, bits = 0;
    QByteArray pcm;
    double seconds() const { return double(pcm.size()) / (channels * rate * bits / 8); }
    qint16 sample(qsizetype i) const { return qFromLittleEndian<qint16>(pcm.constData() + 2 * i * channels); }
    qsizetype frames() const { return pcm.size() / (2 * channels); }
};

// Walks the RIFF chunks: "fmt " must say PCM, "data" holds the samples.
bool parseWave(const QByteArray& d, Wave& w) {
    // A RIFF file needs at least its 12-byte header with "WAVE" at offset 8.
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return false;
    qsizetype pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= d.size()) {
        const QByteArray id = d.mid(pos, 4);
        const auto size = qFromLittleEndian<quint32>(d.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // A chunk claiming more bytes than remain refuses the whole file, so every later read
        // stays inside the data.
        if (qsizetype(size) > d.size() - body) return false;
        if (id == "fmt ") {
            // The format body must be at least 16 bytes with format tag 1. Channels are at offset
            // 2, rate at 4 and bits per sample at 14.
            if (size < 16 || qFromLittleEndian<quint16>(d.constData() + body) != 1) return false;
            w.channels = qFromLittleEndian<quint16>(d.constData() + body + 2);
            w.rate = int(qFromLittleEndian<quint32>(d.constData() + body + 4));
            w.bits = qFromLittleEndian<quint16>(d.constData() + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // If several "data" chunks appear, the last one wins.
            w.pcm = d.mid(body, size);
        }
        // Odd-sized chunks are followed by a pad byte: a body of 3 bytes puts the next chunk 4
        // bytes on.
        pos = body + qsizetype(size) + (size & 1);
    }
    // Fails without a format chunk, with zero channels, or with no samples.
    return haveFormat && w.channels > 0 && !w.pcm.isEmpty();
}

TEST(SoundFiles, EveryWaveFileIsA441kHz16BitSoundOfSensibleLengthWithQuietEnds) {
    for (const QString& name : waveFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = readSound(name);
        ASSERT_FALSE(data.isEmpty()) << "missing or empty";
        Wave w;
        ASSERT_TRUE(parseWave(data, w));
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.seconds(), 0.05);
        EXPECT_LE(w.seconds(), 8.0);
        // Short fades at both ends: no click when a sound starts or is cut.
        EXPECT_LE(std::abs(w.sample(0)), 64);
        EXPECT_LE(std::abs(w.sample(w.frames() - 1)), 64);
        int loudest = 0;
        for (qsizetype i = 0; i < w.frames(); ++i) loudest = std::max(loudest, std::abs(int(w.sample(i))));
        EXPECT_GE(loudest, 3000) << "practically silent";
        // A sample at full scale counts as clipped.
        EXPECT_LT(loudest, 32767) << "clipped";
    }
}

TEST(SoundFiles, EffectsAreShortExceptTheFanfareTheAlarmAndTheJingle) {
    for (const QString& name : waveFiles()) {
        // Voices, the waiting sound, the clear fanfare and the time-out alarm may be longer.
        if (name.startsWith(QStringLiteral("qWav")) || name == QStringLiteral("wait.wav") ||
            name == QStringLiteral("SE3Clear.wav") || name == QStringLiteral("SE3TOut.wav"))
            continue;
        SCOPED_TRACE(name.toStdString());
        Wave w;
        ASSERT_TRUE(parseWave(readSound(name), w));
        EXPECT_LT(w.seconds(), 1.5);
    }
}

TEST(SoundFiles, EveryPieceOfMusicIsAStandardMidiFileOf30To90Seconds) {
    for (const QString& name : kMusic) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = readSound(name);
        ASSERT_FALSE(data.isEmpty()) << "missing or empty";
        const auto seconds = midiLengthSeconds(data);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_GE(*seconds, 30.0);
        EXPECT_LE(*seconds, 90.0);
        // Melody, accompaniment, bass and drums: at least four channels
        // with notes, one of them the drum channel.
        QSet<int> channels;
        // Scans the raw bytes for a note-on status followed by two data bytes below 0x80 with a
        // non-zero velocity. The low four bits give the channel; channel 9 counts from zero.
        for (qsizetype i = 0; i + 2 < data.size(); ++i)
            if ((quint8(data[i]) & 0xF0) == 0x90 && quint8(data[i + 1]) < 0x80 && quint8(data[i + 2]) > 0 &&
                quint8(data[i + 2]) < 0x80)
                channels.insert(quint8(data[i]) & 0x0F);
        EXPECT_GE(channels.size(), 4);
        EXPECT_TRUE(channels.contains(9));
    }
}

}  // namespace
