// Layout ideas of narrow lanes, where a guard's walk opens and closes a gap in time: pacing
// pairs on short closed lanes, a maze of crate rows, a corridor that doubles back on
// itself, a crate line with guards pacing behind it, and a storehouse of crate aisles.
#include <algorithm>

#include "MapGenIdeas.h"
#include "MapGenTiles.h"

namespace mapgen {

namespace {

// A row of crates along y from x0 to x1 with gaps at the given columns.
void crateRow(Builder& b, int y, int x0, int x1, std::initializer_list<int> gaps) {
    for (int x = x0; x <= x1; ++x)
        if (std::find(gaps.begin(), gaps.end(), x) == gaps.end()) b.putCover(x, y, kTileCrates);
}

void crateColumn(Builder& b, int x, int y0, int y1, int gap) {
    for (int y = y0; y <= y1; ++y)
        if (y != gap) b.putCover(x, y, kTileCrates);
}

}  // namespace

void layPacing(Builder& b, Section& s) {
    s.furnish = false;
    // Two closed lanes, walls on both sides, each entered by one gap in its outer wall: the
    // guard in it paces end to end, and stands facing the lane's end wall for a second at
    // each end, the moment to slip in behind it.
    const Rect& r = s.band;
    b.addRoom(r);
    int mid = (r.y0 + r.y1) / 2;
    for (int lane : {r.x0 + 2, r.x1 - 2}) {
        b.fill({lane - 1, r.y0 + 1, lane + 1, r.y1 - 1}, Cell::Wall);
        b.carve({lane, r.y0 + 2, lane, r.y1 - 2});
        int outer = lane < (r.x0 + r.x1) / 2 ? lane - 1 : lane + 1;
        int gap = std::clamp(mid + b.rng().range(-1, 1), r.y0 + 2, r.y1 - 2);
        b.carve({outer, gap, outer, gap});
    }
    s.posts.push_back({r.x0 + 2, r.y0 + 2, kUp});
    s.posts.push_back({r.x1 - 2, r.y1 - 2, kDown});
    openPosts(b, s, 4);
}

void layCrateMaze(Builder& b, Section& s) {
    s.furnish = false;
    // Crate rows every other line, each with a gap or two away from the last row's, so the
    // way zigzags; guards walk the lanes between them.
    const Rect& r = s.band;
    b.addRoom(r);
    Random& rng = b.rng();
    int lastGap = -10;
    for (int y = r.y0 + 1; y < r.y1; y += 2) {
        int gap;
        do gap = rng.range(r.x0, r.x1);
        while (std::abs(gap - lastGap) < 3);
        int second = rng.chance(400) ? (gap + 4 - r.x0) % r.w() + r.x0 : -1;
        crateRow(b, y, r.x0, r.x1, {gap, second});
        lastGap = gap;
    }
    for (int y = r.y0 + 2, k = 0; y <= r.y1; y += 2, ++k)
        s.posts.push_back(k % 2 ? GuardPlan{r.x1, y, kLeft} : GuardPlan{r.x0, y, kRight});
    openPosts(b, s, 4);
}

void laySwitchback(Builder& b, Section& s) {
    s.furnish = false;
    // Walls across the band, open at alternate ends: the way runs along each leg in turn,
    // and a patrol walks each leg.
    const Rect& r = s.band;
    b.addRoom(r);
    bool right = b.rng().chance(500);
    for (int y = r.y0 + 1; y < r.y1; y += 2, right = !right)
        b.fill({right ? r.x0 : r.x0 + 1, y, right ? r.x1 - 1 : r.x1, y}, Cell::Wall);
    for (int y = r.y0 + 2; y <= r.y1; y += 2, right = !right)
        s.posts.push_back(right ? GuardPlan{r.x1, y, kLeft} : GuardPlan{r.x0, y, kRight});
}

void layCheckpoint(Builder& b, Section& s) {
    s.furnish = false;
    // A crate line across the band with two gaps; behind it guards pace along the line.
    const Rect& r = s.band;
    b.addRoom(r);
    Random& rng = b.rng();
    int y = (r.y0 + r.y1) / 2;
    int g1 = rng.range(r.x0, r.x0 + 2), g2 = rng.range(r.x1 - 2, r.x1);
    crateRow(b, y, r.x0, r.x1, {g1, g2});
    s.posts.push_back({r.x0 + rng.range(2, 3), y + 1, rng.chance(500) ? kLeft : kRight});
    s.posts.push_back({r.x1 - rng.range(2, 3), std::min(r.y1, y + 3), kDown});
    openPosts(b, s, 4);
}

void layAisles(Builder& b, Section& s) {
    s.furnish = false;
    // Crate stacks in columns, each with one gap: long aisles a guard walks end to end,
    // sighting down the whole aisle.
    const Rect& r = s.band;
    b.addRoom(r);
    Random& rng = b.rng();
    for (int x = r.x0 + 1; x < r.x1 - 1; x += 2)
        crateColumn(b, x, r.y0 + 1, r.y1 - 1, rng.range(r.y0 + 2, r.y1 - 2));
    s.posts.push_back({r.x0 + 2, r.y1 - 1, kDown});
    s.posts.push_back({r.x0 + 4, r.y0 + 1, kUp});
    s.posts.push_back({r.x1 - 1, r.y1 - 1, kDown});
    openPosts(b, s, 3);
}

}  // namespace mapgen
