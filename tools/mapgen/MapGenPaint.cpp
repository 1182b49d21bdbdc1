// The "Background" pictures of a plan (MapGenBuilder.h): walls, floors by room, carpets,
// grass outdoors, cobbles on corridors and doorways. Cover keeps the picture it was given.
#include "MapGenBuilder.h"
#include "MapGenTiles.h"

namespace mapgen {

namespace {

// Floor families a room is painted with: the plain tile, then two worn variants.
constexpr int kFloorFamilies[3][3] = {{kTileFlag, kTileFlagCracked, kTileFlagDrain},
                                      {kTilePlanks, kTilePlanksKnots, kTilePlanksKnots},
                                      {kTileChecker, kTileChecker, kTileChecker}};

}  // namespace

bool Builder::outdoorAt(int x, int y) const {
    if (outdoor_) return true;
    for (const Rect& r : outdoorAreas_)
        if (r.contains(x, y)) return true;
    return false;
}

void Builder::paint(bool carpets) {
    for (int x = 0; x < p_.width; ++x)
        for (int y = 0; y < p_.height; ++y) {
            if (p_.at(x, y) == Cell::Wall)
                p_.tile(x, y) = kTileWall;
            else if (p_.at(x, y) == Cell::Floor)
                p_.tile(x, y) = 0;
            else if (p_.tile(x, y) == 0)
                p_.tile(x, y) = kTileCrates;
        }
    int previous = -1;
    for (const Rect& room : rooms_) {
        int family = rng_.below(3);
        if (family == previous) family = (family + 1 + rng_.below(2)) % 3;
        previous = family;
        bool carpet = carpets && !outdoorAt(room.x0, room.y0) && room.w() >= 5 && room.h() >= 5 &&
                      rng_.chance(350);
        Rect carpetRect{room.x0 + 1, room.y0 + 1, room.x1 - 1, room.y1 - 1};
        for (int x = room.x0; x <= room.x1; ++x)
            for (int y = room.y0; y <= room.y1; ++y) {
                if (!p_.isFloor(x, y) || p_.tile(x, y) != 0 || isDoorway(x, y)) continue;
                int worn = rng_.chance(100) ? 1 + rng_.below(2) : 0;
                if (outdoorAt(x, y))
                    p_.tile(x, y) = worn ? kTileGrassFlowers : kTileGrass;
                else if (carpet && carpetRect.contains(x, y))
                    p_.tile(x, y) = kTileCarpet;
                else
                    p_.tile(x, y) = floorOverride_ ? floorOverride_ : kFloorFamilies[family][worn];
            }
    }
    for (int x = 0; x < p_.width; ++x)
        for (int y = 0; y < p_.height; ++y)
            if (p_.isFloor(x, y) && p_.tile(x, y) == 0) p_.tile(x, y) = kTileCobbles;
}

}  // namespace mapgen
