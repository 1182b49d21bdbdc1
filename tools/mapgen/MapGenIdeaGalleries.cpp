// Layout ideas of long watched ways: two corridors that cross with a patrol on each, a
// gallery watched from its far end with niches to wait in, two galleries side by side, and
// a long hall with look-around posts on both sides.
#include "MapGenIdeas.h"
#include "MapGenTiles.h"

namespace mapgen {

void layCrossing(Builder& b, Section& s) {
    s.furnish = false;
    const Rect& r = s.band;
    Random& rng = b.rng();
    b.fill(r, Cell::Wall);
    int vx = rng.range(r.x0 + 2, r.x1 - 3);
    int hy = rng.range(r.y0 + 2, r.y1 - 2);
    Rect up{vx, r.y0, vx + 1, r.y1}, across{r.x0, hy, r.x1, hy};
    b.carve(up);
    b.carve(across);
    b.addRoom(up);
    b.addRoom(across);
    s.entryXs = s.exitXs = {vx, vx + 1};
    bool fromLeft = rng.chance(500);
    s.posts.push_back({vx + rng.below(2), r.y1, kDown});
    s.posts.push_back(fromLeft ? GuardPlan{r.x0, hy, kRight} : GuardPlan{r.x1, hy, kLeft});
    s.posts.push_back(fromLeft ? GuardPlan{r.x1, hy, kLeft} : GuardPlan{r.x0, hy, kRight});
}

void layGallery(Builder& b, Section& s) {
    s.furnish = false;
    // Any way up runs the gallery; the guard at its far end walks it toward the hero, who
    // waits in a niche (the wall behind a niche hides whoever stands in it).
    const Rect& r = s.band;
    Random& rng = b.rng();
    b.fill(r, Cell::Wall);
    int gx = rng.range(r.x0 + 1, r.x1 - 2);
    Rect hall{gx, r.y0, gx + 1, r.y1};
    b.carve(hall);
    b.addRoom(hall);
    bool left = rng.chance(500);
    for (int y = r.y0 + 2; y <= r.y1 - 1; y += 3, left = !left)
        b.carve({left ? gx - 1 : gx + 2, y, left ? gx - 1 : gx + 2, y});
    s.entryXs = s.exitXs = {gx, gx + 1};
    s.posts.push_back({gx + rng.below(2), r.y1, kDown});
    s.posts.push_back({gx + rng.below(2), (r.y0 + r.y1) / 2 + 1, kUp});
}

void layTwinGallery(Builder& b, Section& s) {
    s.furnish = false;
    const Rect& r = s.band;
    Random& rng = b.rng();
    int wx = rng.range(r.x0 + 2, r.x1 - 3);  // the two-cell wall between the galleries
    b.fill({wx, r.y0 + 1, wx + 1, r.y1 - 1}, Cell::Wall);
    b.addRoom({r.x0, r.y0, wx - 1, r.y1});
    b.addRoom({wx + 2, r.y0, r.x1, r.y1});
    int g1 = rng.range(r.y0 + 2, r.y0 + r.h() / 2 - 1),
        g2 = rng.range(r.y0 + r.h() / 2 + 1, r.y1 - 2);
    b.carve({wx, g1, wx + 1, g1});
    b.carve({wx, g2, wx + 1, g2});
    s.posts.push_back({r.x0 + rng.below(2), r.y1, kDown});
    s.posts.push_back({r.x1 - rng.below(2), r.y0 + 1, kUp});
    s.posts.push_back({r.x1 - rng.below(2), r.y1, kDown});
    openPosts(b, s, 3);
}

void layGauntlet(Builder& b, Section& s) {
    s.furnish = false;
    // Posts along both walls facing across: the middle of the hall is watched from one
    // side or the other all the way up, and single crates in the middle break the lines.
    const Rect& r = s.band;
    Random& rng = b.rng();
    b.addRoom(r);
    int mid = (r.x0 + r.x1) / 2 + rng.below(2);
    for (int y = r.y0 + 2; y < r.y1; y += 3) b.putCover(mid, y, kTileCrates);
    bool left = rng.chance(500);
    for (int y = r.y0 + 1; y <= r.y1; y += 3, left = !left)
        s.posts.push_back(left ? GuardPlan{r.x0, y, kRight} : GuardPlan{r.x1, y, kLeft});
}

}  // namespace mapgen
