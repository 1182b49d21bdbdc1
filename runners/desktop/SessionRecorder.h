// `nightvane --record FILE`: what the player does in the window, written as a headless
// script that replays it. The script opens with the session's options and save record
// (SessionStart.h); then each touch, back key, trip to the background and back, timer tick,
// reward result and change of date goes down at the frame it reached the game, with
// `frames N` between. After every touch lifted, key, app switch and reward, and when the
// window closes, a `dump` line follows once the game has stepped: the desktop prints that
// dump, and the replay prints the same one at the same frame. Each line is flushed as it is
// written, so a session that ends in a crash still leaves its script. Game thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "SessionStart.h"
#include "engine/core/Types.h"

namespace nv {
class Renderer;
}

namespace nv::runner {

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates FILE and writes the script's head. False with one line in `error`.
    bool open(const std::string& file, const SessionStart& start, std::string* error);

    void touch(int phase, Vec2 design);  // 0 down, 1 move, 2 up
    void backKey(bool pressed);
    void background();
    void foreground();
    void timerTick();
    void reward(int number, bool watched);
    void date(int year, int month, int day);
    // After each turn of the frame loop: writes the dump an event asked for once the game
    // has stepped since, and prints it on stdout.
    void afterFrames(Renderer& renderer);
    // The window closed: the last frames and a final dump.
    void finish(Renderer& renderer);

private:
    // `frames N` up to the game's current frame, then `line`.
    void write(const std::string& line);
    void writeDump(Renderer& renderer);

    FILE* out_ = nullptr;
    std::string file_;
    uint64_t written_ = 0;  // the frame the script has reached
    bool dumpWanted_ = false;
    uint64_t wantedAt_ = 0;  // the frame the dump was asked for at
};

}  // namespace nv::runner
