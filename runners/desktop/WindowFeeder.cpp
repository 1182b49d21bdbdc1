// Feeding a script to the desktop window through SDL's event queue.
#include "WindowFeeder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "SceneQuery.h"
#include "StateDump.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace nv::runner {

namespace {

// Needs exactly two numbers after the command, each read to the end of its word: `tap 12px 40` is
// refused because reading stops at the p. In execute() such a line then falls through to the error
// at the end.
bool point(const ScriptLine& line, Vec2* p) {
    if (line.words.size() != 3) return false;
    char* end1 = nullptr;
    char* end2 = nullptr;
    p->x = std::strtof(line.words[1].c_str(), &end1);
    p->y = std::strtof(line.words[2].c_str(), &end2);
    return *end1 == '\0' && *end2 == '\0';
}

bool screenshot(SdlGLView& view, Renderer& renderer, const std::string& file, std::string* error) {
    // Drawn again and read from the back buffer before it is shown.
    view.holdNextSwap();
    Director::getInstance()->drawScene();
    Image image;
    image.rgba = renderer.readPixels(&image.width, &image.height);
    // The held swap is made up for before the result is looked at, so a failed read still lets the
    // frame be shown.
    view.swapBuffers();
    if (image.empty()) {
        *error = "no frame to read back";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return image.savePng(file, error);
}

}  // namespace

bool WindowFeeder::open(const std::string& file, std::string* error) {
    std::string why;
    std::optional<std::string> text = FileUtils::readFile(file, FileKind::Script, &why);
    if (!text) {
        *error = "--play-script " + file + ": " + why;
        return false;
    }
    file_ = file;
    lines_ = parseScript(*text);
    return true;
}

bool WindowFeeder::execute(const ScriptLine& line, SdlGLView& view, Renderer& renderer,
                           std::string* error) {
    // Relies on each parsed line having at least one word.
    const std::string& cmd = line.words[0];
    Vec2 p;
    if (cmd == "frames" && line.words.size() == 2) {
        long n = std::strtol(line.words[1].c_str(), nullptr, 10);
        uint64_t now = away_ ? turns_ : Director::getInstance()->getTotalFrames();
        // The wait is kept as an absolute point on the current clock: `frames 30` at frame 100
        // waits for 130. A negative or unreadable count waits for nothing.
        waitUntil_ = now + uint64_t(n > 0 ? n : 0);
    } else if ((cmd == "tap" || cmd == "down" || cmd == "up") && point(line, &p)) {
        // Phases are 0 down, 1 move, 2 up. The lines down, down, up push 0, 1, 2, while a tap with
        // no touch held pushes 0 and 2 in the same turn.
        if (cmd != "up") view.pushTouchEvent(touching_ ? 1 : 0, p);
        if (cmd != "down") view.pushTouchEvent(2, p);
        touching_ = cmd == "down";
    } else if (cmd == "press" && line.words.size() == 2) {
        if (!pressPoint(line.words[1], &p, error)) return false;
        view.pushTouchEvent(0, p);
        view.pushTouchEvent(2, p);
        touching_ = false;
    } else if (cmd == "key" && line.words.size() >= 2 && line.words[1] == "back") {
        // Without a third word both halves are pushed, the press first; `down` or `up` pushes just
        // that half.
        const std::string half = line.words.size() == 3 ? line.words[2] : "";
        if (half != "up") view.pushBackKeyEvent(true);
        if (half != "down") view.pushBackKeyEvent(false);
    } else if (cmd == "background" || cmd == "foreground") {
        away_ = cmd == "background";
        // A touch held across the switch is forgotten here, so the next `down` begins a new one
        // instead of moving the old.
        touching_ = false;
        view.pushMinimisedEvent(away_);
    } else if (cmd == "dump") {
        // Taken at once, while events pushed in this turn still wait to be polled. A script needs
        // a `frames` line between a tap and the dump meant to show its effect.
        std::string text = stateDump(renderer);
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    } else if (cmd == "screenshot" && line.words.size() == 2) {
        return screenshot(view, renderer, line.words[1], error);
    } else {
        *error = "not a command the window can be fed";
        return false;
    }
    return true;
}

void WindowFeeder::beforePoll(SdlGLView& view, Renderer& renderer) {
    // Counted on every call, since this is the clock that `frames` waits on while the app is away.
    ++turns_;
    if (closed_) return;
    uint64_t now = away_ ? turns_ : Director::getInstance()->getTotalFrames();
    // A `frames` wait is measured on one clock: the loop's turns while away, else frames.
    while (next_ < lines_.size() && now >= waitUntil_) {
        // The position moves on before the line runs, so a line that fails is reported and counted
        // once and the script goes on with the next.
        const ScriptLine& line = lines_[next_++];
        std::string error;
        if (!execute(line, view, renderer, &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", file_.c_str(), line.number, error.c_str());
            ++failures_;
        }
        // Read again because background or foreground may just have changed which clock applies.
        now = away_ ? turns_ : Director::getInstance()->getTotalFrames();
        // Even `frames 0` ends the turn, so the events queued before it are polled before the next
        // command runs.
        if (line.words[0] == "frames") break;
    }
    // A wait on the last line is served in full before the window closes. closed_ keeps the quit
    // event from being pushed again on later turns.
    if (next_ >= lines_.size() && now >= waitUntil_) {
        closed_ = true;
        view.pushQuitEvent();
    }
}

}  // namespace nv::runner
