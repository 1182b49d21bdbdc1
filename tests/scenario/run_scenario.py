#!/usr/bin/env python3
"""Runs one headless scenario script and checks what it printed.

A scenario is a `nightvane --headless` script with its checks in comment lines:

    #args --seed 7 --date 2026-03-01     extra command-line options (may repeat)
    #repeat                              run twice; dumps and screenshots must match byte for byte
    #expect-exit 1                       expected exit status (default 0)
    #expect-stderr press: no visible     stderr must contain this text (may repeat)
    #expect {"scene": "LayerMainUI"}     the latest dump so far must contain these keys with
                                         these values (objects match as subsets, everything
                                         else exactly)
    #expect-png shot.png 10 20 255 0 0   pixel (x, y from the top-left) of a screenshot is
                                         this RGB, within 3

The script runs in a fresh work directory (screenshots land there) with --data-dir in it.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib


def parse_checks(script_path):
    checks = {"args": [], "repeat": False, "exit": 0, "stderr": [], "expect": [], "png": []}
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


def read_png_rgba(path):
    """Minimal PNG reader for the runner's own output: 8-bit RGBA, no interlace."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise ValueError("expected 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def run_once(nightvane, script, workdir, args):
    if os.path.exists(workdir):
        shutil.rmtree(workdir)
    os.makedirs(workdir)
    cmd = [nightvane, "--headless", "--data-dir", os.path.join(workdir, "data"),
           "--script", os.path.abspath(script)] + args
    proc = subprocess.run(cmd, cwd=workdir, capture_output=True, text=True, timeout=600)
    dumps = []
    for line in proc.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            dumps.append(json.loads(line))
    return proc, dumps


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("extra", nargs="*")
    opts = ap.parse_args()

    checks = parse_checks(opts.script)
    args = checks["args"] + opts.extra
    proc, dumps = run_once(opts.nightvane, opts.script, opts.workdir, args)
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
    for number, name, x, y, rgb in checks["png"]:
        try:
            w, h, rows = read_png_rgba(os.path.join(opts.workdir, name))
            if not (0 <= x < w and 0 <= y < h):
                problems.append(f"line {number}: ({x}, {y}) is outside the {w}x{h} picture")
                continue
            got = list(rows[y][x * 4:x * 4 + 3])
            if any(abs(g - e) > 3 for g, e in zip(got, rgb)):
                problems.append(f"line {number}: {name} ({x}, {y}) is {got}, expected {rgb}")
        except (OSError, ValueError, zlib.error) as e:
            problems.append(f"line {number}: {name}: {e}")

    if checks["repeat"]:
        first = {}
        for name in sorted(os.listdir(opts.workdir)):
            path = os.path.join(opts.workdir, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    first[name] = f.read()
        proc2, _ = run_once(opts.nightvane, opts.script, opts.workdir, args)
        if proc2.stdout != proc.stdout:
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
