#!/usr/bin/env python3
"""Plays every candidate map of a few levels many times, one level per run, and prints how
the careful player and the rusher fare on each, so that a level the careful player fails
too often (or hardly ever) can take another line in content/maps/draws.txt.

A candidate is the map `mapgen --seed 1+DRAW` makes for the level at HARDER steps: draws
0..N-1, at the level's curve (the one pick_draws.py uses) moved by each of --steps.
Each run plays one level from its start on its own C-library seed (--seeds, never 1-5),
so a level's figures do not depend on the levels before it.

For each candidate it prints the careful player's first-try rate, its failed tries per
try played (q), how many plays it did not win within its tries, and the rusher's first-try
rate. A line of the table reads `LEVEL DRAW HARDER: figures`, as draws.txt wants it.

Usage: survey_draws.py BUILD_DIR LEVEL... [--draws 8] [--steps -1,0] [--seeds 2001-2030]
                       [--rush-seeds 2001-2012] [--cache /tmp/nv-survey] [--jobs 15]
"""
import concurrent.futures as cf
import json
import os
import shutil
import subprocess
import sys

from draw_curve import MAX_HARDER, harder_curve

args = sys.argv[1:]


def opt(name, default):
    if name in args:
        i = args.index(name)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return default


def seed_range(text):
    a, b = map(int, text.split('-'))
    return range(a, b + 1)


draws = int(opt('--draws', '8'))
steps = [int(x) for x in opt('--steps', '-1,0').split(',')]
seeds = seed_range(opt('--seeds', '2001-2030'))
rush_seeds = seed_range(opt('--rush-seeds', '2001-2012'))
cache = opt('--cache', '/tmp/nv-survey')
jobs = int(opt('--jobs', '15'))
build, levels = args[0], [int(x) for x in args[1:]]
tool = os.path.join(build, 'tools', 'nightvane-tool')
game = os.path.join(build, 'runners', 'nightvane')


def folder(draw, harder_by_level):
    """A map folder holding the surveyed levels' maps for this draw at these steps."""
    key = '-'.join(f'{l}.{h}' for l, h in sorted(harder_by_level.items()))
    root = os.path.join(cache, f'd{draw}', key)
    if not os.path.exists(os.path.join(root, 'done')):
        mdir = os.path.join(root, 'map')
        os.makedirs(mdir, exist_ok=True)
        table = os.path.join(root, 'draws.txt')
        with open(table, 'w') as f:
            f.writelines(f'{l} {draw} {h}\n' for l, h in sorted(harder_by_level.items()))
        lo, hi = min(harder_by_level), max(harder_by_level)
        # A map the generator's self-check refuses is not written: that candidate is out.
        subprocess.run([tool, 'mapgen', '--out', mdir, '--seed', '1', '--levels', f'{lo}-{hi}',
                        '--draws', table], stderr=subprocess.DEVNULL)
        for f in ('tiles.tsx', 'tiles.png'):
            shutil.copy(os.path.join(build, 'res', 'map', f), mdir)
        open(os.path.join(root, 'done'), 'w').close()
    return root


def play(root, level, player, seed):
    cmd = [game, '--headless', '--res', root, '--autoplay', '1', '--level', str(level),
           '--player', player, '--seed', str(seed)]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=600).stdout
    rows = [json.loads(l) for l in out.splitlines() if l.startswith('{"level":')]
    return (rows[0]['won'], rows[0]['tries']) if rows else None


def figures(care, rush):
    care = [x for x in care if x]
    rush = [x for x in rush if x]
    tries = sum(t for _, t in care)
    fails = sum(t - 1 + (0 if w else 1) for w, t in care)
    first = lambda plays: sum(1 for w, t in plays if w and t == 1) / max(1, len(plays))
    return (f'first {first(care):.2f}  q {fails / max(1, tries):.2f}  '
            f'lost {sum(1 for w, _ in care if not w)}/{len(care)}  rush {first(rush):.2f}')


def main():
    candidates = []  # (level, draw, harder)
    for level in levels:
        hs = sorted({max(0, min(MAX_HARDER, harder_curve(level) + s)) for s in steps})
        candidates += [(level, d, h) for d in range(draws) for h in hs]
    # One folder per draw and step holds every surveyed level's map for it.
    groups = {}
    for level, d, h in candidates:
        groups.setdefault((d, h - harder_curve(level)), {})[level] = h
    with cf.ThreadPoolExecutor(jobs) as ex:
        roots = {}
        for (d, s), hs in groups.items():
            roots[(d, s)] = ex.submit(folder, d, hs)
        futs = {}
        for level, d, h in candidates:
            root = roots[(d, h - harder_curve(level))].result()
            if not os.path.exists(os.path.join(root, 'map', f'map_{level}.tmx')):
                continue
            futs[(level, d, h)] = (
                [ex.submit(play, root, level, 'careful', s) for s in seeds],
                [ex.submit(play, root, level, 'rush', s) for s in rush_seeds])
        for level in levels:
            print(f'level {level} (curve {harder_curve(level)})')
            for (l, d, h), (care, rush) in futs.items():
                if l == level:
                    print(f'  {l} {d} {h}: ' + figures([f.result() for f in care],
                                                       [f.result() for f in rush]))


if __name__ == '__main__':
    main()
