// Quad areas clipped to the screen. Most quads are axis-aligned rectangles (sprites, tiles,
// panels) and take the rectangle intersection; rotated ones and the fans of cones (quads
// with two corners in one place) are clipped as polygons against the four edges.
#include "engine/render/FillArea.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace nv {

namespace {

struct Point {
    double x, y;
};

// Keeps the part of `in` on the inner side of one edge (Sutherland-Hodgman). `side`
// is positive inside; a point on the edge counts as inside.
template <typename Side>
int clipPolygon(const Point* in, int count, Point* out, Side side) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % count];
        const double sa = side(a), sb = side(b);
        if (sa >= 0) out[n++] = a;
        if ((sa >= 0) != (sb >= 0)) {
            const double t = sa / (sa - sb);
            out[n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return n;
}

double polygonArea(const Point* p, int count) {
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5;
}

bool axisAligned(const Quad& q) {
    return q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x;
}

}  // namespace

double clippedQuadArea(const Quad& q, const Rect& clip) {
    const double x0 = clip.minX(), x1 = clip.maxX(), y0 = clip.minY(), y1 = clip.maxY();
    if (axisAligned(q)) {
        const double w = std::min(std::max<double>(q.bl.x, q.br.x), x1) -
                         std::max(std::min<double>(q.bl.x, q.br.x), x0);
        const double h = std::min(std::max<double>(q.bl.y, q.tl.y), y1) -
                         std::max(std::min<double>(q.bl.y, q.tl.y), y0);
        return w > 0 && h > 0 ? w * h : 0;
    }
    // A cut at most doubles the corners (a crossed quad's cut may cross all its sides).
    Point a[64], b[64];
    a[0] = {q.bl.x, q.bl.y}, a[1] = {q.br.x, q.br.y}, a[2] = {q.tr.x, q.tr.y};
    a[3] = {q.tl.x, q.tl.y};
    double minX = a[0].x, maxX = minX, minY = a[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, a[i].x), maxX = std::max(maxX, a[i].x);
        minY = std::min(minY, a[i].y), maxY = std::max(maxY, a[i].y);
    }
    // Most of a cone's fan lies wholly on the screen or wholly off it.
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return 0;
    if (minX >= x0 && maxX <= x1 && minY >= y0 && maxY <= y1) return polygonArea(a, 4);
    int n = clipPolygon(a, 4, b, [&](const Point& p) { return p.x - x0; });
    n = clipPolygon(b, n, a, [&](const Point& p) { return x1 - p.x; });
    n = clipPolygon(a, n, b, [&](const Point& p) { return p.y - y0; });
    n = clipPolygon(b, n, a, [&](const Point& p) { return y1 - p.y; });
    return n >= 3 ? polygonArea(a, n) : 0;
}

double clippedQuadsArea(const Quad* quads, size_t count, const Rect& clip) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += clippedQuadArea(quads[i], clip);
    return sum;
}

}  // namespace nv
