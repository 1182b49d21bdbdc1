// Large pictures with see-through edges round an opaque middle (a panel's frame): an
// upright quad of one is drawn as its middle, with blending off, and the edges round it,
// blended. The middle and the edges share no pixel, so the frame looks the same, while the
// GPU blends only the edges; the content build lists each such picture's middle.
// The parts' texture coordinates are interpolated from other corners than the whole
// quad's, so they may differ from it in their last bits. With the cuts on whole design
// units a picture at rest reads the same colours; one that is being scaled (a panel
// opening) turned a few pixels by one level on some frames, so only a quad drawn exactly
// as in the frame before is split: a moving one draws whole, as it always did.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace nv {

namespace {

// One axis of an upright quad: positions and texture coordinates at the quad's two edges
// and at the middle's, in order. The quad's own edges keep their values exactly, so the
// parts' outer edges are the quad's.
struct Axis {
    float pos[4];
    float tex[4];
};

// The middle's span [t0, t1] of picture coordinates along one axis of a quad that runs
// from (p0, c0) to (p1, c1), or false when it misses the quad.
bool cut(float p0, float p1, float c0, float c1, float t0, float t1, Axis* out) {
    float a0 = (t0 - c0) / (c1 - c0), a1 = (t1 - c0) / (c1 - c0);
    if (a0 > a1) std::swap(a0, a1);
    a0 = std::max(a0, 0.0f);
    a1 = std::min(a1, 1.0f);
    // The cuts move inwards onto whole design units.
    auto snap = [&](float a, bool up) {
        float p = p0 + a * (p1 - p0);
        p = up ? std::ceil(p) : std::floor(p);
        return (p - p0) / (p1 - p0);
    };
    const bool rising = p1 > p0;
    if (a0 > 0) a0 = snap(a0, rising);
    if (a1 < 1) a1 = snap(a1, !rising);
    if (!(a0 < a1)) return false;
    auto at = [&](float a, int i) {
        out->pos[i] = a <= 0 ? p0 : a >= 1 ? p1 : std::round(p0 + a * (p1 - p0));
        out->tex[i] = a <= 0 ? c0 : a >= 1 ? c1 : c0 + a * (c1 - c0);
    };
    at(0, 0);
    at(a0, 1);
    at(a1, 2);
    at(1, 3);
    return true;
}

}  // namespace

size_t Renderer::splitOpaqueInner(const Texture& picture, const Quad& q, Quad* out) {
    // Upright, flipped or scaled but not turned: x and u change only from left to right, y
    // and v only from bottom to top; one colour.
    if (q.bl.x != q.tl.x || q.br.x != q.tr.x || q.bl.y != q.br.y || q.tl.y != q.tr.y ||
        q.bl.u != q.tl.u || q.br.u != q.tr.u || q.bl.v != q.br.v || q.tl.v != q.tr.v ||
        q.bl.u == q.br.u || q.bl.v == q.tl.v)
        return 0;
    if (!(q.bl.color == q.br.color) || !(q.bl.color == q.tl.color) || !(q.bl.color == q.tr.color))
        return 0;
    // Linear filtering reads up to half a texel past a sample; a texel's margin inside the
    // opaque rectangle keeps every sample of the middle on opaque texels, so it draws the
    // same with blending off.
    const Rect& in = picture.opaqueInner();
    const float w = float(picture.width()), h = float(picture.height());
    if (in.size.width <= 2 || in.size.height <= 2 || w <= 0 || h <= 0) return 0;
    Axis x, y;
    if (!cut(q.bl.x, q.br.x, q.bl.u, q.br.u, (in.minX() + 1) / w, (in.maxX() - 1) / w, &x) ||
        !cut(q.bl.y, q.tl.y, q.bl.v, q.tl.v, (in.minY() + 1) / h, (in.maxY() - 1) / h, &y))
        return 0;
    const Color4B color = q.bl.color;
    auto part = [&](int x0, int x1, int y0, int y1) {
        auto corner = [&](int i, int j) {
            return Vertex{x.pos[i], y.pos[j], x.tex[i], y.tex[j], color};
        };
        return Quad{corner(x0, y0), corner(x1, y0), corner(x0, y1), corner(x1, y1)};
    };
    // The middle, then the bands below and above it across the whole quad, and those to
    // its left and right; an edge of no width is left out.
    size_t n = 0;
    out[n++] = part(1, 2, 1, 2);
    const int bands[4][4] = {{0, 3, 0, 1}, {0, 3, 2, 3}, {0, 1, 1, 2}, {2, 3, 1, 2}};
    for (const auto& b : bands)
        if (x.pos[b[0]] != x.pos[b[1]] && y.pos[b[2]] != y.pos[b[3]])
            out[n++] = part(b[0], b[1], b[2], b[3]);
    return n;
}

bool Renderer::drawOpaqueInner(const Texture& picture, const Placement& where, const Quad& quad) {
    innerNow_.push_back({&picture, quad});
    const auto same = [&](const InnerDraw& d) {
        return d.picture == &picture && std::memcmp(&d.quad, &quad, sizeof(Quad)) == 0;
    };
    if (std::none_of(innerBefore_.begin(), innerBefore_.end(), same)) return false;
    // Only the first draw after a frame's one backdrop mark (a panel's frame over its dim)
    // is split: its middle joins the backdrop, which a back end keeps as one picture, so the
    // middle is drawn again only where the screen under it changes and costs no draw call
    // of its own. Anywhere else the middle would break its batch, and several screens draw
    // in as few calls as they may; a panel over another's (a second mark) takes the first
    // one's split back (rejoinOpaqueInner), since drawing the picture again where the
    // screen under both changes would then cost a call more.
    if (marks_ != 1 || backdropSteps_ != steps_.size() || pending_.size() != batchFirst_ ||
        !stencilStack_.empty())
        return false;
    Quad parts[kOpaqueInnerParts];
    const size_t n = splitOpaqueInner(picture, quad, parts);
    if (n == 0) return false;
    extendBatch(where.texture, false, true);
    pending_.push_back(parts[0]);
    prepare(where, false, &pending_.back(), 1);
    flush();
    backdropSteps_ = steps_.size();
    innerStep_ = backdropSteps_ - 1;
    if (n == 1) return true;
    extendBatch(where.texture, false, false);
    const size_t at = pending_.size();
    pending_.insert(pending_.end(), parts + 1, parts + n);
    prepare(where, false, &pending_[at], n - 1);
    return true;
}

void Renderer::rejoinOpaqueInner() {
    if (innerStep_ == SIZE_MAX) return;
    Step& middle = steps_[innerStep_];
    middle.opaque = false;
    // The edges' batch follows the middle's quad in pending_: the two become one again.
    if (innerStep_ + 1 < steps_.size()) {
        const Step& next = steps_[innerStep_ + 1];
        if (next.count > 0 && next.texture == middle.texture && !next.opaque &&
            middle.first + middle.count == next.first) {
            middle.count += next.count;
            middle.area += next.area;
            middle.additive = false;
            steps_.erase(steps_.begin() + ptrdiff_t(innerStep_ + 1));
            for (CallBounds& call : clippedCalls_)
                if (call.step > innerStep_) --call.step;
        }
    }
    innerStep_ = SIZE_MAX;
}

}  // namespace nv
