// Backdrop bookkeeping: which pixels of a kept backdrop a new frame changes.
//
// The rule it relies on: a pixel's colour is the result of the quads that cover it, in the
// order drawn, over the clear colour (clipping included: a mask quad changes only the
// pixels it covers). So when two frames have the same steps and differ only in some quads,
// every pixel that none of those quads (old or new) covers comes out the same, and only
// the pixels under them need drawing again.
#include "engine/render/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nv {

namespace {

bool sameQuad(const Quad& a, const Quad& b) {
    // Quads are packed vertices of floats and bytes, no padding: equal bytes, equal pixels.
    return std::memcmp(&a, &b, sizeof(Quad)) == 0;
}

bool sameKind(const BackdropStep& a, const BackdropStep& b) {
    if ((a.count == 0) != (b.count == 0)) return false;
    if (a.count == 0) return a.clip == b.clip;
    return a.texture == b.texture && a.version == b.version && a.additive == b.additive &&
           a.opaque == b.opaque;
}

bool touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Adds `r` to rectangles that stay apart from one another: it swallows each it touches,
// and when there are too many, the two whose union wastes least become one.
void addDirty(std::vector<PixelRect>& rects, PixelRect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (;;) {
        for (;;) {
            auto hit = std::find_if(rects.begin(), rects.end(),
                                    [&](const PixelRect& o) { return touch(o, r); });
            if (hit == rects.end()) break;
            r = unite(r, *hit);
            rects.erase(hit);
        }
        if (rects.size() < BackdropRecord::kMostRects) break;
        // Full: r joins the rectangle it wastes least with, and the union is placed again.
        size_t best = 0;
        long long bestWaste = -1;
        for (size_t i = 0; i < rects.size(); ++i) {
            const long long waste = unite(r, rects[i]).area() - r.area() - rects[i].area();
            if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, best = i;
        }
        r = unite(r, rects[best]);
        rects.erase(rects.begin() + ptrdiff_t(best));
    }
    rects.push_back(r);
}

// The pixels an upright quad wholly covers, one pixel in all round for rounding; empty
// for a turned quad.
PixelRect innerPixels(const Quad& q, const Rect& visible, int width, int height) {
    if (q.bl.x != q.tl.x || q.br.x != q.tr.x || q.bl.y != q.br.y || q.tl.y != q.tr.y) return {};
    if (visible.size.width <= 0 || visible.size.height <= 0) return {};
    const Rect b = quadBounds(&q, 1);
    const float sx = float(width) / visible.size.width, sy = float(height) / visible.size.height;
    const float x0 = std::ceil((b.minX() - visible.minX()) * sx) + 1;
    const float x1 = std::floor((b.maxX() - visible.minX()) * sx) - 1;
    const float y0 = std::ceil((b.minY() - visible.minY()) * sy) + 1;
    const float y1 = std::floor((b.maxY() - visible.minY()) * sy) - 1;
    if (!(x1 > x0 && y1 > y0) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
        !std::isfinite(y1))
        return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// `r` less what `cover` hides of it, when that leaves one rectangle (or none: w == 0);
// `r` as it is otherwise.
PixelRect uncovered(const PixelRect& r, const PixelRect& c) {
    if (!overlap(r, c)) return r;
    const bool spansX = c.x <= r.x && c.x + c.w >= r.x + r.w;
    const bool spansY = c.y <= r.y && c.y + c.h >= r.y + r.h;
    if (spansX && spansY) return {};
    PixelRect out = r;
    if (spansX && c.y <= r.y)
        out.y = c.y + c.h, out.h = r.y + r.h - out.y;  // from below
    else if (spansX && c.y + c.h >= r.y + r.h)
        out.h = c.y - r.y;  // from above
    else if (spansY && c.x <= r.x)
        out.x = c.x + c.w, out.w = r.x + r.w - out.x;  // from the left
    else if (spansY && c.x + c.w >= r.x + r.w)
        out.w = c.x - r.x;  // from the right
    return out;
}

// A changed quad's pixels, by the step that draws it.
struct Change {
    size_t step;
    PixelRect rect;
};

// A change drawn under a quad of an opaque batch that comes later (a panel frame's middle
// over the screen it hides) shows nowhere inside that quad, which draws its own texels
// there whatever lay under them: such changes are cut by it. A change the opaque quad
// takes part in is its own step's, or a later one's, and is left whole.
void hideUnderCovers(const BackdropFrame& now, std::vector<Change>* changed) {
    if (changed->empty()) return;
    size_t earliest = changed->front().step;
    for (const Change& c : *changed) earliest = std::min(earliest, c.step);
    bool clipped = false;
    for (size_t s = earliest + 1; s < now.steps.size(); ++s) {
        const BackdropStep& step = now.steps[s];
        if (step.count == 0) clipped = !step.clip.empty();
        if (step.count == 0 || !step.opaque || clipped) continue;
        for (size_t i = step.first; i < step.first + step.count; ++i) {
            const PixelRect cover = innerPixels(now.quads[i], now.visible, now.width, now.height);
            if (cover.w <= 0) continue;
            for (Change& c : *changed)
                if (c.step < s) c.rect = uncovered(c.rect, cover);
        }
    }
}

}  // namespace

PixelRect pixelBounds(const Quad& quad, const Rect& visible, int width, int height) {
    const Rect b = quadBounds(&quad, 1);
    const float sx = visible.size.width > 0 ? float(width) / visible.size.width : 0.0f;
    const float sy = visible.size.height > 0 ? float(height) / visible.size.height : 0.0f;
    float x0 = std::floor((b.minX() - visible.minX()) * sx) - 1;
    float x1 = std::ceil((b.maxX() - visible.minX()) * sx) + 1;
    float y0 = std::floor((b.minY() - visible.minY()) * sy) - 1;
    float y1 = std::ceil((b.maxY() - visible.minY()) * sy) + 1;
    // A quad with a coordinate that is not a number may cover anything.
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)))
        return {0, 0, width, height};
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, float(width)), y1 = std::min(y1, float(height));
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

