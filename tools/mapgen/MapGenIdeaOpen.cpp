// Layout ideas of rooms and open ground: rooms and doorways, a corridor with rooms off it,
// look-around posts in an open hall, a hall of pillars, and a garden of hedges.
#include "MapGenIdeas.h"
#include "MapGenTiles.h"

namespace mapgen {

void layRooms(Builder& b, Section& s) {
    b.partition(s.band, 3, 16 + b.rng().below(10), 550);
    openPosts(b, s, 8);
}

void layCorridor(Builder& b, Section& s) {
    // The corridor is the way through: its guard walks it down from the far end.
    int cx = b.spine(s.band);
    s.posts.push_back({cx, s.band.y1, kDown});
    s.entryXs = s.exitXs = {cx};
    openPosts(b, s, 6);
}

void layLookout(Builder& b, Section& s) {
    // An open hall with an island of cover or two; its guards stand in the open looking
    // across it, and turn to look round when a walk ends.
    b.addRoom(s.band);
    Random& rng = b.rng();
    int cy = (s.band.y0 + s.band.y1) / 2;
    int facingA = rng.chance(500) ? kLeft : kRight;
    s.posts.push_back({rng.range(3, 6), cy + rng.range(-1, 1), facingA});
    s.posts.push_back({rng.range(2, 7), s.band.y1 - 1, rng.chance(500) ? kDown : 5 - facingA});
    s.posts.push_back({rng.range(2, 7), s.band.y0 + 1, kUp});
    openPosts(b, s, 6);
    for (int i = 0; i < 2; ++i) {
        int x = rng.range(s.band.x0 + 1, s.band.x1 - 2),
            y = rng.range(s.band.y0 + 1, s.band.y1 - 1);
        b.putCover(x, y, kTileCrates) && b.putCover(x + 1, y, kTileCrates);
    }
}

void layColonnade(Builder& b, Section& s) {
    b.addRoom(s.band);
    b.pillars(s.band, 2 + b.rng().below(2));
    openPosts(b, s, 8);
}

void layGarden(Builder& b, Section& s) {
    b.markOutdoor(s.band);
    b.yard(s.band, 2 + s.band.h() / 4);
    openPosts(b, s, 8);
}

}  // namespace mapgen
