// Where the game thread's time goes, frame by frame: decoding pictures, the game's steps,
// preparing the drawing (visiting the scene, batching) and submitting it to GL. Phases are
// timed on the steady clock while the thread runs them; the time between frames (waiting
// for the display) and a stepped run's wait for the decoding worker fall in Other, which
// a frame's total leaves out. The frame loop marks the phases; the headless runner and
// the bench read the figures. Game thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nv {

enum class FramePhase { Decode, Step, Prepare, Submit, Other };
constexpr int kFramePhases = 5;

class FrameTimes {
public:
    static FrameTimes& getInstance();

    // Closes the frame in progress: its phases join the history.
    void endFrame();
    // Seconds since an arbitrary start.
    static double threadSeconds();
    // CPU seconds the calling thread has run.
    static double threadCpuSeconds();

    struct Figures {
        int frames = 0;
        // Milliseconds: the longest frame (all phases but Other) and its split, and the 99th
        // percentile of frames and of each phase on its own.
        double longest = 0, p99 = 0;
        std::array<double, kFramePhases> longestSplit{}, p99Split{};
        // The same for the game thread's time outside the GL driver (every phase but
        // Submit and Other): what a faster GPU driver would not take away.
        double longestOutsideGL = 0, p99OutsideGL = 0;
        std::array<double, kFramePhases> longestOutsideGLSplit{};
        // The longest of the same on the thread's CPU clock: what the thread itself ran,
        // without the time another process or a blocking call took from it.
        double longestOutsideGLCpu = 0;
    };
    Figures figures() const;
    void reset();

    // Figures of the frames since the last markWindow() (or the start): how long a stretch
    // of play, such as a screen change, kept the thread.
    struct Window {
        int frames = 0;
        double longest = 0, longestOutsideGL = 0, longestOutsideGLCpu = 0;  // milliseconds
    };
    Window window() const;
    void markWindow() { window_ = {}; }

private:
    friend class FramePhaseScope;
    FrameTimes() = default;
    // Charges the time since the last switch to the phase that was running, then runs `next`.
    FramePhase switchTo(FramePhase next);

    // Counts of frames by time, in steps of kBinSeconds; the last bin holds everything
    // longer. Fixed in size, so hours of play take no more memory than a minute.
    static constexpr double kBinSeconds = 10e-6;
    static constexpr size_t kBins = 5000;
    using Histogram = std::vector<uint32_t>;
    static void count(Histogram* h, double seconds);
    static double percentile(const Histogram& h, int frames, double p);

    FramePhase current_ = FramePhase::Other;
    double since_ = -1;
    std::array<double, kFramePhases> frame_{};
    int frames_ = 0;
    double longest_ = 0;  // seconds
    std::array<double, kFramePhases> longestSplit_{};
    double longestOutside_ = 0;  // seconds
    // The CPU clock is read only where the thread goes from the submission (or between
    // frames) to its own phases and back, a handful of readings a frame: a reading costs a
    // microsecond.
    double cpuSince_ = 0;  // when the thread last entered its own phases
    double frameCpuOutside_ = 0;
    double longestOutsideCpu_ = 0;
    std::array<double, kFramePhases> longestOutsideSplit_{};
    Window window_;  // in seconds while kept
    Histogram totals_, outsides_;
    std::array<Histogram, kFramePhases> phases_;
};

// Runs a phase for the scope's life; the phase it interrupted goes on afterwards.
class FramePhaseScope {
public:
    explicit FramePhaseScope(FramePhase phase)
        : previous_(FrameTimes::getInstance().switchTo(phase)) {}
    ~FramePhaseScope() { FrameTimes::getInstance().switchTo(previous_); }
    FramePhaseScope(const FramePhaseScope&) = delete;
    FramePhaseScope& operator=(const FramePhaseScope&) = delete;

private:
    FramePhase previous_;
};

}  // namespace nv
