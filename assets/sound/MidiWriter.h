#pragma once

// A small writer of standard MIDI files (format 1): the music of the game is
// written by the sound generator with it, and tests write short pieces too.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace quenor::soundgen {

class MidiTrack {
public:
    void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
    void program(std::uint32_t tick, int channel, int program);
    void control(std::uint32_t tick, int channel, int controller, int value);
    void tempo(std::uint32_t tick, double beatsPerMinute);
    void timeSignature(std::uint32_t tick, int numerator, int denominator);
    void trackName(const std::string& name);
    // The end-of-track event is put here, or after the last event if later.
    void endAt(std::uint32_t tick) { end_ = tick; }

    std::vector<std::uint8_t> encode() const;

private:
    struct Event {
        std::uint32_t tick;
        int order;  // at one tick: meta and set-up first, then note-offs, then note-ons
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Event> events_;
    std::uint32_t end_ = 0;
};

class MidiFile {
public:
    explicit MidiFile(int ticksPerQuarter) : ppq_(ticksPerQuarter) {}
    int ticksPerQuarter() const { return ppq_; }
    MidiTrack& addTrack();
    std::vector<std::uint8_t> bytes() const;
    bool save(const std::string& path) const;

private:
    int ppq_;
    std::deque<MidiTrack> tracks_;  // references to added tracks stay valid
};

}  // namespace quenor::soundgen
