// Writes the synthesized effects and the music of the SOUND folder.
// Usage: quenor_soundgen <output folder>

#include "Effects.h"
#include "Music.h"

#include <iostream>

// Exits with 2 on a wrong argument count and with 1 at the first file it cannot write, leaving
// later files unwritten; effects are written before music, and 0 means all were saved.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quenor_soundgen <output folder>\n";
        return 2;
    }
    // Appends '/' so each file name joins onto the given folder.
    const std::string folder = std::string(argv[1]) + "/";
    for (const auto& effect : quenor::soundgen::allEffects()) {
        if (!quenor::soundgen::saveWav(folder + effect.fileName, effect.samples)) {
            std::cerr << "cannot write " << folder + effect.fileName << "\n";
            return 1;
        }
    }
    for (const auto& piece : quenor::soundgen::allMusic()) {
        if (!piece.midi.save(folder + piece.fileName)) {
            std::cerr << "cannot write " << folder + piece.fileName << "\n";
            return 1;
        }
    }
    return 0;
}
