// Stencil masks cut to what they clip. A mask only matters where the drawing it clips
// lands: a mask quad that meets none of it changes no pixel, so it is left out of the
// frame. The level's wall mask stamps every wall cell in view, while the cones it cuts
// cover a few; without this the GPU marks the stencil over a third of the screen for them.
// What the content covers is kept as a coarse grid of screen cells, which errs towards
// keeping a mask quad (one touching a marked cell stays), never towards leaving one out.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Renderer.h"

namespace nv {

namespace {

constexpr float kCell = 32.0f;  // design units a grid cell spans

Rect bounds(const Quad& q) {
    const float x0 = std::min(std::min(q.bl.x, q.br.x), std::min(q.tl.x, q.tr.x));
    const float x1 = std::max(std::max(q.bl.x, q.br.x), std::max(q.tl.x, q.tr.x));
    const float y0 = std::min(std::min(q.bl.y, q.br.y), std::min(q.tl.y, q.tr.y));
    const float y1 = std::max(std::max(q.bl.y, q.br.y), std::max(q.tl.y, q.tr.y));
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

class CoverGrid {
public:
    CoverGrid(const Rect& screen, std::vector<uint8_t>* cells) : screen_(screen), cells_(*cells) {
        cols_ = std::max(1, int(std::ceil(screen.size.width / kCell)));
        rows_ = std::max(1, int(std::ceil(screen.size.height / kCell)));
        cells_.assign(size_t(cols_) * size_t(rows_), 0);
    }
    void mark(const Rect& r) {
        Span s = span(r);
        for (int y = s.y0; y <= s.y1; ++y)
            std::fill_n(cells_.begin() + y * cols_ + s.x0, s.x1 - s.x0 + 1, uint8_t(1));
    }
    bool touches(const Rect& r) const {
        Span s = span(r);
        for (int y = s.y0; y <= s.y1; ++y)
            for (int x = s.x0; x <= s.x1; ++x)
                if (cells_[size_t(y * cols_ + x)]) return true;
        return false;
    }

private:
    struct Span {
        int x0, x1, y0, y1;
    };
    // The cells a rectangle reaches, edges included, clamped to the screen's: what lies
    // beyond the screen is drawn nowhere, so the edge cells stand for it.
    Span span(const Rect& r) const {
        auto cell = [](float v, float origin, int count) {
            // Clamped before the conversion, which then truncates a value >= 0: a floor.
            const float c = std::clamp((v - origin) * (1.0f / kCell), 0.0f, float(count - 1));
            return int(c);
        };
        return {cell(r.minX(), screen_.minX(), cols_), cell(r.maxX(), screen_.minX(), cols_),
                cell(r.minY(), screen_.minY(), rows_), cell(r.maxY(), screen_.minY(), rows_)};
    }
    Rect screen_;
    std::vector<uint8_t>& cells_;
    int cols_ = 1, rows_ = 1;
};

}  // namespace

void Renderer::trimMasksToContent() {
    // Levels of clipping open at this point of the frame: where their mask batches start
    // in trimMasks_ (a level's masks come before any level nested in it opens, so the top
    // level's are always the last), and where their content starts (every batch from
    // there to the level's end draws through it, the masks of nested levels included).
    // Both lists keep their room from frame to frame.
    std::vector<TrimLevel>& open = trimOpen_;
    open.clear();
    trimMasks_.clear();
    bool trimmed = false;
    auto closeTop = [&](size_t end) {
        const TrimLevel& level = open.back();
        trimmed = trimLevel(trimMasks_.data() + level.masksFirst,
                            trimMasks_.size() - level.masksFirst, level.contentStart, end) ||
                  trimmed;
        trimMasks_.resize(level.masksFirst);
        open.pop_back();
    };
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if (step.count > 0) {
            if (step.mask && !open.empty() && open.back().contentStart == SIZE_MAX)
                trimMasks_.push_back(i);
            continue;
        }
        const std::vector<StencilState>& stack = stencils_[step.stencil];
        while (open.size() > stack.size() || (!open.empty() && open.size() == stack.size() &&
                                              stack.back().phase == StencilPhase::Mask))
            closeTop(i);
        if (stack.empty()) continue;
        if (stack.back().phase == StencilPhase::Mask)
            open.resize(stack.size(), TrimLevel{trimMasks_.size(), SIZE_MAX});
        else if (open.size() == stack.size() && open.back().contentStart == SIZE_MAX)
            open.back().contentStart = i;  // not when an inner level ends back into it
    }
    while (!open.empty()) closeTop(steps_.size());
    // Mask batches left with no quad go; a clipping change keeps its place, and the
    // backdrop mark counts the steps before it that stay.
    if (!trimmed) return;
    size_t kept = 0, keptBeforeMark = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (i == backdropSteps_) keptBeforeMark = kept;
        if (steps_[i].count == 0 && steps_[i].mask) continue;
        steps_[kept++] = steps_[i];
    }
    if (backdropSteps_ > 0) backdropSteps_ = backdropSteps_ < steps_.size() ? keptBeforeMark : kept;
    steps_.resize(kept);
}

bool Renderer::trimLevel(const size_t* masks, size_t maskCount, size_t contentStart, size_t end) {
    if (maskCount == 0) return false;
    CoverGrid grid(visible_, &coverCells_);
    if (contentStart != SIZE_MAX)
        for (const CallBounds& call : clippedCalls_)
            if (call.step > contentStart && call.step < end) grid.mark(call.bounds);
    bool emptied = false;
    for (size_t m = 0; m < maskCount; ++m) {
        Step& step = steps_[masks[m]];
        size_t kept = step.first;
        for (size_t q = step.first; q < step.first + step.count; ++q)
            if (grid.touches(bounds(pending_[q]))) pending_[kept++] = pending_[q];
        if (kept == step.first + step.count) continue;
        step.count = kept - step.first;
        if (countFill_) step.area = clippedQuadsArea(&pending_[step.first], step.count, visible_);
        emptied = emptied || step.count == 0;
    }
    return emptied;
}

}  // namespace nv
