#!/usr/bin/env python3
"""Fill: blended layers per pixel (the blended quads' area clipped to the screen, over the
screen's area; stencil masks included, as they draw with blending on) and, counted apart,
the layers drawn with blending off, read from the dumps' `render` section. Plays in the
headless runner the screen tour, the demo and the result flows (win, pre-win gift, revive,
the ad cover before a failure), printing the figures of every screen they stop at (the
largest where a screen is dumped more than once), then starts levels 1-500 (or --levels
A-B) one run each, in parallel, and prints the median and the largest over their first
screens.

    fill_figures.py --nightvane BIN --tool NIGHTVANE_TOOL --workdir DIR [--levels A-B]
        [--jobs N] [--json FILE]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
FLOWS = os.path.join(ROOT, "tests", "scenario", "flows")
# (name, script, plays the flows' small maps in place of the generated levels)
SCRIPTS = [
    ("tour", os.path.join(HERE, "screens_tour.txt"), False),
    ("demo", os.path.join(ROOT, "scripts", "demo.txt"), False),
    ("win", os.path.join(FLOWS, "win_triple.txt"), True),
    ("gift", os.path.join(FLOWS, "teach_step2_example.txt"), True),
    ("revive", os.path.join(FLOWS, "revive.txt"), True),
    ("adcover", os.path.join(FLOWS, "fail_ad_cover.txt"), True),
]
# A level's first screen: the frames of its start, then the dump.
LEVEL_SCRIPT = "frames 2\ndump\n"


def options(path):
    """The runner options (#args) and save members (#save) a script asks for."""
    args, save = [], {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#args"):
                args += line.split()[1:]
            elif line.startswith("#save"):
                save.update(json.loads(line[len("#save"):]))
    return args, save


def run(opts, work, script, args, save=None):
    """The dumps of one headless run, or None (with the reason printed) when it failed."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data"))
    if save:
        source = os.path.join(work, "save.json")
        with open(source, "w", encoding="utf-8") as f:
            json.dump(save, f)
        subprocess.run([opts.tool, "save-write", source,
                        os.path.join(work, "data", "nightvane_rms_db")], check=True)
    proc = subprocess.run([os.path.abspath(opts.nightvane), "--headless", "--data-dir", "data",
                           "--script", os.path.abspath(script)] + args, cwd=work,
                          capture_output=True, text=True, timeout=900)
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    if proc.returncode != 0 or not dumps:
        print(f"{script}: the run failed ({proc.returncode}): {proc.stderr[-400:]}")
        return None
    return dumps


def figures(render):
    return {k: render.get(k, 0.0) for k in ("blendedLayers", "opaqueLayers", "maskLayers",
                                             "drawCalls")}


def line(name, f):
    return (f"{name:<52} blended {f['blendedLayers']:5.2f} (mask {f['maskLayers']:4.2f})"
            f"  opaque {f['opaqueLayers']:4.2f}  calls {f['drawCalls']}")


def flow_maps(opts):
    """A --res folder with the flows' maps and the built tileset, as their scenarios run."""
    res = os.path.join(os.path.abspath(opts.workdir), "flows_res")
    folder = os.path.join(res, "res", "map")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(os.path.join(FLOWS, "maps")):
        shutil.copy(os.path.join(FLOWS, "maps", name), folder)
    built = os.path.join(os.path.dirname(os.path.abspath(opts.nightvane)), "..", "res", "map")
    for name in ("tiles.tsx", "tiles.png"):
        shutil.copy(os.path.join(built, name), folder)
    return res


def screens(opts):
    """{screen: largest figures} over the scripts' dumps, in the order first met."""
    found, ok = {}, True
    res = flow_maps(opts)
    for name, path, flows in SCRIPTS:
        args, save = options(path)
        if flows:
            args += ["--res", res]
        dumps = run(opts, os.path.join(opts.workdir, name), path, args, save)
        if dumps is None:
            ok = False
            continue
        for d in dumps:
            screen = " + ".join([d.get("scene") or "?"] + d.get("layers", []))
            f = figures(d.get("render", {}))
            if screen not in found or f["blendedLayers"] > found[screen]["blendedLayers"]:
                found[screen] = f
    return found, ok


def level_figures(opts, level):
    work = os.path.join(opts.workdir, "levels", str(level))
    os.makedirs(work, exist_ok=True)
    script = os.path.join(work, "..", f"script_{level}.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(LEVEL_SCRIPT)
    dumps = run(opts, work, script, ["--level", str(level)])
    shutil.rmtree(work, ignore_errors=True)
    return level, (figures(dumps[-1]["render"]) if dumps else None)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--levels", default="1-500")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--json", help="also write every figure to this file")
    opts = ap.parse_args()
    os.makedirs(opts.workdir, exist_ok=True)

    found, ok = screens(opts)
    for screen, f in found.items():
        print(line(screen, f))

    first, last = (int(v) for v in opts.levels.split("-"))
    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        levels = dict(pool.map(lambda n: level_figures(opts, n), range(first, last + 1)))
    failed = sorted(n for n, f in levels.items() if f is None)
    played = {n: f for n, f in levels.items() if f is not None}
    if failed:
        ok = False
        print(f"levels that did not run: {failed}")
    if played:
        for key in ("blendedLayers", "opaqueLayers", "maskLayers"):
            values = [f[key] for f in played.values()]
            worst = max(played, key=lambda n: played[n][key])
            print(f"levels {first}-{last} {key}: median {statistics.median(values):.3f}, "
                  f"max {max(values):.3f} (level {worst})")
        print(f"levels {first}-{last} most draw calls: "
              f"{max(f['drawCalls'] for f in played.values())}")
    if opts.json:
        with open(opts.json, "w", encoding="utf-8") as f:
            json.dump({"screens": found, "levels": played}, f, indent=1)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
