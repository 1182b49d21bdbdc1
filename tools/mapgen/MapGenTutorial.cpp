// The tutorial map as first drawn (MapGenLayout.h); the copy in content/maps ships.
#include "MapGenLayout.h"
#include "MapGenTiles.h"

namespace mapgen {

MapPlan tutorialMap() {
    // Drawn top line first. '#' wall, 'c' crate, '.' floor, 'S' entrance with the door,
    // '1' and '2' the guards in tutorial order (each faces the wall in front of it, so it
    // never walks off or sees the hero while the player learns), '*' the hiding spot the
    // second tutorial step points at.
    static const char* kRows[] = {
        "#############",  // 19
        "#.....#.....#",  // 18
        "#.c...#..c..#",  // 17
        "#.....#.....#",  // 16
        "#.....#.....#",  // 15
        "###.#####.###",  // 14
        "#...........#",  // 13
        "#..cc...cc..#",  // 12
        "#...........#",  // 11
        "#####...#####",  // 10
        "#...........#",  //  9
        "#.........c.#",  //  8
        "#..c..ccc...#",  //  7
        "#......*....#",  //  6
        "#.........###",  //  5
        "#.........1##",  //  4
        "#..###....###",  //  3
        "#...........#",  //  2
        "#...2....S..#",  //  1
        "#############",  //  0
    };
    constexpr int kHeight = sizeof(kRows) / sizeof(kRows[0]);
    constexpr int kWidth = 13;
    MapPlan plan(kWidth, kHeight);
    GuardPlan first{}, second{};
    for (int line = 0; line < kHeight; ++line)
        for (int x = 0; x < kWidth; ++x) {
            int y = kHeight - 1 - line;
            char ch = kRows[line][x];
            Cell cell = ch == '#' ? Cell::Wall : ch == 'c' ? Cell::Cover : Cell::Floor;
            plan.set(x, y, cell);
            plan.tile(x, y) = cell == Cell::Wall    ? kTileWall
                              : cell == Cell::Cover ? kTileCrates
                              : y >= 10             ? kTilePlanks
                                                    : kTileFlag;
            if (ch == '*') plan.tile(x, y) = kTileCarpet;
            if (ch == 'S') plan.spawnX = plan.doorX = x, plan.spawnY = plan.doorY = y;
            if (ch == '1') first = {x, y, kRight};
            if (ch == '2') second = {x, y, kDown};
        }
    plan.guards = {first, second};
    return plan;
}

}  // namespace mapgen
