// The first-room formations (MapGenFirstRoom.h), stamped from their pictures.
#include "MapGenFirstRoom.h"

#include <array>
#include <cstring>

#include "MapGenChapters.h"
#include "MapGenLayout.h"

namespace mapgen {

namespace {

// Top line first, ten cells across: '#' wall, '.' floor, 'P' the hero's spawn, and the
// guards by the way they face. The top line is the wall the bands above open into.
constexpr const char* kHallWave[] = {
    "##########",  //
    "#..^vv...#",  // the line: it starts walking when the rush reaches the bait
    "#.#......#",  //
    "#..v.....#",  //
    "#........#",  //
    "#........#",  //
    "#...>.<..#",  // the bait and, two cells on, its cover watching it
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "#...P....#",  //
    "##########",
};
constexpr const char* kWave[] = {
    "##########",  //
    "#.vv#v...#",  // three that come down through the rooms' doors
    "#...#..#.#",  //
    "#...#....#",  //
    "##..v..###",  //
    "#.......>#",  //
    "###...####",  //
    "#v..#....#",  //
    "#>..#...<#",  // the guards the hero meets first
    "#..###...#",  //
    "#........#",  //
    "#...P....#",  //
    "##########",
};
// The rooms again, the left room's bait a step farther in and a guard more on the walk
// between: the same ambush drawn another way, so that the levels do not all open alike.
constexpr const char* kDoorWave[] = {
    "##########",  //
    "#.vv#vv..#",  // four that come down through the rooms' doors
    "#...#..#.#",  //
    "#...#....#",  //
    "##..v..###",  //
    "#.......v#",  //
    "###....###",  //
    "#v..#....#",  //
    "#.>.#...<#",  //
    "#..###...#",  //
    "#........#",  //
    "#...P....#",  //
    "##########",
};
// The rooms with a fourth guard in the right room: the heaviest line, for a ten's peak.
constexpr const char* kFullWave[] = {
    "##########",  //
    "#.vv#vv..#",  //
    "#...#..#.#",  //
    "#...#....#",  //
    "##..v..###",  //
    "#.......>#",  //
    "###...####",  //
    "#v..#....#",  //
    "#>..#...<#",  //
    "#..###...#",  //
    "#........#",  //
    "#...P....#",  //
    "##########",
};
constexpr const char* kDownWave[] = {
    "##########",  //
    "#..vvv...#",  //
    "#.#......#",  //
    "#..v.....#",  //
    "#........#",  //
    "#........#",  //
    "#...>.<..#",  //
    "#........#",  //
    "#........#",  //
    "#........#",  //
    "#...P....#",  //
    "##########",
};

struct Picture {
    const char* const* lines;
    int height;
};

Picture pictureOf(FirstRoom room) {
    switch (room) {
        case FirstRoom::Wave:
            return {kWave, static_cast<int>(std::size(kWave))};
        case FirstRoom::DownWave:
            return {kDownWave, static_cast<int>(std::size(kDownWave))};
        case FirstRoom::DoorWave:
            return {kDoorWave, static_cast<int>(std::size(kDoorWave))};
        case FirstRoom::FullWave:
            return {kFullWave, static_cast<int>(std::size(kFullWave))};
        default:
            return {kHallWave, static_cast<int>(std::size(kHallWave))};
    }
}

int facingOf(char c) {
    switch (c) {
        case '^':
            return kUp;
        case 'v':
            return kDown;
        case '<':
            return kLeft;
        case '>':
            return kRight;
        default:
            return -1;
    }
}

}  // namespace

FirstRoom firstRoomOf(int level) {
    if (level <= 50 || level % 10 == 0) return FirstRoom::None;
    if (level <= 150 && debutAt(level) >= 0) return FirstRoom::None;
    const int pos = (level - 1) % 10;  // 0 and 4: the breathers of the ten
    const bool relief = pos == 0 || pos == 4;
    if (level <= 150 && relief) return FirstRoom::HallWave;
    if (pos == 8) return FirstRoom::FullWave;  // the ninth: the ten's peak
    // The second level of a ten opens on the other drawing of the rooms: a rush gets out
    // of it more often, so it stays one level in ten.
    if (pos == 1) return FirstRoom::DoorWave;
    return FirstRoom::Wave;
}

int firstRoomLines(FirstRoom room) {
    return pictureOf(room).height;
}

void stampFirstRoom(Builder& b, FirstRoom room) {
    MapPlan& p = b.plan();
    const Picture pic = pictureOf(room);
    const int top = pic.height - 1;
    for (int line = 0; line < pic.height; ++line) {
        const int y = top - line;
        for (int col = 0; col < kMapWidth && col < static_cast<int>(std::strlen(pic.lines[line]));
             ++col) {
            const int x = col;
            const char c = pic.lines[line][col];
            p.set(x, y, c == '#' ? Cell::Wall : Cell::Floor);
            if (c != '#') b.reserve(x, y);
            if (c == 'P') {
                p.spawnX = p.doorX = x;
                p.spawnY = p.doorY = y;
            }
            if (int f = facingOf(c); f >= 0) p.guards.push_back({x, y, f});
        }
    }
    b.addRoom({1, 1, kMapWidth - 2, top - 1});  // painted as a room; its cells stay as drawn
}

}  // namespace mapgen