long long totalArea(const std::vector<PixelRect>& rects) {
    long long sum = 0;
    for (const PixelRect& r : rects) sum += r.area();
    return sum;
}

bool BackdropRecord::changes(const BackdropFrame& now, std::vector<PixelRect>* dirty,
                             size_t* appended) const {
    dirty->clear();
    if (!kept_ || now.visible != visible_ || now.clear != clear_ || now.width != width_ ||
        now.height != height_ || now.steps.size() < steps_.size() ||
        (now.steps.size() > steps_.size() && !appended))
        return false;
    bool clipped = false;
    for (size_t s = 0; s < steps_.size(); ++s) {
        if (!sameKind(steps_[s], now.steps[s])) return false;
        if (steps_[s].count == 0) clipped = !steps_[s].clip.empty();
    }
    for (size_t s = steps_.size(); s < now.steps.size(); ++s)
        if (clipped || now.steps[s].count == 0 || !now.steps[s].opaque) return false;
    if (appended) *appended = steps_.size();
    std::vector<Change> changed;
    size_t s = 0;
    auto add = [&](const Quad& q) {
        changed.push_back({s, pixelBounds(q, visible_, width_, height_)});
    };
    for (; s < steps_.size(); ++s) {
        const BackdropStep& was = steps_[s];
        const BackdropStep& is = now.steps[s];
        const Quad* a = quads_.data() + was.first;
        const Quad* b = now.quads + is.first;
        if (was.count == is.count) {
            for (size_t i = 0; i < was.count; ++i)
                if (!sameQuad(a[i], b[i])) add(a[i]), add(b[i]);
            continue;
        }
        // Quads came or went: what lies between the equal beginning and the equal end
        // changed, the rest kept its place in the drawing order.
        size_t head = 0, tail = 0;
        const size_t shorter = std::min(was.count, is.count);
        while (head < shorter && sameQuad(a[head], b[head])) ++head;
        while (tail < shorter - head && sameQuad(a[was.count - 1 - tail], b[is.count - 1 - tail]))
            ++tail;
        for (size_t i = head; i < was.count - tail; ++i) add(a[i]);
        for (size_t i = head; i < is.count - tail; ++i) add(b[i]);
    }
    hideUnderCovers(now, &changed);
    for (const Change& c : changed) addDirty(*dirty, c.rect);
    return true;
}

BackdropPlan BackdropRecord::advance(const BackdropFrame& frame) {
    BackdropPlan plan;
    plan.appendFrom = frame.steps.size();
    std::vector<PixelRect> dirty;
    const long long half = (long long)frame.width * frame.height / 2;
    size_t appended = frame.steps.size();
    if (changes(frame, &dirty, picture_ ? &appended : nullptr) && totalArea(dirty) <= half) {
        plan.kind = picture_ ? BackdropPlan::Kind::Update : BackdropPlan::Kind::Full;
        if (picture_) plan.dirty = std::move(dirty), plan.appendFrom = appended;
        picture_ = calm_ = true;
    } else if (calm_) {
        // A first backdrop, or one that changed once after holding still (a panel opened,
        // a node came or went under it): likely to hold still again, so drawn whole now.
        plan.kind = BackdropPlan::Kind::Full;
        picture_ = true;
        calm_ = false;
    } else {
        picture_ = false;
    }
    keep(frame);
    return plan;
}

void BackdropRecord::forget() {
    kept_ = picture_ = false;
    calm_ = true;
    steps_.clear();
    quads_.clear();
}

void BackdropRecord::keep(const BackdropFrame& frame) {
    kept_ = true;
    visible_ = frame.visible;
    clear_ = frame.clear;
    width_ = frame.width;
    height_ = frame.height;
    steps_ = frame.steps;
    // The kept quads are packed from 0, in step order, in room for as many as the
    // renderer's own batch buffer takes: the heap of a long session then does not step
    // up on the odd panel whose backdrop holds more quads than any before it.
    quads_.clear();
    quads_.reserve(Renderer::kReservedQuads);
    for (BackdropStep& step : steps_) {
        const size_t first = quads_.size();
        quads_.insert(quads_.end(), frame.quads + step.first,
                      frame.quads + step.first + step.count);
        step.first = first;
    }
}

std::vector<BackdropStep> stepsTouching(const BackdropFrame& frame,
                                        const std::vector<PixelRect>& rects,
                                        std::vector<Quad>* quads) {
    std::vector<BackdropStep> out;
    quads->clear();
    for (const BackdropStep& step : frame.steps) {
        if (step.count == 0) {
            out.push_back(step);
            continue;
        }
        BackdropStep kept = step;
        kept.first = quads->size();
        for (size_t i = step.first; i < step.first + step.count; ++i) {
            const PixelRect b =
                pixelBounds(frame.quads[i], frame.visible, frame.width, frame.height);
            if (std::any_of(rects.begin(), rects.end(),
                            [&](const PixelRect& r) { return overlap(b, r); }))
                quads->push_back(frame.quads[i]);
        }
        kept.count = quads->size() - kept.first;
        if (kept.count > 0) out.push_back(std::move(kept));
    }
    return out;
}

}  // namespace nv
