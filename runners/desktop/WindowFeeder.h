// `nightvane --play-script FILE` on the desktop: a headless-style script fed to the window
// as window-system events, so that a test (or a demo) drives the real event path the way
// a person with a mouse does. Commands: frames N (wait N game frames, or N turns of the
// loop while the app is away), tap/down/up X Y (design points), press NAME, key back [down|up],
// background, foreground, dump (printed on stdout), screenshot FILE (the window's frame).
// When the script ends the window is closed. A `dump` here takes what the dump shows "since
// the previous dump" (host calls, sounds) away from the dumps of a session recorded at the
// same time, so a fed script that is also recorded leaves them out. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Script.h"

namespace nv {
class Renderer;
class SdlGLView;
}  // namespace nv

namespace nv::runner {

class WindowFeeder {
public:
    // Reads and parses FILE. False with one line in `error`.
    bool open(const std::string& file, std::string* error);
    // Before each poll of the window: queues what is due now and carries out dumps and
    // screenshots.
    void beforePoll(SdlGLView& view, Renderer& renderer);
    // Commands that could not be carried out (each reported on stderr).
    int failures() const { return failures_; }

private:
    bool execute(const ScriptLine& line, SdlGLView& view, Renderer& renderer, std::string* error);

    std::string file_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    uint64_t waitUntil_ = 0;  // game frame (or loop turn while away) the script waits for
    uint64_t turns_ = 0;
    bool away_ = false;
    bool touching_ = false;
    bool closed_ = false;
    int failures_ = 0;
};

}  // namespace nv::runner
