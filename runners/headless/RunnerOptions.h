// Command-line options shared by the desktop and headless modes of `nightvane`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nv::runner {

struct RunnerOptions {
    bool headless = false;
    std::string script;                // --script FILE (headless)
    std::string dataDir;               // --data-dir DIR; empty = the mode's default
    std::vector<std::string> resDirs;  // --res DIR, searched in the order given
    std::optional<unsigned> seed;      // --seed N
    int width = 720, height = 1280;    // --size WxH
    std::optional<std::string> date;   // --date YYYY-MM-DD
    std::vector<std::string> host;     // --host KEY=VALUE, in order
    int quitAfterFrames = -1;          // --quit-after-frames N (desktop: closes the window)
    bool demo = false;                 // --demo: the engine demo instead of the game
    int level = 0;                     // --level N: open level N (1..500) directly, 0 = off
    std::string map;                   // --map FILE.tmx: play that map (as --level N, or 1)
    std::string record;                // --record FILE: write the session as a script (desktop)
    std::string playScript;            // --play-script FILE: feed a script to the window (desktop)
    // A replayed script's `save` line: the record to start from (nullopt inside: none at
    // all, the session began without saved progress). Unset = leave the data folder as is.
    std::optional<std::optional<std::string>> startRecord;
    std::vector<std::string> commandLine;  // the words after the program's name
    int autoplay = 0;                      // --autoplay N: play N levels by themselves (headless)
    std::string player = "careful";        // --player person|careful|rush: who plays them
    // --reaction SECONDS: the cautious players' reaction time; unset, the player's own
    // (0.35 s careful, 0.6 s person).
    std::optional<double> reaction;
    bool help = false;
};

// Parses argv. On a bad option returns false and fills `error` with one line.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions* out, std::string* error);
// The same for a list of words (a script's `options` line).
bool parseRunnerOptions(const std::vector<std::string>& args, RunnerOptions* out,
                        std::string* error);
// Options a script's `options` line may set: the ones that shape the session it recorded.
bool isSessionOption(const std::string& name);
// Parses "WxH" with both sides in 1..8192.
bool parseSize(const std::string& text, int* width, int* height);
const char* runnerUsage();

}  // namespace nv::runner
