// The playing time of standard MIDI files, which the music player uses to
// know when a piece has really ended.
#include "MidiWriter.h"
#include "sound/MidiLength.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace quenor;
using soundgen::MidiFile;
using soundgen::MidiTrack;

namespace {

QByteArray bytesOf(const MidiFile& file) {
    const auto b = file.bytes();
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A header plus raw track bodies, for shapes the writer never produces.
QByteArray rawFile(int format, int division, const QList<QByteArray>& tracks) {
    // Builds the 14-byte header: the tag, a big-endian length of 6, then format, track count and
    // division as 2-byte big-endian numbers. The later file.mid(14) relies on this size to skip
    // the header.
    QByteArray out("MThd");
    out += QByteArray::fromHex("00000006");
    // The high byte is always zero, so only formats 0 to 255 can be written.
    out += char(0) + QByteArray(1, char(format));
    // char(tracks.size()) keeps only the low byte, so more than 255 bodies would give a wrong
    // count.
    out += char(0) + QByteArray(1, char(tracks.size()));
    // Splits the division into high and low bytes, e.g. 480 = 0x01E0 gives 0x01 then 0xE0, and
    // 0xE728 gives 0xE7 then 0x28.
    out += QByteArray(1, char(division >> 8)) + QByteArray(1, char(division & 0xFF));
    for (const QByteArray& body : tracks) {
        out += "MTrk";
        // Each body gets "MTrk" and its own size as a 4-byte big-endian length. The body is copied
        // unchecked, which lets the tests build broken tracks.
        const auto n = quint32(body.size());
        out += QByteArray(1, char(n >> 24)) + char(n >> 16) + char(n >> 8) + char(n);
        out += body;
    }
    return out;
}

TEST(MidiLength, FollowsTheTempoMapToTheLastEventOfAnyTrack) {
    struct Case {
        const char* rule;
        std::function<MidiFile()> make;
        double seconds;
    };
    // Worked case "a tempo change halfway": 1920 ticks at 480 a beat. The first 960 ticks at 120
    // beats a minute last 1 s, and the last 960 ticks, two beats at 60, last 2 s, giving 3.0.
    const Case cases[] = {
        {"120 beats a minute until a tempo is set",
         [] {
             MidiFile f(480);
             f.addTrack().note(0, 480 * 4, 0, 60, 90);
             return f;
         },
         2.0},
        {"one tempo for the whole piece",
         [] {
             MidiFile f(96);
             MidiTrack& t = f.addTrack();
             t.tempo(0, 60);
             t.note(0, 96 * 3, 0, 60, 90);
             return f;
         },
         3.0},
        {"a tempo change halfway",
         [] {
             MidiFile f(480);
             MidiTrack& conductor = f.addTrack();
             conductor.tempo(0, 120);
             conductor.tempo(480 * 2, 60);  // after 1 s, a beat lasts 1 s
             f.addTrack().note(0, 480 * 4, 0, 60, 90);
             return f;
         },
         3.0},
        {"a tempo change after the last note does not count",
         [] {
             MidiFile f(480);
             MidiTrack& conductor = f.addTrack();
             conductor.tempo(0, 120);
             // 3840 ticks is beat 8, which at 120 beats a minute is 4.0 s. The note ends after 1
             // s, and the slower tempo would only apply after this last event.
             conductor.tempo(480 * 8, 30);
             f.addTrack().note(0, 480 * 2, 0, 60, 90);
             return f;
         },
         4.0},  // the conductor's own last event at beat 8 ends the piece
        {"the latest end of track wins, also after the last note",
         [] {
             MidiFile f(480);
             MidiTrack& melody = f.addTrack();
             melody.tempo(0, 90);
             melody.note(0, 480, 0, 60, 90);
             // 2880 ticks is six beats at 90 beats a minute (0.667 s each), which is 4.0 s. The
             // melody's note ends after one beat.
             f.addTrack().endAt(480 * 6);  // a rest to the end of the bar
             return f;
         },
         4.0},
        {"the music of the game: 24 bars at 80 beats a minute",
         [] {
             MidiFile f(480);
             MidiTrack& t = f.addTrack();
             t.tempo(0, 80);
             t.timeSignature(0, 4, 4);
             t.trackName("piece");
             // A bar is 1920 ticks, or four beats. Each 1800-tick note stops short of its bar end,
             // so endAt sets the length: 96 beats at 0.75 s each is 72 s. The pitch cycles through
             // 60 to 71.
             for (int bar = 0; bar < 24; ++bar) t.note(std::uint32_t(bar * 1920), 1800, 0, 60 + bar % 12, 90);
             t.endAt(24 * 1920);
             return f;
         },
         72.0},
    };
    // ASSERT_TRUE ends the whole test at the first file that fails to parse. SCOPED_TRACE names
    // the case, and a 1 ms tolerance absorbs rounding.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto seconds = midiLengthSeconds(bytesOf(c.make()));
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, c.seconds, 1e-3);
    }
}

