#!/usr/bin/env python3
"""Bad content: each case puts a damaged, empty or edited copy of one shipped file in a
folder searched before the built-in content (--res), runs the headless game over it and
checks that the game logged exactly one error line naming the file and what is wrong with
it, did not crash, and went on to the expected screen.

    run_badcontent.py --nightvane BIN --res BUILT_IN_RES --workdir DIR [CASE...]
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib


def edited(res, name, old, new, count=1):
    with open(os.path.join(res, name), encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        raise ValueError(f"{name}: no {old!r} to edit")
    return text.replace(old, new, count).encode("utf-8")


def without_object(res, name, object_name):
    """The map with the named object taken out of its object group."""
    with open(os.path.join(res, name), encoding="utf-8") as f:
        text = f.read()
    pattern = re.compile(r'\s*<object [^>]*name="%s"[^>]*?(/>|>.*?</object>)' % re.escape(object_name),
                         re.S)
    out, n = pattern.subn("", text, count=1)
    if n != 1:
        raise ValueError(f"{name}: no object {object_name!r}")
    return out.encode("utf-8")


LEVEL = ["--level", "1"]
PLAY = "frames 240\ndump\ntap 360 400\nframes 240\ndump\n"

# name: (files to put in the override folder, runner options, script,
#        texts the one error line must hold, the scene of the last dump)
def copied(res, *names):
    out = {}
    for name in names:
        with open(os.path.join(res, name), "rb") as f:
            out[name] = f.read()
    return out


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xffffffff)


def inflating_png(extra):
    """A 1x1 PNG whose picture data goes on for `extra` zero bytes past its one row."""
    z = zlib.compressobj(1)
    idat = z.compress(b"\0\0\0\0\xff")
    zeros = bytes(1 << 20)
    for _ in range(extra >> 20):
        idat += z.compress(zeros)
    idat += z.flush()
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b""))


def cases(res):
    png_sig = b"\x89PNG\r\n\x1a\n"
    # A map beside its tileset, as the map folder holds them (level 1 names the first
    # chapter's set).
    tileset = copied(res, "map/tiles_1.tsx", "map/tiles_1.png")
    return {
        "picture_empty": ({"res/gamerun/hud_top.png": b""}, LEVEL, PLAY,
                          ["res/gamerun/hud_top.png", "placeholder"], "LayerKiller"),
        "picture_damaged": ({"res/gamerun/hud_top.png": png_sig + b"\0\0\0\rIHDR broken"},
                            LEVEL, PLAY, ["res/gamerun/hud_top.png", "placeholder"],
                            "LayerKiller"),
        # 1x1 whose data inflates to 1 GiB (a file of 1 MB): refused after its one row.
        "picture_inflates_far_beyond_its_size": (
            {"res/gamerun/hud_top.png": inflating_png(1 << 30)}, LEVEL, PLAY,
            ["res/gamerun/hud_top.png", "inflates beyond", "placeholder"], "LayerKiller"),
        "scene_file_damaged": ({"Scene_UI_Killer.csb": b'{"version": 1, "root": '},
                               LEVEL, PLAY, ["Scene_UI_Killer.csb"], "LayerKiller"),
        "scene_file_empty": ({"Scene_UI_Killer.csb": b""}, LEVEL, PLAY,
                             ["Scene_UI_Killer.csb"], "LayerKiller"),
        "node_missing": ({"Scene_UI_Killer.csb": edited(res, "Scene_UI_Killer.csb",
                                                        '"AtlasLabel_Lv"', '"AtlasLabel_Renamed"')},
                         LEVEL, PLAY, ["Scene_UI_Killer.csb", "AtlasLabel_Lv"], "LayerKiller"),
        "animation_missing": ({"res/roles/Node_Player_0.csb": edited(
                                   res, "res/roles/Node_Player_0.csb", '"animation1"',
                                   '"animation_renamed"')},
                              LEVEL, PLAY, ["Node_Player_0.csb", "animation1"], "LayerKiller"),
        "map_damaged": ({"map/map_1.tmx": b"<?xml version='1.0'?><map ", **tileset}, LEVEL, PLAY,
                        ["map/map_1.tmx"], "LayerMainUI"),
        # Names reaching out of the content, and files that are no files: each refused in one
        # line without being read (a FIFO would block, /dev/zero never ends).
        "tileset_outside_content": ({"map/map_1.tmx": edited(
                                         res, "map/map_1.tmx", 'source="tiles_1.tsx"',
                                         'source="../../../../../../../../../../dev/zero"')},
                                    LEVEL, PLAY, ["map/map_1.tmx", "dev/zero", "outside"],
                                    "LayerMainUI"),
        "picture_outside_content": ({**tileset, "map/map_1.tmx": copied(res, "map/map_1.tmx")[
                                         "map/map_1.tmx"],
                                     "map/tiles_1.tsx": edited(res, "map/tiles_1.tsx",
                                                               'source="tiles_1.png"',
                                                               'source="../../../etc/passwd"')},
                                    LEVEL, PLAY, ["map/map_1.tmx", "etc/passwd", "outside"],
                                    "LayerMainUI"),
        "tileset_fifo": ({"map/map_1.tmx": copied(res, "map/map_1.tmx")["map/map_1.tmx"],
                          "map/tiles_1.tsx": FIFO},
                         LEVEL, PLAY, ["map/map_1.tmx", "tiles_1.tsx", "not a regular file"],
                         "LayerMainUI"),
        "scene_sprite_outside_content": ({"Scene_UI_Killer.csb": edited(
                                              res, "Scene_UI_Killer.csb",
                                              '"res/gamerun/hud_top.png"', '"/etc/passwd"')},
                                         LEVEL, PLAY, ["/etc/passwd", "outside"], "LayerKiller"),
        "map_without_hero": ({"map/map_1.tmx": without_object(res, "map/map_1.tmx", "Player"),
                              **tileset},
                             LEVEL, PLAY, ["map/map_1.tmx", "Player"], "LayerMainUI"),
    }


# Written as a named pipe with no writer instead of a file.
FIFO = object()


# Scripts the runner must refuse at once, with one error line and a failing exit status.
def refused_scripts(work):
    fifo = os.path.join(work, "script_fifo", "script.fifo")
    return {"script_dev_zero": ("/dev/zero", ["/dev/zero", "not a regular file"]),
            "script_fifo": (fifo, ["script.fifo", "not a regular file"])}


def run_refused_script(opts, name, path, must_name):
    work = os.path.join(opts.workdir, name)
    if name == "script_fifo":
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        os.mkfifo(path)
    cmd = [opts.nightvane, "--headless", "--data-dir", os.path.join(work, "data"),
           "--script", path]
    try:
        proc = subprocess.run(cmd, cwd=opts.workdir, capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return ["hung reading the script"]
    problems = []
    if proc.returncode == 0 or proc.returncode < 0:
        problems.append(f"exit status {proc.returncode}, expected a refusal")
    errors = [l for l in proc.stderr.splitlines() if l.startswith("[E]")]
    if len(errors) != 1 or not all(text in errors[0] for text in must_name):
        problems.append(f"expected one error line naming {must_name}, got: {errors}")
    return problems


def run_case(opts, name, case):
    files, args, script, must_name, scene = case
    work = os.path.join(opts.workdir, name)
    shutil.rmtree(work, ignore_errors=True)
    override = os.path.join(work, "res")
    for rel, data in files.items():
        path = os.path.join(override, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if data is FIFO:
            os.mkfifo(path)
            continue
        with open(path, "wb") as f:
            f.write(data)
    script_path = os.path.join(work, "script.txt")
    with open(script_path, "w", encoding="utf-8") as f:
        f.write(script)
    cmd = [opts.nightvane, "--headless", "--res", override, "--data-dir",
           os.path.join(work, "data"), "--script", script_path] + args
    proc = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=300)
    problems = []
    if proc.returncode != 0:
        problems.append(f"exit status {proc.returncode}")
    errors = [l for l in proc.stderr.splitlines() if l.startswith("[E]")]
    if len(errors) != 1:
        problems.append(f"{len(errors)} error lines, expected one:\n    " + "\n    ".join(errors))
    elif not all(text in errors[0] for text in must_name):
        problems.append(f"the error line does not name {must_name}: {errors[0]}")
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    if not dumps:
        problems.append("no dump printed")
    elif dumps[-1].get("scene") != scene:
        problems.append(f"went on to {dumps[-1].get('scene')}, expected {scene}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--res", required=True, help="the built-in content, to copy files from")
    ap.add_argument("--workdir", required=True)
    ap.add_argument("cases", nargs="*")
    opts = ap.parse_args()
    opts.nightvane = os.path.abspath(opts.nightvane)
    os.makedirs(opts.workdir, exist_ok=True)
    table = cases(opts.res)
    scripts = refused_scripts(opts.workdir)
    names = opts.cases or list(table) + list(scripts)
    failed = 0
    for name in names:
        if name in scripts:
            problems = run_refused_script(opts, name, *scripts[name])
        else:
            problems = run_case(opts, name, table[name])
        print(f"{name}: {'ok' if not problems else 'FAILED'}")
        for p in problems:
            print(f"  {p}")
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
