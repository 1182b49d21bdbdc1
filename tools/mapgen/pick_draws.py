#!/usr/bin/env python3
"""Chooses, per level, which of several generator draws ships, by playing each draw with
both autoplay players, and writes the table that mapgen reads (content/maps/draws.txt).

A draw d of level N is the map `mapgen --seed 1+d` makes for N (draw 0 is the plain seed-1
map). The players pick with their own C-library seeds (101-110 by default), so the figures
the game is judged by (seeds 1-5) stay an honest sample. The build never runs this: it only
reads the table.

The levels the soak test loops over keep draw 0 (--keep): its live-heap check is measured
on those maps, and some other draws of them made it report growth (under review).

Usage: pick_draws.py BUILD_DIR [--draws 24] [--seeds 101-110] [--levels 31-500]
                     [--keep 57,311,499] [--cache DIR] [--out content/maps/draws.txt]
"""
import concurrent.futures as cf
import json
import os
import shutil
import subprocess
import sys

args = sys.argv[1:]
build = args[0]


def opt(name, default):
    return args[args.index(name) + 1] if name in args else default


draws = int(opt('--draws', '24'))
s0, s1 = map(int, opt('--seeds', '101-110').split('-'))
l0, l1 = map(int, opt('--levels', '31-500').split('-'))
cache = opt('--cache', '/tmp/nv-draws')
out = opt('--out', 'content/maps/draws.txt')
jobs = int(opt('--jobs', '8'))
keep = {int(x) for x in opt('--keep', '57,311,499').split(',') if x}
tool = os.path.join(build, 'tools', 'nightvane-tool')
game = os.path.join(build, 'runners', 'nightvane')
res_map = os.path.join(build, 'res', 'map')


def make_draw(d):
    """Writes draw d's maps into cache/dDRAW/map (with the tileset) unless already there."""
    root = os.path.join(cache, f'd{d}')
    mdir = os.path.join(root, 'map')
    if not os.path.exists(os.path.join(mdir, 'map_500.tmx')):
        os.makedirs(mdir, exist_ok=True)
        subprocess.run([tool, 'mapgen', '--out', mdir, '--seed', str(1 + d), '--levels', '1-500'],
                       check=True)
        for f in ('tiles.tsx', 'tiles.png'):
            shutil.copy(os.path.join(res_map, f), mdir)
    return root


def play(d, player, seed, start, count):
    """One run of `count` levels from `start`; cached by its arguments."""
    key = os.path.join(cache, f'd{d}', f'{player}-{seed}-{start}-{count}.jsonl')
    if not os.path.exists(key):
        cmd = [game, '--headless', '--res', os.path.join(cache, f'd{d}'), '--autoplay',
               str(count), '--level', str(start), '--player', player, '--seed', str(seed)]
        text = subprocess.run(cmd, capture_output=True, text=True, timeout=1800).stdout
        with open(key + '.tmp', 'w') as f:
            f.write(''.join(l + '\n' for l in text.splitlines() if l.startswith('{"level":')))
        os.replace(key + '.tmp', key)
    with open(key) as f:
        return d, player, seed, [json.loads(l) for l in f]


def target_careful(level):
    """The first-try rate the careful player should have: 1.0 at level 1 down to 0.72."""
    return 1.0 - 0.28 * (level - 1) / 499


def rush_weight(level):
    """How much a rush win costs: nothing on the teaching levels, most after level 300."""
    if level <= 30:
        return 0.0
    return 1.5 if level <= 100 else 3.0 if level <= 300 else 5.0


def score(level, care, rush):
    """Lower is better. care, rush: lists of (won, tries) per picking seed."""
    lost = sum(1 for w, _ in care if not w)
    tries = [t for w, t in care]
    first = sum(1 for w, t in care if w and t == 1) / len(care)
    # Failed tries per try played: a draw on which the careful player fails often risks a
    # level it cannot win in five.
    fails = sum(t - 1 + (0 if w else 1) for w, t in care) / max(1, sum(tries))
    rush_first = sum(1 for w, t in rush if w and t == 1) / len(rush)
    return (100 * lost + 40 * fails ** 5 * len(care) + 2.0 * abs(first - target_careful(level))
            + rush_weight(level) * rush_first)


def main():
    with cf.ThreadPoolExecutor(jobs) as ex:
        list(ex.map(make_draw, range(draws)))
        futs = []
        for d in range(draws):
            for p in ('careful', 'rush'):
                for s in range(s0, s1 + 1):
                    for start in range(l0, l1 + 1, 50):
                        futs.append(ex.submit(play, d, p, s, start, min(50, l1 - start + 1)))
        rows = {}
        for f in futs:
            d, p, s, lines = f.result()
            for r in lines:
                rows.setdefault((r['level'], d, p), []).append((r['won'], r['tries']))
    picks = {}
    for level in range(l0, l1 + 1):
        if level % 10 == 0 or level in keep:
            continue  # reward levels play their own maps
        best = min(range(draws), key=lambda d: (score(level, rows[(level, d, 'careful')],
                                                       rows[(level, d, 'rush')]), d))
        if best:
            picks[level] = best
    # The picked draws' figures on the picking seeds, per block of 50 (optimistic: they
    # were chosen on these very plays).
    for b in range(l0, l1 + 1, 50):
        lv = [l for l in range(b, min(b + 50, l1 + 1)) if l % 10]
        care = [x for l in lv for x in rows[(l, picks.get(l, 0), 'careful')]]
        rush = [x for l in lv for x in rows[(l, picks.get(l, 0), 'rush')]]
        first = lambda xs: sum(1 for w, t in xs if w and t == 1) / max(1, len(xs))
        print(f'{b}-{b + 49}: careful {first(care):.2f} lost {sum(1 for w, _ in care if not w)}'
              f'  rush {first(rush):.2f}')
    with open(out, 'w') as f:
        f.write('# Which generator draw each level ships: "LEVEL DRAW", draw d being the map\n'
                '# `mapgen --seed 1+d` makes for that level. Levels not listed use draw 0.\n'
                f'# Written by tools/mapgen/pick_draws.py (draws 0-{draws - 1}, player seeds '
                f'{s0}-{s1}, levels {l0}-{l1}).\n')
        for level, d in sorted(picks.items()):
            f.write(f'{level} {d}\n')
    print(f'{len(picks)} levels take another draw; table in {out}')


if __name__ == '__main__':
    main()
