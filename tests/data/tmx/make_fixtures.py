#!/usr/bin/env python3
"""Writes the TMX test maps of this folder. The same small map is written in every layer
encoding (XML tiles, CSV, base64 plain/zlib/gzip/zstd), so each must read the same; the
bad_*.tmx maps each carry one fault. Compressed data comes from python's zlib and gzip
modules and the zstd command. Run from anywhere; the outputs are committed."""

import base64
import gzip
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

W, H, TW, TH = 4, 3, 32, 32
FLIP_H, FLIP_V, FLIP_D = 0x80000000, 0x40000000, 0x20000000

BACKGROUND = [1, 2, 3, 4,
              2, 3, 4, 1,
              3, 4, 1, 2]
COLL = [5, 0, 0, FLIP_H | 6,
        0, 0, 1, 0,
        0, FLIP_V | 5, 0, FLIP_D | 1]

OBJECTS = """
 <objectgroup id="3" name="Objects_Player" offsetx="8" offsety="4">
  <object id="1" name="Player" x="40" y="50">
   <point/>
  </object>
 </objectgroup>
 <group id="4" name="doors" offsetx="2">
  <objectgroup id="5" name="Objects_Doors">
   <object id="2" name="Door_0" x="64.7" y="10" width="32" height="16"/>
  </objectgroup>
 </group>
 <objectgroup id="6" name="Objects_Enemys">
  <object id="3" name="Enemy1" type="guard" x="16" y="80">
   <properties>
    <property name="boss" type="bool" value="true"/>
    <property name="label" value="guard one"/>
    <property name="rotation" type="int" value="2"/>
    <property name="script" type="file" value="ai/guard.lua"/>
    <property name="speed" type="float" value="1.5"/>
    <property name="tint" type="color" value="#ff00ff00"/>
   </properties>
   <point/>
  </object>
  <object id="4" name="Enemy2" x="70" y="20" width="10" height="20" rotation="90">
   <properties>
    <property name="rotation" type="int" value="4"/>
   </properties>
  </object>
 </objectgroup>"""

TILESET_EMBEDDED = """ <tileset firstgid="1" name="floor" tilewidth="32" tileheight="32" tilecount="4" columns="2">
  <image source="floor.png" width="64" height="64"/>
 </tileset>"""
TILESET_EXTERNAL = """ <tileset firstgid="5" source="walls.tsx"/>"""

WALLS_TSX = """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="walls" tilewidth="32" tileheight="32" tilecount="4" columns="2">
 <image source="walls.png" width="64" height="64"/>
</tileset>
"""


def le_bytes(gids):
    return b"".join(struct.pack("<I", g) for g in gids)


def zstd_bytes(raw):
    return subprocess.run(["zstd", "-q", "-c", "--no-check"], input=raw, check=True,
                          stdout=subprocess.PIPE).stdout


def data_element(gids, encoding, compression=None):
    if encoding == "xml":
        tiles = "".join('   <tile/>\n' if g == 0 else f'   <tile gid="{g}"/>\n' for g in gids)
        return f"  <data>\n{tiles}  </data>"
    if encoding == "csv":
        rows = [",".join(str(g) for g in gids[r * W:(r + 1) * W]) for r in range(H)]
        return '  <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>"
    raw = le_bytes(gids)
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw, mtime=0)
    elif compression == "zstd":
        raw = zstd_bytes(raw)
    attr = f' compression="{compression}"' if compression else ""
    return (f'  <data encoding="base64"{attr}>\n   ' + base64.b64encode(raw).decode() +
            "\n  </data>")


def map_text(background_data, coll_data, tilesets=TILESET_EMBEDDED + "\n" + TILESET_EXTERNAL,
             objects=OBJECTS, header_extra=""):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="{W}" height="{H}" tilewidth="{TW}" tileheight="{TH}" infinite="0" nextlayerid="7" nextobjectid="5"{header_extra}>
{tilesets}
 <layer id="1" name="Background" width="{W}" height="{H}">
{background_data}
 </layer>
 <layer id="2" name="Coll_data" width="{W}" height="{H}" visible="0">
{coll_data}
 </layer>{objects}
</map>
"""


def write(name, text, mode="w"):
    with open(os.path.join(HERE, name), mode) as f:
        f.write(text)


def png(width, height, pixel):
    """A plain RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    write("walls.tsx", WALLS_TSX)
    # Each 32x32 quarter of a picture is one tile in its own colour.
    write("floor.png", png(64, 64, lambda x, y: (60 + 120 * (x // 32), 60 + 120 * (y // 32), 60, 255)), "wb")
    write("walls.png", png(64, 64, lambda x, y: (200, 40 + 100 * (x // 32), 40 + 100 * (y // 32), 255)), "wb")

    variants = {
        "map_xml.tmx": ("xml", None),
        "map_csv.tmx": ("csv", None),
        "map_base64.tmx": ("base64", None),
        "map_zlib.tmx": ("base64", "zlib"),
        "map_gzip.tmx": ("base64", "gzip"),
        "map_zstd.tmx": ("base64", "zstd"),
    }
    for name, (enc, comp) in variants.items():
        write(name, map_text(data_element(BACKGROUND, enc, comp), data_element(COLL, enc, comp)))

    good = data_element(BACKGROUND, "csv")
    zl = zlib.compress(le_bytes(COLL))
    bad = {
        "bad_encoding.tmx": '  <data encoding="base32">AAAA</data>',
        "bad_compression.tmx": '  <data encoding="base64" compression="lzma">AAAA</data>',
        "bad_base64.tmx": '  <data encoding="base64">AAAA*AAA</data>',
        "bad_truncated.tmx": ('  <data encoding="base64" compression="zlib">' +
                              base64.b64encode(zl[:len(zl) // 2]).decode() + "</data>"),
        "bad_corrupt.tmx": ('  <data encoding="base64" compression="zlib">' +
                            base64.b64encode(b"\x78\x9c" + b"\xff" * 20).decode() + "</data>"),
        "bad_count.tmx": data_element(COLL[:-1], "csv"),
        "bad_gid.tmx": data_element([9 if g == 1 else g for g in COLL], "csv"),
    }
    for name, coll in bad.items():
        write(name, map_text(good, coll))
    write("bad_tileset_missing.tmx",
          map_text(good, data_element(COLL, "csv"),
                   tilesets=TILESET_EMBEDDED + '\n <tileset firstgid="5" source="no_such.tsx"/>'))
    write("bad_xml.tmx", map_text(good, data_element(COLL, "csv")).replace("</map>", "</mpa>"))

    # The level's corner case: 3 x 2 tiles, one wall at the top-left tile.
    write("wall_top_left.tmx", f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="3" height="2" tilewidth="40" tileheight="40" infinite="0">
{TILESET_EMBEDDED}
 <layer id="1" name="Background" width="3" height="2">
  <data encoding="csv">2,2,2,
2,2,2</data>
 </layer>
 <layer id="2" name="Coll_data" width="3" height="2">
  <data encoding="csv">1,0,0,
0,0,0</data>
 </layer>
</map>
""")


if __name__ == "__main__":
    main()
