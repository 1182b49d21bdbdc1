#!/usr/bin/env python3
"""`nightvane --record FILE` on the desktop, replayed with `nightvane --headless --script
FILE`: a session fed to the window through its own event queue (under xvfb-run) wins a
level, loses the next, then goes through the login and settings panels, with a trip to the
background; the replay prints the same dumps at the same frames and leaves the same save
record. A second session, begun from that record, replays from its `save` line into an
empty folder just the same; a third takes the revive video, whose result the window's host
delivers a second later, and the replay gets it at the same frame. Without xvfb-run and a display it is skipped (exit 77).

  run_session_record.py NIGHTVANE RES WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
import handmap  # noqa: E402
from window import SKIP, run_window  # noqa: E402

# The room as level 3: the hero spawns below the guard, which looks down the room. Screen
# points: the guard at (400, 1200), a cell in its cone at (400, 1040).
PLAY = """
frames 12
tap 400 1200
frames 200
press Button_0
frames 60
press Button_0
frames 30
tap 400 1040
frames 400
press Button_Lingqu
frames 60
press Button_Close
frames 60
background
frames 40
foreground
frames 30
press Button_1
frames 30
press Button_2
frames 10
press Button_1
frames 30
"""
# From the record the first session left, through the logo screen (no interstitial): the
# settings once more, and the back key.
AGAIN = """
frames 300
press Button_1
frames 30
press Button_2
frames 20
key back
frames 30
"""

# Two guards: one stands with its back to the hero's way in, the other watches the room
# from the top. Struck from behind, the first falls; the alarm brings the second, whose
# shots end the hero: a death after a kill, so the revive is offered.
PAIR = ["#########", "#...v...#"] + ["#.......#"] * 5 + ["#......>#", "#...P...#", "#########"]
REVIVE = """
frames 12
tap 640 720
frames 560
press Button_1
frames 150
"""


def dumps(text):
    out = []
    for line in text.splitlines():
        if line.startswith("{"):
            d = json.loads(line)
            d.get("memory", {}).pop("rssKb", None)  # the process's size, not the game's state
            out.append(d)
    return out


def record(nightvane, work, name, data, play, extra):
    feed = os.path.join(work, f"{name}_feed.txt")
    with open(feed, "w") as f:
        f.write(play)
    script = os.path.join(work, f"{name}.txt")
    ran = run_window([nightvane, "--data-dir", data, "--record", script, "--play-script", feed]
                     + extra)
    if ran is None:
        return None
    if ran.returncode != 0:
        sys.exit(f"{name}: the desktop session ended with {ran.returncode}\n{ran.stderr[-3000:]}")
    return script, dumps(ran.stdout)


def replay(nightvane, name, script, data):
    proc = subprocess.run([nightvane, "--headless", "--script", script, "--data-dir", data],
                          capture_output=True, text=True, timeout=600)
    if proc.returncode != 0:
        sys.exit(f"{name}: the replay ended with {proc.returncode}\n{proc.stderr[-3000:]}")
    return dumps(proc.stdout)


def same(name, desktop, replayed, data1, data2):
    if not desktop or len(desktop) != len(replayed):
        sys.exit(f"{name}: {len(desktop)} dumps on the desktop, {len(replayed)} replayed")
    for a, b in zip(desktop, replayed):
        if a != b:
            keys = [k for k in set(a) | set(b) if a.get(k) != b.get(k)]
            sys.exit(f"{name}: the dumps at frame {a['frame']} differ in {keys}:\n"
                     f"desktop  {json.dumps({k: a.get(k) for k in keys})[:2000]}\n"
                     f"replayed {json.dumps({k: b.get(k) for k in keys})[:2000]}")
    def saved(folder):
        path = os.path.join(folder, "nightvane_rms_db")
        return open(path, "rb").read() if os.path.exists(path) else None

    if saved(data1) != saved(data2):
        sys.exit(f"{name}: the replay's save record differs from the desktop's")


def main():
    nightvane, res, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    room = os.path.abspath(handmap.write(os.path.join(work, "maps"), handmap.ROOM, res))
    data = os.path.join(work, "desktop")
    first = record(nightvane, work, "first", data, PLAY,
                   ["--map", room, "--level", "3", "--seed", "5"])
    if first is None:
        return SKIP
    script, desktop = first
    # What the session went through, as its own dumps show it.
    layers = [x for d in desktop for x in d["layers"]]
    if "LayerWin" not in layers or "LayerPause" not in layers or "LayerLogin" not in layers:
        sys.exit(f"the session did not reach the win, login and settings panels: {layers}")
    if not any(d["scene"] == "LayerMainUI" and d["flows"]["failCount"] == 1 for d in desktop):
        sys.exit("the second level was not lost")
    head = open(script).read().splitlines()
    if not any(l.startswith("options --seed 5 ") and f"--map {room}" in l for l in head) or \
            "save none" not in head or "background" not in head:
        sys.exit("the script lacks the session's options, its empty start or the app switch")
    # Before the replay, keep the first session's record for the second session.
    again_data = os.path.join(work, "desktop_again")
    shutil.copytree(data, again_data)
    same("first session", desktop, replay(nightvane, "first", script,
                                          os.path.join(work, "replay")),
         data, os.path.join(work, "replay"))

    second = record(nightvane, work, "again", again_data, AGAIN, ["--host", "full=0"])
    script, desktop = second
    if not any(l.startswith("save ") and l != "save none" for l in open(script)):
        sys.exit("the second session's script does not carry the record it began with")
    same("second session", desktop, replay(nightvane, "again", script,
                                           os.path.join(work, "replay_again")),
         again_data, os.path.join(work, "replay_again"))

    pair = os.path.abspath(handmap.write(os.path.join(work, "pair"), PAIR, res))
    revive_data = os.path.join(work, "desktop_revive")
    script, desktop = record(nightvane, work, "revive", revive_data, REVIVE,
                             ["--map", pair, "--level", "3", "--seed", "5"])
    if "LayerContinueLive" not in [x for d in desktop for x in d["layers"]] or \
            "reward 1 1" not in open(script).read().splitlines():
        sys.exit("the revive session did not get its video's result into the script")
    if not any(d.get("level", {}).get("hero", {}).get("life") == 100 and
               d["level"]["killCount"] == 1 for d in desktop[-2:]):
        sys.exit("the revive did not bring the hero back")
    same("revive session", desktop, replay(nightvane, "revive", script,
                                           os.path.join(work, "replay_revive")),
         revive_data, os.path.join(work, "replay_revive"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