TEST(MidiLength, ReadsRunningStatusSystemExclusiveAndUnknownChunks) {
    // Delta 0 note on, then a running-status note off after 480 ticks, a
    // system-exclusive message, a program change (one data byte), end of
    // track at 960.
    const QByteArray body = QByteArray::fromHex(
        "00903C40"
        "83603C00"
        "00F0037E7FF7"
        "00C005"
        "8360FF2F00");
    // 960 ticks at 480 a beat is two beats. With no tempo event the default 120 beats a minute
    // makes that 1.0 s.
    QByteArray file = rawFile(0, 480, {body});
    EXPECT_NEAR(*midiLengthSeconds(file), 1.0, 1e-9);

    QByteArray withJunk = rawFile(0, 480, {});
    // Byte 11 is the low byte of the track count (tag 0-3, length 4-7, format 8-9, count 10-11),
    // so the file now claims one track.
    withJunk[11] = 1;  // one track, which comes after an unknown chunk
    // An unknown chunk with a 2-byte body goes before the track. The unchanged 1.0 s result shows
    // it is skipped by its length.
    withJunk += QByteArray("XTRA") + QByteArray::fromHex("00000002ABCD");
    // Appends the track chunk of `file` without its 14-byte header.
    withJunk += file.mid(14);
    EXPECT_NEAR(*midiLengthSeconds(withJunk), 1.0, 1e-9);

    // Time code division: 25 frames a second, 40 ticks a frame -> 1000 ticks a second.
    const QByteArray smpte = rawFile(0, 0xE728, {QByteArray::fromHex("8F50FF2F00")});  // 2000 ticks
    EXPECT_NEAR(*midiLengthSeconds(smpte), 2.0, 1e-9);
}

TEST(MidiLength, RefusesDataThatIsNotAStandardMidiFile) {
    // The good file is first shown to be accepted, so each refused case fails only because of its
    // own change.
    const QByteArray good = rawFile(0, 480,
                                    {QByteArray::fromHex("00903C408360803C00"
                                                         "00FF2F00")});
    ASSERT_TRUE(midiLengthSeconds(good).has_value());
    struct Case {
        const char* what;
        QByteArray data;
    };
    // "a cut header" keeps 10 of the 14 header bytes. "a cut track" drops the last 3 bytes, so the
    // chunk length claims more than is there.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"a wave file", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16)},
        {"a cut header", good.left(10)},
        {"a cut track", good.left(good.size() - 3)},
        {"format 2", rawFile(2, 480, {QByteArray::fromHex("00FF2F00")})},
        {"no tracks", rawFile(0, 480, {})},
        {"division 0", rawFile(0, 0, {QByteArray::fromHex("00FF2F00")})},
        {"a data byte before any status", rawFile(0, 480,
                                                  {QByteArray::fromHex("003C40"
                                                                       "00FF2F00")})},
        {"a tempo of zero", rawFile(0, 480,
                                    {QByteArray::fromHex("00FF5103000000"
                                                         "00FF2F00")})},
        {"a delta time longer than four bytes", rawFile(0, 480, {QByteArray::fromHex("8080808000FF2F00")})},
        {"a meta event longer than its track", rawFile(0, 480, {QByteArray::fromHex("00FF0150414243")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each refusal is an empty optional, not an exception.
        EXPECT_FALSE(midiLengthSeconds(c.data).has_value());
    }
}

}  // namespace
