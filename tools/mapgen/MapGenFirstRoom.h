// First-room formations: the bottom of a level map drawn from a fixed picture, the hero's
// entrance included. They work by timing: every guard stands at its post until frame 61 and
// then walks its first line, all at once. A hero that runs straight at the nearest guard
// touches it just before that, and the guards above come down their open lines side by
// side, at double speed once the kill has raised the alarm, while it is still busy there:
// several guns come up together and a rush does not outrun them. A patient player sees the
// line coming down the screen and keeps out of its way until it has broken up.
#pragma once

#include "MapGenBuilder.h"

namespace mapgen {

enum class FirstRoom {
    None = -1,
    HallWave,  // an open hall: a bait guard and its cover, a line of three beyond them
    Wave,      // two rooms above a hall: three guards come down through the rooms' doors
    DownWave,  // the open hall with the whole line facing down
    DoorWave,  // the rooms drawn another way: four come down, a guard more on the walk
    FullWave,  // the rooms with four coming down: the heaviest, for a ten's ninth level
};

// The formation a level opens on: none on the first fifty levels and the reward levels, nor
// on 51-150 where a layout idea is first shown; up to level 150 the hall on the breathers
// (a rush wins it about half the time) and the rooms elsewhere; from level 151 on the rooms
// everywhere (they cost a patient player least; the whole line facing down costs it two
// hits or three, and stays for hand-made maps). The rooms come in three drawings: the
// heaviest on the ninth level of a ten, the other drawing on its second, and the three-guard
// line everywhere else.
FirstRoom firstRoomOf(int level);

// Lines of the formation's picture, its bottom and top walls included: the bands above
// start on this line.
int firstRoomLines(FirstRoom room);

// Draws the formation at the bottom of the plan, with the hero's spawn, the door and its
// guards, and keeps its cells out of the cover and the other guards' posts. Its top wall is
// where the bands above open into it. The pictures are drawn exactly as they stand: they
// are tuned to the frame, and a mirror image (the path search breaks its ties one way)
// costs a rush two hits or three instead of its life.
void stampFirstRoom(Builder& b, FirstRoom room);

}  // namespace mapgen
