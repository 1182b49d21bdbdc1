// Frame phase times: one clock reading per phase switch, one entry per frame.
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace nv {

void FrameTimes::count(Histogram* h, double seconds) {
    if (h->empty()) h->assign(kBins, 0);
    size_t bin = seconds <= 0 ? 0 : size_t(seconds / kBinSeconds);
    ++(*h)[std::min(bin, kBins - 1)];
}

double FrameTimes::percentile(const Histogram& h, int frames, double p) {
    // The upper edge of the bin that holds the p-th frame.
    const double wanted = p * double(frames);
    double seen = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        seen += h[i];
        if (seen >= wanted && h[i] > 0) return double(i + 1) * kBinSeconds;
    }
    return double(h.size()) * kBinSeconds;
}

FrameTimes& FrameTimes::getInstance() {
    static FrameTimes times;
    return times;
}

double FrameTimes::threadSeconds() {
    // The steady clock costs some 20 ns a reading; the thread's CPU clock a microsecond,
    // which a few dozen phase switches a frame would make a real part of the frame.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double FrameTimes::threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

namespace {
// The phases that are the game thread's own work: all but the GL submission and the time
// between frames.
bool ownPhase(FramePhase p) {
    return p != FramePhase::Submit && p != FramePhase::Other;
}
}  // namespace

FramePhase FrameTimes::switchTo(FramePhase next) {
    const double now = threadSeconds();
    if (ownPhase(current_) != ownPhase(next)) {
        const double cpu = threadCpuSeconds();
        if (ownPhase(current_)) frameCpuOutside_ += cpu - cpuSince_;
        cpuSince_ = cpu;
    }
    if (since_ >= 0) frame_[size_t(current_)] += now - since_;
    since_ = now;
    FramePhase previous = current_;
    current_ = next;
    return previous;
}

void FrameTimes::endFrame() {
    switchTo(current_);
    double total = 0;
    for (int p = 0; p < kFramePhases; ++p) {
        count(&phases_[size_t(p)], frame_[size_t(p)]);
        if (p != int(FramePhase::Other)) total += frame_[size_t(p)];
    }
    count(&totals_, total);
    if (total > longest_) {
        longest_ = total;
        longestSplit_ = frame_;
    }
    const double outside = total - frame_[size_t(FramePhase::Submit)];
    count(&outsides_, outside);
    if (outside > longestOutside_) {
        longestOutside_ = outside;
        longestOutsideSplit_ = frame_;
    }
    if (ownPhase(current_)) {
        // A frame that ends inside its own phases: charge the CPU time so far.
        const double cpu = threadCpuSeconds();
        frameCpuOutside_ += cpu - cpuSince_;
        cpuSince_ = cpu;
    }
    longestOutsideCpu_ = std::max(longestOutsideCpu_, frameCpuOutside_);
    ++window_.frames;
    window_.longest = std::max(window_.longest, total);
    window_.longestOutsideGL = std::max(window_.longestOutsideGL, outside);
    window_.longestOutsideGLCpu = std::max(window_.longestOutsideGLCpu, frameCpuOutside_);
    frameCpuOutside_ = 0;
    ++frames_;
    frame_ = {};
}

FrameTimes::Figures FrameTimes::figures() const {
    Figures out;
    out.frames = frames_;
    if (frames_ == 0) return out;
    out.longest = longest_ * 1e3;
    out.p99 = percentile(totals_, frames_, 0.99) * 1e3;
    for (int p = 0; p < kFramePhases; ++p) {
        out.p99Split[size_t(p)] = percentile(phases_[size_t(p)], frames_, 0.99) * 1e3;
        out.longestSplit[size_t(p)] = longestSplit_[size_t(p)] * 1e3;
        out.longestOutsideGLSplit[size_t(p)] = longestOutsideSplit_[size_t(p)] * 1e3;
    }
    out.longestOutsideGL = longestOutside_ * 1e3;
    out.longestOutsideGLCpu = longestOutsideCpu_ * 1e3;
    out.p99OutsideGL = percentile(outsides_, frames_, 0.99) * 1e3;
    return out;
}

FrameTimes::Window FrameTimes::window() const {
    return {window_.frames, window_.longest * 1e3, window_.longestOutsideGL * 1e3,
            window_.longestOutsideGLCpu * 1e3};
}

void FrameTimes::reset() {
    frames_ = 0;
    longest_ = 0;
    longestSplit_ = {};
    longestOutside_ = 0;
    longestOutsideSplit_ = {};
    cpuSince_ = frameCpuOutside_ = longestOutsideCpu_ = 0;
    window_ = {};
    totals_.clear();
    outsides_.clear();
    for (Histogram& h : phases_) h.clear();
    frame_ = {};
    since_ = -1;
    current_ = FramePhase::Other;
}

}  // namespace nv
