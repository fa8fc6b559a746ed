/*
 * Computes the playing time of a Standard MIDI File in seconds. midiLengthSeconds checks the
 * header, then walks each track chunk with a bounds-checked Reader through scanTrack. scanTrack
 * collects the tempo changes of all tracks into one map and records the latest event tick. The
 * length is then either ticks over SMPTE frames or the sum of the stretches between tempo changes.
 * Any malformed or truncated input yields nullopt instead of a length.
 */
#include "sound/MidiLength.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace quenor {

namespace {

// Applies from tick 0 until the first tempo event.
constexpr quint32 kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)

// Reads big-endian numbers and variable-length quantities with bounds checks.
class Reader {
public:
    Reader(const QByteArray& data, qsizetype begin, qsizetype end) : d_(data), pos_(begin), end_(end) {}

    bool atEnd() const { return pos_ >= end_; }
    qsizetype pos() const { return pos_; }

    bool byte(quint8& out) {
        if (pos_ >= end_) return false;
        out = quint8(d_[pos_++]);
        return true;
    }
    bool peek(quint8& out) const {
        if (pos_ >= end_) return false;
        out = quint8(d_[pos_]);
        return true;
    }
    // Big-endian: bytes 0x01 0xE0 read as 480.
    bool number(int bytes, quint32& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            quint8 b = 0;
            if (!byte(b)) return false;
            out = (out << 8) | b;
        }
        return true;
    }
    // At most four bytes, as the file format allows.
    bool varLen(quint32& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 b = 0;
            if (!byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(quint32 count) {
        // Compares against the bytes left instead of adding to pos_, so a huge count cannot
        // overflow.
        if (qsizetype(count) > end_ - pos_) return false;
        pos_ += qsizetype(count);
        return true;
    }

private:
    const QByteArray& d_;
    qsizetype pos_;
    qsizetype end_;
};

// Data bytes that follow a channel status byte.
int channelDataBytes(quint8 status) {
    const quint8 kind = status & 0xF0;
    // Program change and channel pressure carry one data byte; the other channel messages carry
    // two.
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

struct TrackScan {
    quint64 lastTick = 0;
};

// Walks one track: its tempo changes go into `tempos` (tick -> us per quarter).
bool scanTrack(Reader& r, std::map<quint64, quint32>& tempos, TrackScan& scan) {
    // Ticks accumulate from the track start; running holds the last channel status for running
    // status.
    quint64 tick = 0;
    quint8 running = 0;
    while (!r.atEnd()) {
        quint32 delta = 0;
        if (!r.varLen(delta)) return false;
        tick += delta;
        quint8 first = 0;
        if (!r.peek(first)) return false;
        if (first == 0xFF) {
            // A meta event: type, length, then the data.
            r.byte(first);
            quint8 type = 0;
            quint32 length = 0;
            if (!r.byte(type) || !r.varLen(length)) return false;
            if (type == 0x51) {
                // A tempo must be three bytes long and nonzero.
                if (length != 3) return false;
                quint32 tempo = 0;
                if (!r.number(3, tempo) || tempo == 0) return false;
                // A later tempo at the same tick, from any track, replaces the earlier one.
                tempos[tick] = tempo;
            } else if (!r.skip(length)) {
                return false;
            }
            scan.lastTick = std::max(scan.lastTick, tick);
            if (type == 0x2F) return true;  // end of track
            // Meta and system exclusive events cancel running status, so a data byte that follows
            // without a status fails.
            running = 0;
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            r.byte(first);
            quint32 length = 0;
            if (!r.varLen(length) || !r.skip(length)) return false;
            running = 0;
        } else {
            quint8 status = running;
            // A byte with the top bit set is a new status. Otherwise it is the first data byte
            // under the previous status and is left for the skip below.
            if (first & 0x80) {
                r.byte(status);
                if (status >= 0xF0) return false;  // system messages do not occur in files
                running = status;
            }
            if (status == 0) return false;  // data byte without a status
            if (!r.skip(quint32(channelDataBytes(status)))) return false;
        }
        scan.lastTick = std::max(scan.lastTick, tick);
    }
    return true;  // a track without an end-of-track event: tolerate it
}

}  // namespace

std::optional<double> midiLengthSeconds(const QByteArray& data) {
    Reader header(data, 0, data.size());
    // The header chunk must come first.
    if (!data.startsWith("MThd")) return std::nullopt;
    header.skip(4);
    quint32 headerLength = 0, format = 0, trackCount = 0, division = 0;
    if (!header.number(4, headerLength) || headerLength < 6) return std::nullopt;
    if (!header.number(2, format) || !header.number(2, trackCount) || !header.number(2, division)) return std::nullopt;
    // Format 2 is rejected, as are zero tracks and a zero division.
    if (format > 1 || trackCount == 0 || division == 0) return std::nullopt;
    // Header bytes beyond the six already read are skipped.
    if (!header.skip(headerLength - 6)) return std::nullopt;

    // The top bit of the division selects SMPTE timing instead of ticks per quarter note.
    const bool smpte = (division & 0x8000) != 0;
    std::map<quint64, quint32> tempos;
    quint64 lastTick = 0;
    qsizetype pos = header.pos();
    quint32 tracksFound = 0;
    // Runs until as many MTrk chunks as the header promised have been read; running out of data
    // first returns nullopt.
    while (tracksFound < trackCount) {
        Reader chunk(data, pos, data.size());
        quint32 chunkLength = 0;
        if (data.size() - pos < 8) return std::nullopt;
        const QByteArray id = data.mid(pos, 4);
        chunk.skip(4);
        if (!chunk.number(4, chunkLength)) return std::nullopt;
        const qsizetype body = pos + 8;
        if (qsizetype(chunkLength) > data.size() - body) return std::nullopt;
        if (id == "MTrk") {
            Reader track(data, body, body + qsizetype(chunkLength));
            TrackScan scan;
            if (!scanTrack(track, tempos, scan)) return std::nullopt;
            lastTick = std::max(lastTick, scan.lastTick);
            ++tracksFound;
        }
        pos = body + qsizetype(chunkLength);  // unknown chunks are skipped
    }

    if (smpte) {
        // Frames per second (as a negative byte) times ticks per frame.
        const int frames = -qint8(quint8(division >> 8));
        const int ticksPerFrame = int(division & 0xFF);
        if (frames <= 0 || ticksPerFrame == 0) return std::nullopt;
        // 29 stands for 29.97 frames per second.
        const double fps = frames == 29 ? 29.97 : double(frames);
        return double(lastTick) / (fps * ticksPerFrame);
    }

    // Sum the time of each stretch between tempo changes up to the last tick.
    double seconds = 0.0;
    quint64 at = 0;
    quint32 tempo = kDefaultTempo;
    // Example with division 480, last tick 1920 and a tempo of 250000 at tick 960: the first 960
    // ticks at 500000 give 1.0 s and the remaining 960 at 250000 give 0.5 s, 1.5 s in all. Tempo
    // changes at or after the last tick add nothing.
    for (const auto& [tick, next] : tempos) {
        if (tick >= lastTick) break;
        seconds += double(tick - at) * tempo / (1e6 * division);
        at = tick;
        tempo = next;
    }
    seconds += double(lastTick - at) * tempo / (1e6 * division);
    return seconds;
}

}  // namespace quenor
