/*
 * Builds standard MIDI files in memory. Each MidiTrack collects events with absolute ticks and an
 * order key, in any order. encode sorts them, turns ticks into variable-length delta times and
 * closes the track with the end-of-track event inside an MTrk chunk. MidiFile writes the MThd
 * header followed by each track's chunk in the order the tracks were added, and save puts those
 * bytes on disk.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace quenor::soundgen {

namespace {

void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t buffer[5];
    int n = 0;
    // Seven bits per byte, most significant group first, with the top bit set on every byte but
    // the last, so 200 becomes 0x81 0x48.
    buffer[n++] = value & 0x7F;
    while ((value >>= 7) != 0) buffer[n++] = std::uint8_t((value & 0x7F) | 0x80);
    while (n > 0) out.push_back(buffer[--n]);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint8_t clamp7(int v) {
    return std::uint8_t(std::clamp(v, 0, 127));
}

}  // namespace

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    const auto ch = std::uint8_t(channel & 0x0F);
    // Note-ons take order 2, after note-offs at order 1, so a note ending where the next starts is
    // released first; velocity stays at least 1 because a velocity-0 note-on means note-off.
    events_.push_back({tick, 2, {std::uint8_t(0x90 | ch), clamp7(key), clamp7(std::max(1, velocity))}});
    events_.push_back({tick + length, 1, {std::uint8_t(0x80 | ch), clamp7(key), 0}});
}

void MidiTrack::program(std::uint32_t tick, int channel, int program) {
    events_.push_back({tick, 0, {std::uint8_t(0xC0 | (channel & 0x0F)), clamp7(program)}});
}

void MidiTrack::control(std::uint32_t tick, int channel, int controller, int value) {
    events_.push_back({tick, 0, {std::uint8_t(0xB0 | (channel & 0x0F)), clamp7(controller), clamp7(value)}});
}

void MidiTrack::tempo(std::uint32_t tick, double beatsPerMinute) {
    // Microseconds per quarter note: 120 beats per minute gives 500000.
    const auto us = std::uint32_t(std::lround(60000000.0 / beatsPerMinute));
    events_.push_back({tick, 0, {0xFF, 0x51, 0x03, std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)}});
}

void MidiTrack::timeSignature(std::uint32_t tick, int numerator, int denominator) {
    int power = 0;
    while ((1 << power) < denominator) ++power;
    // The denominator is stored as a power of two, rounded up, so 8 gives 3.
    events_.push_back({tick, 0, {0xFF, 0x58, 0x04, clamp7(numerator), std::uint8_t(power), 24, 8}});
}

void MidiTrack::trackName(const std::string& name) {
    Event e{0, 0, {0xFF, 0x03}};
    putVarLen(e.bytes, std::uint32_t(name.size()));
    e.bytes.insert(e.bytes.end(), name.begin(), name.end());
    events_.push_back(std::move(e));
}

std::vector<std::uint8_t> MidiTrack::encode() const {
    std::vector<Event> sorted = events_;
    // A stable sort by tick, then order, keeps equal events in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t at = 0;
    for (const Event& e : sorted) {
        // The sort keeps each delta non-negative.
        putVarLen(body, e.tick - at);
        at = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    putVarLen(body, std::max(end_, at) - at);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    putBigEndian(chunk, std::uint32_t(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

MidiTrack& MidiFile::addTrack() {
    return tracks_.emplace_back();
}

std::vector<std::uint8_t> MidiFile::bytes() const {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    putBigEndian(out, 6, 4);
    // Format 1, then the track count and ticks per quarter as 16-bit fields.
    putBigEndian(out, 1, 2);
    putBigEndian(out, std::uint32_t(tracks_.size()), 2);
    putBigEndian(out, std::uint32_t(ppq_), 2);
    for (const MidiTrack& t : tracks_) {
        const auto chunk = t.encode();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

bool MidiFile::save(const std::string& path) const {
    const auto data = bytes();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return bool(f);
}

}  // namespace quenor::soundgen
