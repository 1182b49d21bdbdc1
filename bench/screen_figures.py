#!/usr/bin/env python3
"""Draw calls on every screen, and how far screenshots moved. Plays scripts (by default
the demo, which stops at the home screen, its panels, the roles screen, the tutorial, the
win panel and a level) in the headless runner and prints each dump's screen and its
`render` figures, then the largest of them and the screens that need more than
--most calls. A script's `#args` lines (as the scenario scripts have them) are passed
to the runner, after any --runner-args. With --compare DIR, each screenshot the (first)
script wrote is compared with the one of that name in DIR (a run of another build): the
largest channel difference and the share of pixels that differ by more than --tolerance.
With NV_PICTURE_BITS=565 in the environment the runner draws opaque pictures as RGB565
would hold them, with NV_PICTURE_BITS=16 the others as RGBA4444 too: a run so, compared
with a plain one, shows what those formats would lose.

    screen_figures.py --nightvane BIN --workdir DIR [--script FILE]... [--compare DIR]
        [--runner-args "--res DIR"] [--most N]
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB/RGBA pictures are read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line) if channels == 4 else
                    b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        prev = line
    return width, height, rows


def compare(a, b, tolerance):
    wa, ha, ra = read_png(a)
    wb, hb, rb = read_png(b)
    if (wa, ha) != (wb, hb):
        return None
    worst, off = 0, 0
    for row_a, row_b in zip(ra, rb):
        for i in range(0, len(row_a), 4):
            d = max(abs(row_a[i + k] - row_b[i + k]) for k in range(3))
            worst = max(worst, d)
            if d > tolerance:
                off += 1
    return worst, off / (wa * ha)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nightvane", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--script", action="append")
    ap.add_argument("--runner-args", default="")
    ap.add_argument("--most", type=int, default=8)
    ap.add_argument("--compare")
    ap.add_argument("--tolerance", type=int, default=8)
    args = ap.parse_args()

    scripts = args.script or [os.path.join(os.path.dirname(__file__), "..", "scripts",
                                           "demo.txt")]
    shutil.rmtree(args.workdir, ignore_errors=True)
    os.makedirs(args.workdir)
    most, over, status = 0, [], 0
    for index, script in enumerate(scripts):
        work = args.workdir if index == 0 else os.path.join(args.workdir, f"run{index}")
        os.makedirs(work, exist_ok=True)
        extra = args.runner_args.split()
        with open(script, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#args"):
                    extra += line.split()[1:]
        run = subprocess.run([os.path.abspath(args.nightvane), "--headless", "--data-dir",
                              "data"] + extra + ["--script", os.path.abspath(script)],
                             cwd=work, capture_output=True, text=True, timeout=600)
        status = status or run.returncode
        for line in run.stdout.splitlines():
            if not line.startswith("{"):
                continue
            dump = json.loads(line)
            render = dump.get("render", {})
            calls = render.get("drawCalls", 0)
            most = max(most, calls)
            screen = " + ".join([dump.get("scene", "?")] + dump.get("layers", []))
            print(f"{calls:>4} draw calls {render.get('quads', '?'):>5} quads  {screen}"
                  f"  ({os.path.basename(script)})")
            if calls > args.most:
                over.append(f"{screen} ({os.path.basename(script)}): {calls}")
    print(f"most draw calls on one screen: {most}")
    for o in over:
        print(f"more than {args.most} draw calls: {o}")
    if args.compare:
        for name in sorted(os.listdir(args.workdir)):
            other = os.path.join(args.compare, name)
            if not name.endswith(".png") or not os.path.exists(other):
                continue
            result = compare(os.path.join(args.workdir, name), other, args.tolerance)
            if result is None:
                print(f"{name}: sizes differ")
            else:
                print(f"{name}: largest difference {result[0]}, "
                      f"{100 * result[1]:.3f} % of pixels beyond {args.tolerance}")
    return status


if __name__ == "__main__":
    sys.exit(main())
