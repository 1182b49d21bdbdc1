// One headless run: the EGL context and renderer, a view of the requested size, the
// stand-in host and the application, and the actions the script commands map onto.
#pragma once

#include <memory>
#include <string>

#include "RunnerOptions.h"
#include "engine/core/Types.h"
#include "engine/platform/GLView.h"
#include "engine/platform/StandInHost.h"

namespace nv {
class Application;
class EglContext;
class GLRenderer;
}  // namespace nv

namespace nv::runner {

// The off-screen view: its frame is the EGL framebuffer's size.
class HeadlessGLView : public GLView {};

class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();  // ends the director, then the application, then GL

    // Applies the options, makes the context and launches the application. On failure
    // returns false with one line in `error`.
    bool start(const RunnerOptions& options, const std::string& argv0, std::string* error);

    void runFrames(int n);
    void tickSeconds(int n);
    // Design points, origin bottom-left; the touch goes straight to the dispatcher. A
    // second down while one is down moves it; an up with none down is refused.
    void touchDown(Vec2 p);
    bool touchUp(Vec2 p);
    bool press(const std::string& path, std::string* error);
    // The back key goes down (true) or up (false).
    void keyBack(bool pressed);
    void enterBackground();
    void enterForeground();
    StandInHost& host() { return host_; }
    // The state as one JSON line (no newline).
    std::string dump();
    // One JSON line of the game thread's frame times since launch, in milliseconds, and
    // the uploads: {"frameTimes": {"frames", "longest", "p99", "longestSplit": {"decode",
    // "step", "prepare", "submit"}, "p99Split": {...}, "longestOutsideGL", "p99OutsideGL",
    // "longestOutsideGLSplit": {...}, "longestOutsideGLCpu"}, "uploads": {"lastFrame",
    // "largestFrame", "heldFrames"}, "decodes": {"gameThread"}, "sinceLast": {"frames",
    // "longest", "longestOutsideGL", "longestOutsideGLCpu", "heldFrames"}, "textures":
    // {...}}. "sinceLast" covers the frames since the previous timings line.
    std::string timings();
    bool screenshot(const std::string& file, std::string* error);
    // The GL context is lost and a new one made, as a phone does while the app is away:
    // the renderer starts again in it and the scene is drawn once more, without a step.
    bool replaceContext(std::string* error);

private:
    StandInHost host_{StandInHost::Mode::Headless};
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<GLRenderer> renderer_;
    HeadlessGLView view_;
    std::unique_ptr<Application> app_;
    bool touching_ = false;
    unsigned heldAtLastTimings_ = 0;
    int width_ = 0, height_ = 0;
};

// Runs `nightvane --headless`: returns the exit status.
int runHeadless(const RunnerOptions& options, const std::string& argv0);

}  // namespace nv::runner
