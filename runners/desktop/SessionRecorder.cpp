// Writing a desktop session as a headless script.
#include "SessionRecorder.h"

#include <ctime>

#include "StateDump.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace nv::runner {

namespace {

// The one clock of the recorder: waits in the script and the moment a dump falls due are both
// counted in the director's total frames.
uint64_t currentFrame() {
    return Director::getInstance()->getTotalFrames();
}

// A design point exactly as the game got it: nine significant digits read back as the same
// float.
std::string pointText(Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", double(p.x), double(p.y));
    return text;
}

}  // namespace

// Closes a script that finish() did not end, without a final dump. finish() clears out_, so the
// file is not closed twice.
SessionRecorder::~SessionRecorder() {
    if (out_) std::fclose(out_);
}

bool SessionRecorder::open(const std::string& file, const SessionStart& start, std::string* error) {
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) {
        *error = "--record " + file + ": cannot be written";
        return false;
    }
    file_ = file;
    std::time_t now = std::time(nullptr);
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::fprintf(out_,
                 "# A Nightvane desktop session, recorded %s local time.\n"
                 "# Replay it: nightvane --headless --script FILE [--data-dir DIR]\n%s",
                 when, sessionStartText(start).c_str());
    std::fflush(out_);
    // Frames that ran before the script was opened are not part of it. Opened at frame 12, a first
    // touch at frame 40 is preceded by `frames 28`.
    written_ = currentFrame();
    NVLOG("recording the session into %s", file.c_str());
    return true;
}

void SessionRecorder::write(const std::string& line) {
    if (!out_) return;
    const uint64_t frame = currentFrame();
    // Events within one frame follow each other with no wait between them. The test also keeps the
    // unsigned difference from wrapping.
    if (frame > written_)
        std::fprintf(out_, "frames %llu\n", (unsigned long long)(frame - written_));
    written_ = frame;
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

void SessionRecorder::touch(int phase, Vec2 design) {
    // A move is written as another `down`: WindowFeeder turns a `down` into a move while the touch
    // is still held.
    write((phase == 2 ? "up " : "down ") + pointText(design));
    // Only the lift asks for a dump, so a drag does not bring one for each move.
    if (phase == 2) {
        dumpWanted_ = true;
        wantedAt_ = currentFrame();
    }
}

void SessionRecorder::backKey(bool pressed) {
    write(pressed ? "key back down" : "key back up");
    // The release asks for the dump, so a full press of the key brings one, not two.
    if (!pressed) {
        dumpWanted_ = true;
        wantedAt_ = currentFrame();
    }
}

void SessionRecorder::background() {
    write("background");
    dumpWanted_ = true;
    wantedAt_ = currentFrame();
}

void SessionRecorder::foreground() {
    write("foreground");
    dumpWanted_ = true;
    wantedAt_ = currentFrame();
}

void SessionRecorder::timerTick() {
    // A tick asks for no dump; otherwise each one written would bring its own.
    write("seconds 1");
}

void SessionRecorder::reward(int number, bool watched) {
    write("reward " + std::to_string(number) + (watched ? " 1" : " 0"));
    dumpWanted_ = true;
    wantedAt_ = currentFrame();
}

void SessionRecorder::date(int year, int month, int day) {
    char text[64];
    std::snprintf(text, sizeof text, "date %04d-%02d-%02d", year, month, day);
    write(text);
}

void SessionRecorder::writeDump(Renderer& renderer) {
    // Written first, so that the `frames` line before it brings the replay to the frame whose
    // state is printed next.
    write("dump");
    std::string line = stateDump(renderer);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // One dump answers all requests made so far. Two events at frame 40 share the dump written at
    // frame 41 or later, as wantedAt_ keeps the latest request.
    dumpWanted_ = false;
}

void SessionRecorder::afterFrames(Renderer& renderer) {
    // Only right after a frame that stepped the game does the drawn frame (whose figures the
    // dump shows) match what the replay's `frames N` leaves drawn.
    if (dumpWanted_ && currentFrame() > wantedAt_) writeDump(renderer);
}

void SessionRecorder::finish(Renderer& renderer) {
    if (!out_) return;
    // The closing dump is written whether or not an event asked for one. After it out_ is null,
    // and write() ignores whatever still arrives.
    writeDump(renderer);
    std::fclose(out_);
    out_ = nullptr;
    NVLOG("session recorded into %s", file_.c_str());
}

}  // namespace nv::runner
