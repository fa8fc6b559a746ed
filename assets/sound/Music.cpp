/*
 * Generates the background music as MIDI files by rule: each Style names a key, tempo,
 * instruments, drum patterns, a form of lettered sections and per-section chords and rhythms.
 * render composes each section's melody once with composeSection, then walks the form bar by bar,
 * writing melody, comping chords, an optional pad, bass and drums onto separate tracks and
 * channels. Melody notes are kept as scale indices and turned into MIDI notes by scaleNote, so a
 * Style needs only a tonic to set its key. All random choices come from seeded Dice, so the same
 * Style yields the same file. allMusic renders the list that styles builds.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace quenor::soundgen {

namespace {

// Ticks per quarter note, the unit of every tick position and length below, so a 4/4 bar (kBar) is
// 1920 ticks and a sixteenth step is 120.
constexpr int kPpq = 480;
constexpr int kBar = 4 * kPpq;
constexpr int kStep = kPpq / 4;  // a sixteenth
// Channel 9 (zero-based) is the General MIDI percussion channel, where note numbers pick drum
// sounds rather than pitches.
constexpr int kDrumChannel = 9;
// Semitone offsets of the seven major-scale degrees from the tonic; scaleNote and the walking bass
// index it by degree minus one.
const int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

// A note of a rhythm pattern, in beats within the bar.
struct Hit {
    // Beats from the bar's start, so {1.5, 0.5} becomes tick 720 with length 240 in
    // composeSection.
    double start;
    double length;
};
using Rhythm = std::vector<Hit>;

// Selects the pattern writeComp plays in every bar.
enum class Comp { Block, Offbeat, Arpeggio };
// Selects the pattern writeBass plays in every bar.
enum class Bass { Half, RootFifth, Eighths, Walking };

struct SectionPlan {
    // Exactly eight entries are read per section, one per bar, and each is used as
    // kMajorScale[degree - 1], so it must lie in 1..7.
    std::vector<int> chords;  // scale degree of each bar's chord, 1 to 6
    Rhythm opening;           // bars 1, 3, 5, 7
    Rhythm answer;            // bars 2, 6
    Rhythm cadence;           // bars 4 and 8
};

// Everything render needs for one piece; the aggregate initialisers in styles() give values in
// this field order.
struct Style {
    std::string fileName;
    double bpm;
    int tonic;  // MIDI note of the melody's home tonic
    int melodyProgram, melodyVelocity;
    // render tests both for >= 0 before setting up channel 1 or 3 and before writing notes on
    // them.
    int doubleProgram;  // an instrument doubling the melody an octave up, or -1
    int padProgram;     // sustained chords, or -1
    int compProgram;
    Comp comp;
    int bassProgram;
    Bass bass;
    // writeDrums reads exactly sixteen characters of each string; any character other than '.' and
    // 'x' plays at the soft velocity, like 'o'.
    const char* kick;  // sixteen steps per bar: 'x' loud, 'o' soft, '.' rest
    const char* snare;
    const char* hat;
    // General MIDI percussion keys, e.g. 38 snare and 42 closed hi-hat.
    int snareNote, hatNote;
    int drumVelocity;
    // Each letter is one eight-bar section and must be a key of sections, or render's sections.at
    // throws std::out_of_range.
    std::string form;  // e.g. "AABA"
    std::map<char, SectionPlan> sections;
    // Seeds the melody Dice; the drums draw from a Dice seeded with seed + 99.
    std::uint32_t seed;
};

// Deterministic choices: the same piece on every build.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // Advances a 32-bit xorshift state (shifts 13, 17, 5) and returns it modulo n, in 0..n-1; n
    // must be positive, since modulo zero is undefined.
    int below(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return int(state_ % std::uint32_t(n));
    }

private:
    std::uint32_t state_;
};

// Scale index (0 = tonic, 7 = tonic an octave up, negative below) to a MIDI note.
int scaleNote(int tonic, int index) {
    // Floor division by 7 sends negative indices to lower octaves: index -1 gives octave -1 and
    // kMajorScale[6], so tonic - 1; index 9 gives octave 1 and kMajorScale[2], so tonic + 16.
    const int octave = index >= 0 ? index / 7 : -((-index + 6) / 7);
    return tonic + 12 * octave + kMajorScale[index - 7 * octave];
}

bool isChordTone(int index, int degree) {
    // Distance in scale steps from the chord's root (degree - 1), wrapped to 0..6 even for
    // negative indices; 0, 2 and 4 are root, third and fifth. Example: index 6 with degree 5 gives
    // d = 2, the chord's third.
    const int d = ((index - (degree - 1)) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

int nearestChordTone(int from, int degree, int direction) {
    // Searches outward from `from`, trying the side `direction` points to first at each distance,
    // so ties go that way. Chord tones lie at most two steps apart in the seven-step cycle, so a
    // match turns up at distance 0 or 1.
    for (int distance = 0; distance < 7; ++distance) {
        const int first = from + (direction >= 0 ? distance : -distance);
        const int second = from - (direction >= 0 ? distance : -distance);
        if (isChordTone(first, degree)) return first;
        if (isChordTone(second, degree)) return second;
    }
    return from;
}

struct MelodyNote {
    int tick;
    int length;
    int index;  // scale index
};

// One eight-bar section of melody: a phrase and its answer, bars 5-6 echoing
// bars 1-2, the first half ending open (on the dominant) and the second
// coming home to the tonic.
std::vector<MelodyNote> composeSection(const SectionPlan& plan, Dice& dice, int startIndex) {
    std::vector<MelodyNote> notes;
    // Carries the current scale index from note to note, so each choice moves relative to the
    // previous note.
    int at = startIndex;
    // Holds the notes of bars 0 and 1 so bars 4 and 5 can repeat them four bars later.
    std::vector<MelodyNote> firstTwoBars;
    for (int bar = 0; bar < 8; ++bar) {
        // Reads plan.chords[0..7]; fewer than eight entries would read past the vector.
        const int degree = plan.chords[std::size_t(bar)];
        if (bar == 4 || bar == 5) {  // the echo
            for (MelodyNote n : firstTwoBars)
                if (n.tick / kBar == bar - 4) notes.push_back({n.tick + 4 * kBar, n.length, n.index});
            // The next bar continues from the last echoed note; this needs bars 0 to 3 to have
            // written at least one note, since back() on an empty vector is undefined.
            at = notes.back().index;
            continue;
        }
        // Bars 3 and 7 take the cadence rhythm, the other even bars (0, 2, 6) the opening rhythm,
        // and odd bar 1 the answer; bars 4 and 5 never get here.
        const Rhythm& rhythm = (bar == 3 || bar == 7) ? plan.cadence : (bar % 2 == 0 ? plan.opening : plan.answer);
        // Bars 0 and 1 rise and bars 2, 3, 6 and 7 fall.
        const int direction = (bar % 4 < 2) ? 1 : -1;
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const Hit& hit = rhythm[k];
            // Notes starting on beat 0 or 2 of the bar land on a chord tone; the rest move by
            // step.
            const bool strong = std::fmod(hit.start, 2.0) == 0.0;
            const bool last = k + 1 == rhythm.size();
            if (last && bar == 7) {
                // The final note settles on the tonic: first the nearest tone of the tonic chord,
                // searching downward first, then whichever of the tonic (0) or its octave (7) is
                // closer, ties going to 0. Example: at 4 stays 4 as the chord's fifth, then
                // becomes 7, since 3 < 4.
                at = nearestChordTone(at, 1, -1);
                at = (std::abs(at - 0) <= std::abs(at - 7)) ? 0 : 7;
            } else if (last && bar == 3) {
                // Bar 3 ends on a tone of the dominant chord, leaving the first half open.
                at = nearestChordTone(at, 5, direction);
            } else if (strong) {
                // Optionally nudges one step in direction (dice.below(2) is 0 or 1), then snaps to
                // a tone of the bar's chord.
                at = nearestChordTone(at + direction * dice.below(2), degree, direction);
            } else {
                const int step = dice.below(5);  // mostly steps, sometimes a skip or a repeat
                // Of five outcomes: 0 repeats, 1 and 2 step in direction, 3 steps back, 4 skips
                // two steps in direction.
                at += step == 0 ? 0 : (step == 4 ? 2 * direction : (step == 3 ? -direction : direction));
            }
            // Keeps the melody between the seventh below the tonic (-1) and the third an octave up
            // (9); with tonic 65 that is MIDI 64 to 81.
            at = std::clamp(at, -1, 9);
            // Tick within the section: a hit at beat 1.5 in bar 2 lands at 2 * 1920 + 720 = 4560.
            const int tick = bar * kBar + int(std::lround(hit.start * kPpq));
            notes.push_back({tick, int(std::lround(hit.length * kPpq)), at});
        }
        // After bar 0 or bar 1 is written, copies that bar's notes for the echo; the bar filter
        // keeps bar 0's notes from being copied twice.
        if (bar < 2)
            for (const MelodyNote& n : notes)
                if (n.tick / kBar == bar) firstTwoBars.push_back(n);
    }
    return notes;
}

// Close-voiced triad of a degree, kept near `centre` so the chords move smoothly.
std::vector<int> triad(int tonic, int degree, int centre) {
    std::vector<int> out;
    for (int third = 0; third < 3; ++third) {
        // Stacks thirds on the degree's root (scale indices root, root + 2, root + 4) and folds
        // each into centre - 6..centre + 6. Example from writeComp with tonic 65: degree 5 gives
        // 60, 64, 67 around centre 60; 67 folds to 55, so the sorted triad is 55, 60, 64.
        int n = scaleNote(tonic, degree - 1 + 2 * third);
        while (n > centre + 6) n -= 12;
        while (n < centre - 6) n += 12;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int bassRoot(int tonic, int degree) {
    // Folds the root into MIDI 36..47 whatever the key; tonic 67 at degree 4 gives 72, folded down
    // to 36.
    int n = scaleNote(tonic, degree - 1);
    while (n > 47) n -= 12;
    while (n < 36) n += 12;
    return n;
}

void setUpChannel(MidiTrack& t, int channel, int program, int volume, int pan, int reverb) {
    // The drum channel gets no program change, since its sounds are chosen by note number.
    if (channel != kDrumChannel) t.program(0, channel, program);
    // Controllers 7, 10 and 91 are the General MIDI channel volume, pan and reverb send, all set
    // at tick 0.
    t.control(0, channel, 7, volume);
    t.control(0, channel, 10, pan);
    t.control(0, channel, 91, reverb);
}

void writeDrums(MidiTrack& t, const Style& s, int bar, bool sectionStart, bool sectionEnd, Dice& dice) {
    const int base = bar * kBar;
    const int v = s.drumVelocity;
    // Plays a sixteen-step pattern: 'x' at full velocity, any other non-'.' at two thirds, +8 on
    // the first step of each beat, minus 0..5 at random. Example with velocity 84: an 'x' on step
    // 0 gives 87 to 92.
    auto play = [&](const char* pattern, int note, int velocity) {
        for (int step = 0; step < 16; ++step) {
            const char c = pattern[step];
            if (c == '.') continue;
            const int accent = (step % 4 == 0) ? 8 : 0;
            const int vel = (c == 'x' ? velocity : velocity * 2 / 3) + accent - dice.below(6);
            t.note(std::uint32_t(base + step * kStep), kStep, kDrumChannel, note, vel);
        }
    };
    // Note 36 is the General MIDI bass drum; the kick plays in every bar, fill or not.
    play(s.kick, 36, v);
    if (sectionEnd) {
        // A fill on the last beat leads into the next section.
        const char* fill = "....x.......xxxx";
        for (int step = 0; step < 16; ++step) {
            if (fill[step] == '.') continue;
            // Crescendo over the last beat: with v 84, step 4 gives 56 and steps 12 to 15 give 64,
            // 72, 80, 88.
            const int vel = v * 2 / 3 + (step >= 12 ? (step - 11) * 8 : 0);
            t.note(std::uint32_t(base + step * kStep), kStep, kDrumChannel, step >= 12 ? 38 : s.snareNote, vel);
        }
        // The hats stop for the last beat so the fill is heard alone.
        play("xxxxxxxxxxxx....", s.hatNote, v * 3 / 4);
    } else {
        play(s.snare, s.snareNote, v);
        play(s.hat, s.hatNote, v * 3 / 4);
    }
    // Note 49, the General MIDI crash cymbal, marks each section's first bar for half a bar.
    if (sectionStart) t.note(std::uint32_t(base), kPpq * 2, kDrumChannel, 49, v);
}

void writeComp(MidiTrack& t, const Style& s, int bar, int degree, int channel) {
    const int base = bar * kBar;
    // Comp chords are built an octave below the tonic and centred on tonic - 5, under the melody.
    const std::vector<int> chord = triad(s.tonic - 12, degree, s.tonic - 5);
    switch (s.comp) {
        case Comp::Block:
            // Two half-note chords, each shortened by 40 ticks so it ends before the next one
            // starts.
            for (int beat : {0, 2})
                for (int n : chord) t.note(std::uint32_t(base + beat * kPpq), kPpq * 2 - 40, channel, n, 58);
            break;
        case Comp::Offbeat:
            // Chords on the off-beat eighth of each beat, louder on beats 2 and 4 (odd beat
            // index).
            for (int beat = 0; beat < 4; ++beat)
                for (int n : chord)
                    t.note(std::uint32_t(base + beat * kPpq + kPpq / 2), kPpq / 2 - 30, channel, n, beat % 2 ? 62 : 54);
            break;
        case Comp::Arpeggio: {
            // Eighth-note order over the triad, where 3 means the lowest note an octave up; each
            // note lasts 300 ticks, 60 past the next eighth, so they overlap.
            const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int i = 0; i < 8; ++i) {
                const int n = order[i] == 3 ? chord[0] + 12 : chord[std::size_t(order[i])];
                t.note(std::uint32_t(base + i * kPpq / 2), kPpq / 2 + 60, channel, n, i % 2 ? 48 : 58);
            }
            break;
        }
    }
}

void writeBass(MidiTrack& t, const Style& s, int bar, int degree, int nextDegree, int channel) {
    const int base = bar * kBar;
    const int root = bassRoot(s.tonic, degree);
    const int fifth = root + 7;
    switch (s.bass) {
        case Bass::Half:
            // Root on beat 1 and a lower note on beat 3, each shortened to leave a gap.
            t.note(std::uint32_t(base), kPpq * 2 - 30, channel, root, 80);
            t.note(std::uint32_t(base + 2 * kPpq), kPpq * 2 - 60, channel, fifth - 12 >= 28 ? fifth - 12 : root, 72);
            break;
        case Bass::RootFifth:
            // Root on beats 1 and 3, the fifth above on beats 2 and 4, with the root accented.
            for (int beat = 0; beat < 4; ++beat)
                t.note(std::uint32_t(base + beat * kPpq), kPpq - 40, channel, beat % 2 ? fifth : root,
                       beat % 2 ? 70 : 84);
            break;
        case Bass::Eighths:
            // Eight eighths on the root, jumping an octave up on the fourth and eighth.
            for (int i = 0; i < 8; ++i)
                t.note(std::uint32_t(base + i * kPpq / 2), kPpq / 2 - 30, channel, i == 3 || i == 7 ? root + 12 : root,
                       i % 2 ? 70 : 86);
            break;
        case Bass::Walking: {
            const int next = bassRoot(s.tonic, nextDegree);
            // Semitones from the root to the scale's third above it, so degrees 2, 3 and 6 get a
            // minor third: degree 2 gives (5 - 2 + 12) % 12 = 3. degree must lie in 1..7.
            const int third = root + (kMajorScale[(degree + 1) % 7] - kMajorScale[degree - 1] + 12) % 12;
            // Approaches the next root from a semitone below when it is higher, otherwise from a
            // semitone above; with root 36 and next 43, beat 4 plays 42.
            const int approach = next > root ? next - 1 : next + 1;
            const int walk[4] = {root, third, fifth, approach};
            for (int beat = 0; beat < 4; ++beat)
                t.note(std::uint32_t(base + beat * kPpq), kPpq - 30, channel, walk[beat], beat == 0 ? 84 : 72);
            break;
        }
    }
}

MidiFile render(const Style& s) {
    MidiFile file(kPpq);
    // Every section is eight bars, so an "ABA" form gives 24 bars and an end of 46080 ticks.
    const int bars = int(s.form.size()) * 8;
    const auto end = std::uint32_t(bars * kBar);

    // The first track carries only the name, tempo and 4/4 meter, and ends at the piece's length
    // like the others.
    MidiTrack& conductor = file.addTrack();
    conductor.trackName(s.fileName);
    conductor.tempo(0, s.bpm);
    conductor.timeSignature(0, 4, 4);
    conductor.endAt(end);

    MidiTrack& melody = file.addTrack();
    MidiTrack& comp = file.addTrack();
    MidiTrack& bass = file.addTrack();
    MidiTrack& drums = file.addTrack();
    // Channels: 0 melody and 1 its doubling on the melody track, 2 comp and 3 pad on the comp
    // track, 4 bass, 9 drums; the notes below use the same channel numbers.
    setUpChannel(melody, 0, s.melodyProgram, 110, 64, 50);
    if (s.doubleProgram >= 0) setUpChannel(melody, 1, s.doubleProgram, 70, 80, 60);
    setUpChannel(comp, 2, s.compProgram, 85, 44, 50);
    if (s.padProgram >= 0) setUpChannel(comp, 3, s.padProgram, 64, 84, 70);
    setUpChannel(bass, 4, s.bassProgram, 105, 64, 20);
    setUpChannel(drums, kDrumChannel, 0, 92, 64, 40);

    // Each section is composed once, so a repeated section sounds the same.
    std::map<char, std::vector<MelodyNote>> composed;
    // Sections are composed in the map's key order ('A' before 'B') from one Dice, so changing one
    // section's plan changes the notes of those after it. 'A' melodies start on scale index 2,
    // others on 4.
    Dice dice(s.seed);
    for (const auto& [name, plan] : s.sections) composed[name] = composeSection(plan, dice, name == 'A' ? 2 : 4);

    // A second stream for the drum velocities, so they do not depend on how many draws the
    // melodies used.
    Dice drumDice(s.seed + 99);
    for (std::size_t section = 0; section < s.form.size(); ++section) {
        const char name = s.form[section];
        // at throws std::out_of_range if the form names a section that sections lacks.
        const SectionPlan& plan = s.sections.at(name);
        const int firstBar = int(section) * 8;
        const bool lastSection = section + 1 == s.form.size();
        for (const MelodyNote& n : composed[name]) {
            const int key = scaleNote(s.tonic, n.index);
            const int tick = firstBar * kBar + n.tick;
            // Shortens each note by 40 ticks, but never below 60, so repeated notes are heard
            // separately.
            int length = std::max(60, n.length - 40);
            // The loop point stays clear: the last note ends before the bar line.
            length = std::min(length, int(end) - tick - kPpq / 2);
            // Example: a half note at beat 3 of the last bar starts at end - 960, so its 920 is
            // cut to 720; a note starting in the last half beat gets no length and is dropped.
            if (length <= 0) continue;
            // Notes that start on a beat get 8 more velocity.
            const int accent = (n.tick % kPpq == 0) ? 8 : 0;
            melody.note(std::uint32_t(tick), std::uint32_t(length), 0, key, s.melodyVelocity + accent);
            // The octave doubling plays only outside 'A' sections, 20 velocity softer.
            if (s.doubleProgram >= 0 && name != 'A')
                melody.note(std::uint32_t(tick), std::uint32_t(length), 1, key + 12, s.melodyVelocity - 20);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const int degree = plan.chords[std::size_t(bar)];
            // After a section's last bar comes the next section's first chord, or after the last
            // section the form's first, so the walking bass leads back around the loop.
            const int nextDegree = bar < 7 ? plan.chords[std::size_t(bar + 1)]
                                           : s.sections.at(s.form[lastSection ? 0 : section + 1]).chords[0];
            const int absoluteBar = firstBar + bar;
            writeComp(comp, s, absoluteBar, degree, 2);
            // The pad holds a triad centred two semitones above the tonic for the whole bar less
            // 60 ticks.
            if (s.padProgram >= 0)
                for (int n : triad(s.tonic, degree, s.tonic + 2))
                    comp.note(std::uint32_t(absoluteBar * kBar), kBar - 60, 3, n, 46);
            writeBass(bass, s, absoluteBar, degree, nextDegree, 4);
            // Bar 0 gets the crash and bar 7 the fill.
            writeDrums(drums, s, absoluteBar, bar == 0, bar == 7, drumDice);
        }
    }
    // Every track ends at the same tick, so the file lasts exactly the form's bars.
    for (MidiTrack* t : {&melody, &comp, &bass, &drums}) t->endAt(end);
    return file;
}

// General MIDI programs the default sound font renders well.
constexpr int Piano = 0, Marimba = 12, Strings = 49, Trumpet = 56, Flute = 73, AcousticBass = 32, FingeredBass = 33,
              Vibraphone = 11;

// Five styles, each aggregate-initialised in field order: file name, bpm, tonic, melody program
// and velocity, doubling, pad, comp program and pattern, bass program and pattern, kick, snare and
// hat strings, snare and hat notes, drum velocity, form, sections (chords, opening, answer,
// cadence), seed.
std::vector<Style> styles() {
    std::vector<Style> out;

    // User screen: calm, unhurried piano over soft strings.
    out.push_back(Style{"BGM11.mid",
                        80,
                        65,
                        Piano,
                        78,
                        -1,
                        Strings,
                        Vibraphone,
                        Comp::Arpeggio,
                        AcousticBass,
                        Bass::Half,
                        "o.......o.......",
                        "........o.......",
                        "o...o...o...o...",
                        37,
                        42,
                        52,
                        "ABA",
                        {{'A',
                          {{1, 6, 4, 5, 1, 6, 2, 5},
                           {{0, 1.5}, {1.5, 0.5}, {2, 2}},
                           {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
                           {{0, 2}, {2, 2}}}},
                         {'B',
                          {{4, 5, 1, 6, 4, 5, 1, 1},
                           {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 2}},
                           {{0, 2}, {2, 1}, {3, 1}},
                           {{0, 1}, {1, 3}}}}},
                        11});

    // Menu: bright marimba with off-beat piano and a bouncing bass.
    out.push_back(Style{"BGM21.mid",
                        120,
                        67,
                        Marimba,
                        92,
                        Flute,
                        -1,
                        Piano,
                        Comp::Offbeat,
                        FingeredBass,
                        Bass::RootFifth,
                        "x.......x.x.....",
                        "....x.......x...",
                        "x.x.x.x.x.x.x.x.",
                        38,
                        42,
                        84,
                        "AABA",
                        {{'A',
                          {{1, 4, 5, 1, 1, 4, 5, 1},
                           {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                           {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 2}},
                           {{0, 1}, {1, 1}, {2, 2}}}},
                         {'B',
                          {{4, 4, 1, 1, 2, 2, 5, 5},
                           {{0, 1}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                           {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 2}},
                           {{0, 2}, {2, 2}}}}},
                        21});

    // Typing: driving eighths in the bass, busy hats, piano lead over strings.
    out.push_back(Style{"BGM31.mid",
                        144,
                        62,
                        Piano,
                        96,
                        Flute,
                        Strings,
                        Piano,
                        Comp::Offbeat,
                        FingeredBass,
                        Bass::Eighths,
                        "x.....x.x.......",
                        "....x.......x..o",
                        "x.xxx.xxx.xxx.xx",
                        38,
                        42,
                        96,
                        "AABBA",
                        {{'A',
                          {{1, 5, 6, 4, 1, 5, 4, 5},
                           {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
                           {{0, 1}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}},
                           {{0, 1}, {1, 1}, {2, 2}}}},
                         {'B',
                          {{6, 4, 1, 5, 6, 4, 2, 5},
                           {{0, 1.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
                           {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}},
                           {{0, 2}, {2, 2}}}}},
                        31});

    // Results: a triumphant march, trumpet over strings, flute on top.
    out.push_back(Style{"BGM41.mid",
                        112,
                        60,
                        Trumpet,
                        96,
                        Flute,
                        Strings,
                        Piano,
                        Comp::Block,
                        AcousticBass,
                        Bass::RootFifth,
                        "x.......x.......",
                        "....x..o....x.oo",
                        "x.x.x.x.x.x.x.x.",
                        38,
                        42,
                        90,
                        "ABA",
                        {{'A',
                          {{1, 1, 4, 5, 1, 4, 5, 1},
                           {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
                           {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 2}},
                           {{0, 1}, {1, 1}, {2, 2}}}},
                         {'B',
                          {{4, 1, 4, 5, 6, 4, 5, 5},
                           {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
                           {{0, 2}, {2, 1}, {3, 1}},
                           {{0, 3}, {3, 1}}}}},
                        41});

    // Graphs: relaxed flute over rolling piano, ride cymbal and a walking bass.
    out.push_back(Style{
        "BGM51.mid",
        92,
        69,
        Flute,
        86,
        -1,
        -1,
        Piano,
        Comp::Arpeggio,
        AcousticBass,
        Bass::Walking,
        "x.........x.....",
        "....o.......o...",
        "x..xx..xx..xx..x",
        37,
        51,
        64,
        "ABA",
        {{'A',
          {{1, 6, 2, 5, 1, 6, 2, 5},
           {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
           {{0, 1}, {1, 1}, {2, 2}},
           {{0, 2}, {2, 2}}}},
         {'B', {{4, 4, 1, 6, 2, 2, 5, 5}, {{0, 1}, {1, 1.5}, {2.5, 0.5}, {3, 1}}, {{0, 3}, {3, 1}}, {{0, 1}, {1, 3}}}}},
        51});
    return out;
}

}  // namespace

// Renders each style in order and pairs its file name with the finished MIDI file.
std::vector<Piece> allMusic() {
    std::vector<Piece> out;
    for (const Style& s : styles()) out.push_back({s.fileName, render(s)});
    return out;
}

}  // namespace quenor::soundgen
