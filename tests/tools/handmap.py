"""Level maps drawn as text in the tests, written as the TMX files a level maker's Tiled
saves: a picture of the map, one character a cell, top line first.

  '#' wall   '.' floor   'P' the hero's spawn (with the door)   'v' '^' '<' '>' a guard
  facing that way

The tileset is the game's own ("tiles.tsx" and its picture), copied beside the map."""
import os
import shutil

WALL, FLOOR = 1, 2
FACING = {"^": 1, "v": 2, "<": 3, ">": 4}


def _object(oid, name, line, col, rotation=None):
    # A half-tile box in the middle of the cell, measured from the top as Tiled writes it.
    x, y = col * 80 + 20, line * 80 + 20
    props = ""
    if rotation is not None:
        props = ('\n   <properties>\n    <property name="rotation" type="int" '
                 f'value="{rotation}"/>\n   </properties>\n  ')
    return f'  <object id="{oid}" name="{name}" x="{x}" y="{y}" width="40" height="40">{props}</object>\n'


def tmx(picture, floor=FLOOR, tileset="tiles.tsx"):
    """The TMX text of `picture` (a list of equally long strings)."""
    h, w = len(picture), len(picture[0])
    background, collision = [], []
    player, guards = [], []
    for line, text in enumerate(picture):
        assert len(text) == w, "every line of the picture is as long as the first"
        for col, ch in enumerate(text):
            wall = ch == "#"
            background.append(WALL if wall else floor)
            collision.append(1 if wall else 0)
            if ch == "P":
                player.append((line, col))
            elif ch in FACING:
                guards.append((line, col, FACING[ch]))

    def csv(cells):
        return ",\n".join(",".join(str(v) for v in cells[i * w:(i + 1) * w]) for i in range(h))

    (pl, pc), = player
    enemies = "".join(_object(10 + i, f"Enemy{i + 1}", l, c, r)
                      for i, (l, c, r) in enumerate(guards))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="{w}" height="{h}" tilewidth="80" tileheight="80" infinite="0">
 <tileset firstgid="1" source="{tileset}"/>
 <layer id="1" name="Background" width="{w}" height="{h}">
  <data encoding="csv">
{csv(background)}
</data>
 </layer>
 <layer id="2" name="Coll_data" width="{w}" height="{h}" visible="0">
  <data encoding="csv">
{csv(collision)}
</data>
 </layer>
 <objectgroup id="3" name="Objects_Player">
{_object(1, "Player", pl, pc)} </objectgroup>
 <objectgroup id="4" name="Objects_Doors">
{_object(2, "Door_0", pl, pc)} </objectgroup>
 <objectgroup id="5" name="Objects_Enemys">
{enemies} </objectgroup>
</map>
"""


def write(folder, picture, res, name="mine.tmx", **kw):
    """Writes the map and a copy of the game's tileset into `folder`; returns the map's
    path. `res` is the built content (build/PRESET/res)."""
    os.makedirs(folder, exist_ok=True)
    for f in ("tiles.tsx", "tiles.png"):
        shutil.copyfile(os.path.join(res, "map", f), os.path.join(folder, f))
    path = os.path.join(folder, name)
    save(path, tmx(picture, **kw))
    return path


def save(path, text):
    """Replaces the file the way an editor saves: a new file renamed over the old one."""
    tmp = path + ".saving"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


# A small room: the hero at the bottom, one guard at the top looking down the room.
ROOM = [
    "#########",
    "#...v...#",
    "#.......#",
    "#.......#",
    "#..#.#..#",
    "#.......#",
    "#.......#",
    "#.......#",
    "#...P...#",
    "#########",
]
