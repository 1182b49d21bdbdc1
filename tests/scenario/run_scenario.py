#!/usr/bin/env python3
"""Runs one headless scenario script and checks what it printed.

A scenario is a `nightvane --headless` script with its checks in comment lines:

    #args --seed 7 --date 2026-03-01     extra command-line options (may repeat)
    #repeat                              run twice; dumps, screenshots and the save file
                                         must match byte for byte
    #expect-exit 1                       expected exit status (default 0)
    #expect-stderr press: no visible     stderr must contain this text (may repeat)
    #expect {"scene": "LayerMainUI"}     the latest dump so far must contain these keys with
                                         these values (objects match as subsets, everything
                                         else exactly)
    #expect-png shot.png 10 20 255 0 0   pixel (x, y from the top-left) of a screenshot is
                                         this RGB, within 3
    #save {"curZuan": 1000}              start from a save record with these members (the
                                         rest at their defaults; may repeat, merged), written
                                         with `nightvane-tool save-write`

The script runs in a fresh work directory (screenshots land there) with --data-dir in it.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys


def parse_checks(script_path):
    checks = {"args": [], "repeat": False, "exit": 0, "stderr": [], "expect": [], "png": [],
              "save": {}}
    dumps_so_far = 0
    with open(script_path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            words = line.split()
            if not words:
                continue
            if words[0] == "dump":
                dumps_so_far += 1
            if not line.startswith("#"):
                continue
            directive, _, rest = line[1:].partition(" ")
            rest = rest.strip()
            if directive == "args":
                checks["args"] += rest.split()
            elif directive == "repeat":
                checks["repeat"] = True
            elif directive == "expect-exit":
                checks["exit"] = int(rest)
            elif directive == "expect-stderr":
                checks["stderr"].append(rest)
            elif directive == "expect":
                if dumps_so_far == 0:
                    sys.exit(f"{script_path}:{number}: #expect before any dump")
                checks["expect"].append((number, dumps_so_far - 1, json.loads(rest)))
            elif directive == "save":
                checks["save"].update(json.loads(rest))
            elif directive == "expect-png":
                p = rest.split()
                checks["png"].append((number, p[0], int(p[1]), int(p[2]),
                                      [int(v) for v in p[3:6]]))
    return checks


def matches(expected, actual, path, problems):
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            problems.append(f"{path}: expected an object, got {json.dumps(actual)}")
            return
        for key, value in expected.items():
            if key not in actual:
                problems.append(f"{path}.{key}: missing")
            else:
                matches(value, actual[key], f"{path}.{key}", problems)
    elif isinstance(expected, float) or isinstance(actual, float):
        if not isinstance(actual, (int, float)) or abs(float(expected) - float(actual)) > 1e-3:
            problems.append(f"{path}: expected {expected}, got {json.dumps(actual)}")
    elif expected != actual:
        problems.append(f"{path}: expected {json.dumps(expected)}, got {json.dumps(actual)}")


def read_pixels(tool, path, points):
    """RGB of each (x, y) point of a PNG, through `nightvane-tool png-pixel`."""
    args = [tool, "png-pixel", path]
    for x, y in points:
        args += [str(x), str(y)]
    proc = subprocess.run(args, capture_output=True, text=True, timeout=60)
    if proc.returncode != 0 and not proc.stdout:
        raise ValueError(proc.stderr.strip() or "cannot be read")
    out = []
    for line in proc.stdout.splitlines():
        out.append(None if line == "outside" else [int(v) for v in line.split()[:3]])
    return out


def write_save(tool, workdir, members):
    """The save record the run starts from, in the data directory."""
    data = os.path.join(workdir, "data")
    os.makedirs(data, exist_ok=True)
    source = os.path.join(workdir, "save.json")
    with open(source, "w", encoding="utf-8") as f:
        json.dump(members, f)
    proc = subprocess.run([tool, "save-write", source, os.path.join(data, "nightvane_rms_db")],
                          capture_output=True, text=True, timeout=60)
    os.remove(source)
    if proc.returncode != 0:
        sys.exit(f"#save: {proc.stderr.strip()}")


def run_once(nightvane, script, workdir, args, tool=None, save=None):
    if os.path.exists(workdir):
        shutil.rmtree(workdir)
    os.makedirs(workdir)
    if save:
        write_save(tool, workdir, save)
    cmd = [nightvane, "--headless", "--data-dir", os.path.join(workdir, "data"),
           "--script", os.path.abspath(script)] + args
    proc = subprocess.run(cmd, cwd=workdir, capture_output=True, text=True, timeout=600)
    dumps = []
    for line in proc.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            dumps.append(json.loads(line))
    return proc, dumps


def strip_dumps(stdout):
    """What a run printed besides its dump lines."""
    return [line for line in stdout.splitlines() if not line.strip().startswith("{")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--tool", required=True, help="nightvane-tool, for reading screenshots")
    ap.add_argument("--script", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("extra", nargs="*")
    opts = ap.parse_args()

    checks = parse_checks(opts.script)
    args = checks["args"] + opts.extra
    proc, dumps = run_once(opts.nightvane, opts.script, opts.workdir, args, opts.tool,
                           checks["save"])
    sys.stdout.write(proc.stdout)
    sys.stderr.write(proc.stderr)
    problems = []
    if proc.returncode != checks["exit"]:
        problems.append(f"exit status {proc.returncode}, expected {checks['exit']}")
    for text in checks["stderr"]:
        if text not in proc.stderr:
            problems.append(f"stderr lacks: {text}")
    for number, index, expected in checks["expect"]:
        if index >= len(dumps):
            problems.append(f"line {number}: dump #{index + 1} was not printed")
            continue
        matches(expected, dumps[index], f"line {number}: dump #{index + 1}", problems)
    by_file = {}
    for check in checks["png"]:
        by_file.setdefault(check[1], []).append(check)
    for name, file_checks in by_file.items():
        try:
            got = read_pixels(opts.tool, os.path.join(opts.workdir, name),
                              [(x, y) for _, _, x, y, _ in file_checks])
        except (OSError, ValueError) as e:
            problems.append(f"{name}: {e}")
            continue
        for (number, _, x, y, rgb), pixel in zip(file_checks, got):
            if pixel is None:
                problems.append(f"line {number}: ({x}, {y}) is outside {name}")
            elif any(abs(g - e) > 3 for g, e in zip(pixel, rgb)):
                problems.append(f"line {number}: {name} ({x}, {y}) is {pixel}, expected {rgb}")

    if checks["repeat"]:
        first = {}
        for folder, _, files in os.walk(opts.workdir):
            for name in files:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    first[os.path.relpath(path, opts.workdir)] = f.read()
        proc2, dumps2 = run_once(opts.nightvane, opts.script, opts.workdir, args, opts.tool,
                                 checks["save"])
        # The resident size is the one figure a run does not decide on its own.
        for d in dumps + dumps2:
            d.get("memory", {}).pop("rssKb", None)
        if dumps2 != dumps or strip_dumps(proc2.stdout) != strip_dumps(proc.stdout):
            problems.append("second run printed different dumps")
        for name, content in first.items():
            path = os.path.join(opts.workdir, name)
            if not os.path.exists(path):
                problems.append(f"second run did not write {name}")
                continue
            with open(path, "rb") as f:
                if f.read() != content:
                    problems.append(f"second run wrote different bytes to {name}")

    for p in problems:
        print(f"{opts.script}: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
