// Layout ideas built round where the guards stand: sentries in wall niches, a doorway
// watched from both sides, a ring of guards round a block each watching the next one's
// back, a vault, a cloister walk, and an alarm trap whose hunters wait in the rooms round
// the guard in the middle.
#include "MapGenIdeas.h"
#include "MapGenTiles.h"

namespace mapgen {

namespace {

std::vector<int> columns(int x0, int x1) {
    std::vector<int> xs;
    for (int x = x0; x <= x1; ++x) xs.push_back(x);
    return xs;
}

}  // namespace

void layNiches(Builder& b, Section& s) {
    // A hall walled on both long sides with one-cell niches in the walls; a sentry stands
    // in each, the first facing the back of its niche (it sees nothing until it steps out),
    // the others facing the mouth.
    const Rect& r = s.band;
    Random& rng = b.rng();
    b.fill({r.x0, r.y0, r.x0, r.y1}, Cell::Wall);
    b.fill({r.x1, r.y0, r.x1, r.y1}, Cell::Wall);
    b.addRoom({r.x0 + 1, r.y0, r.x1 - 1, r.y1});
    bool left = rng.chance(500);
    bool first = true;
    for (int y = r.y1 - 1; y >= r.y0 + 1; y -= 2, left = !left) {
        int x = left ? r.x0 : r.x1;
        b.carve({x, y, x, y});
        int mouth = left ? kRight : kLeft, back = left ? kLeft : kRight;
        s.posts.push_back({x, y, first || rng.chance(300) ? back : mouth});
        first = false;
    }
    s.entryXs = s.exitXs = columns(r.x0 + 1, r.x1 - 1);
}

void layChokepoint(Builder& b, Section& s) {
    const Rect& r = s.band;
    Random& rng = b.rng();
    int y = (r.y0 + r.y1) / 2;
    int dx = rng.range(r.x0 + 2, r.x1 - 2);
    b.fill({r.x0, y, r.x1, y}, Cell::Wall);
    b.openDoorway(dx, y, true);
    b.addRoom({r.x0, r.y0, r.x1, y - 1});
    b.addRoom({r.x0, y + 1, r.x1, r.y1});
    int side = rng.chance(500) ? 1 : -1;
    // Above the doorway first (the far side), then below it: each watches the cells in
    // front of the doorway on its side.
    s.posts.push_back({dx - 2 * side, y + 1, side > 0 ? kRight : kLeft});
    s.posts.push_back({dx + 2 * side, y - 1, side > 0 ? kLeft : kRight});
    openPosts(b, s, 3);
}

void layRing(Builder& b, Section& s) {
    const Rect& r = s.band;
    b.addRoom(r);
    int cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    b.fill({cx, cy, cx + 1, cy + 1}, Cell::Wall);
    // Round the block, each guard at a corner facing along a side toward the next corner.
    GuardPlan corners[4] = {{cx + 2, cy + 2, kLeft},
                            {cx - 1, cy + 2, kDown},
                            {cx - 1, cy - 1, kRight},
                            {cx + 2, cy - 1, kUp}};
    int start = b.rng().below(4);
    for (int i = 0; i < 4; ++i) s.posts.push_back(corners[(start + i) % 4]);
}

void layVault(Builder& b, Section& s) {
    s.furnish = false;
    // A walled core with one door; its guard faces the door from the far wall, and the
    // walk round the core is watched from its corners.
    const Rect& r = s.band;
    Random& rng = b.rng();
    Rect core{r.x0 + 1, r.y0 + 2, r.x1 - 1, r.y1 - 1};
    b.fill(core, Cell::Wall);
    Rect inside{core.x0 + 1, core.y0 + 1, core.x1 - 1, core.y1 - 1};
    b.carve(inside);
    int door = rng.range(inside.x0 + 1, inside.x1 - 1);
    b.openDoorway(door, core.y0, true);
    b.addRoom(inside);
    b.addRoom({r.x0, r.y0, r.x1, core.y0 - 1});
    b.addRoom({r.x0, r.y1, r.x1, r.y1});
    s.posts.push_back({door, inside.y1, kDown});
    s.posts.push_back({rng.chance(500) ? r.x0 : r.x1, r.y1, kDown});
    s.posts.push_back({rng.chance(500) ? r.x0 : r.x1, core.y0, kUp});
}

void layCloister(Builder& b, Section& s) {
    s.furnish = false;
    const Rect& r = s.band;
    Random& rng = b.rng();
    b.fill({r.x0 + 2, r.y0 + 2, r.x1 - 2, r.y1 - 2}, Cell::Wall);
    b.addRoom(r);
    bool left = rng.chance(500);
    s.posts.push_back(left ? GuardPlan{r.x0, r.y1, kDown} : GuardPlan{r.x1, r.y1, kDown});
    s.posts.push_back(left ? GuardPlan{r.x1, r.y0 + 2, kUp} : GuardPlan{r.x0, r.y0 + 2, kUp});
    s.posts.push_back({(r.x0 + r.x1) / 2, r.y1, left ? kLeft : kRight});
    openPosts(b, s, 2);
}

void layAlarmTrap(Builder& b, Section& s) {
    // A hall with one guard in it and two rooms above it, each with guards waiting: a kill
    // in the hall raises the alarm and sends them hunting down through their doorways.
    const Rect& r = s.band;
    Random& rng = b.rng();
    int wallY = r.y0 + 4;
    int split = rng.range(r.x0 + 3, r.x1 - 3);
    b.fill({r.x0, wallY, r.x1, wallY}, Cell::Wall);
    b.fill({split, wallY, split, r.y1}, Cell::Wall);
    b.openDoorway(rng.range(r.x0, split - 1), wallY, true);
    b.openDoorway(rng.range(split + 1, r.x1), wallY, true);
    b.addRoom({r.x0, r.y0, r.x1, wallY - 1});
    b.addRoom({r.x0, wallY + 1, split - 1, r.y1});
    b.addRoom({split + 1, wallY + 1, r.x1, r.y1});
    s.posts.push_back({rng.range(r.x0 + 2, r.x1 - 2), r.y0 + 2, rng.chance(500) ? kLeft : kRight});
    s.posts.push_back({r.x0 + rng.below(2), r.y1, kUp});
    s.posts.push_back({r.x1 - rng.below(2), r.y1, kUp});
    s.posts.push_back({split - 1, wallY + 2, kLeft});
}

}  // namespace mapgen
