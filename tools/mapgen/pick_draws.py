#!/usr/bin/env python3
"""Chooses, per level, which of several generator draws ships, by playing each draw with
the three autoplay players, and writes the table that mapgen reads (content/maps/draws.txt).
The person player is the yardstick: it must win every level within five tries, its
first-try rate following the aimed line (falling over the 500 levels, higher on the first
and fifth level of each ten, lowest on the ninth); the careful player must win too, and a
rush should seldom win after the first levels.

A candidate of level N is the map `mapgen --seed 1+d` makes for N, made h steps harder than
the level's own curve: h follows harder_curve(N) plus a step either way (draw 0 at the curve
is the plain seed-1 map). The curve (draw_curve.py) climbs from level 40 to step 8 by level
440 and carries the rhythm of the tens itself: the ninth level takes two steps more, the
first and fifth four fewer, so that every candidate of a ninth level is already harder than
the rest of its ten. The players pick with their own C-library seeds (101-110 for every draw, then rounds
of 111-120, 121-130, ... on the chosen maps), so the figures the game is judged by (seeds
1-5) stay an honest sample. The build never runs this: it only reads the table.

Each round plays the maps chosen so far on fresh seeds and pools the results with what was
known of each draw, so a draw chosen on a lucky sample loses its place to the next best.

The levels the soak test loops over keep draw 0 (--keep): its live-heap check is measured
on those maps, and some other draws of them made it report growth (under review).

Usage: pick_draws.py BUILD_DIR [--draws 3] [--seeds 101-103] [--rounds 1]
                     [--levels 31-500] [--keep LIST] [--cache DIR]
                     [--out content/maps/draws.txt] [--fall 0.36] [--fails-weight 60]
                     [--rush-weight 0.3]

--fall is how far the person's aimed first-try rate falls from level 1 to level 500;
--fails-weight how much a draw on which the person fails often is shunned; --rush-weight
(0.3) how much a rush that wins or keeps its life counts against a draw: the first rooms
stop a rush on every candidate alike, so more weight only picks the rush's luck.

Between draws that the person meets alike, the one that costs the rusher more of its life
and crowds fewer guards onto the floor is kept: difficulty should come from where the
guards stand, not from how many there are.
"""
import concurrent.futures as cf
import hashlib
import json
import os
import shutil
import subprocess
import sys

from draw_curve import MAX_HARDER, harder_curve

args = sys.argv[1:]
build = args[0]


def opt(name, default):
    return args[args.index(name) + 1] if name in args else default


draws = int(opt('--draws', '3'))
s0, s1 = map(int, opt('--seeds', '101-103').split('-'))
rounds = int(opt('--rounds', '1'))
l0, l1 = map(int, opt('--levels', '31-500').split('-'))
cache = opt('--cache', '/tmp/nv-picks')
out = opt('--out', 'content/maps/draws.txt')
jobs = int(opt('--jobs', '8'))
fall = float(opt('--fall', '0.36'))
fails_weight = float(opt('--fails-weight', '60'))
rush_scale = float(opt('--rush-weight', '0.3'))
keep = {int(x) for x in opt('--keep', '').split(',') if x}
tool = os.path.join(build, 'tools', 'nightvane-tool')
game = os.path.join(build, 'runners', 'nightvane')
res_map = os.path.join(build, 'res', 'map')
levels = [l for l in range(l0, l1 + 1) if l % 10 and l not in keep]  # reward levels: own maps
blocks = [(b, min(50, l1 - b + 1)) for b in range(l0, l1 + 1, 50)]
PLAYERS = ('person', 'careful', 'rush')
STEPS = (0, 1, -1)  # candidates per draw: at the curve, a step harder, a step easier
candidates = [(d, dh) for d in range(draws) for dh in STEPS]
invalid = set()  # (level, candidate index) whose map the generator refused


def draw_of(level, k):
    d, dh = candidates[k]
    return d, max(0, min(MAX_HARDER, harder_curve(level) + dh))


def copy_tilesets(mdir):
    """Every tile set the maps may name (tiles.tsx and the chapters' tiles_K.tsx)."""
    for f in os.listdir(res_map):
        if f.startswith('tiles'):
            shutil.copy(os.path.join(res_map, f), mdir)


def make_candidate(k):
    """Writes candidate k's maps into cache/kK/map (with the tileset) unless already there."""
    root = os.path.join(cache, f'k{k}')
    mdir = os.path.join(root, 'map')
    if not os.path.exists(os.path.join(root, 'done')):
        os.makedirs(mdir, exist_ok=True)
        table = os.path.join(root, 'draws.txt')
        with open(table, 'w') as f:
            for level in levels:
                f.write('%d %d %d\n' % ((level,) + draw_of(level, k)))
        # A map the generator's self-check refuses is not written: that candidate is out.
        subprocess.run([tool, 'mapgen', '--out', mdir, '--seed', '1', '--levels', '1-500',
                        '--draws', table], stderr=subprocess.DEVNULL)
        with open(os.path.join(root, 'invalid'), 'w') as f:
            for level in range(1, 501):
                if not os.path.exists(os.path.join(mdir, f'map_{level}.tmx')):
                    f.write(f'{level}\n')
                    shutil.copy(os.path.join(res_map, f'map_{level}.tmx'), mdir)
        copy_tilesets(mdir)
        open(os.path.join(root, 'done'), 'w').close()
    with open(os.path.join(root, 'invalid')) as f:
        return [(int(l), k) for l in f]


def compose(picks):
    """A map folder holding, for every level, the map of its chosen draw; named by content."""
    name = hashlib.sha1(json.dumps(sorted(picks.items())).encode()).hexdigest()[:12]
    mdir = os.path.join(cache, f'c{name}', 'map')
    if not os.path.exists(os.path.join(mdir, 'map_500.tmx')):
        os.makedirs(mdir, exist_ok=True)
        copy_tilesets(mdir)
        for level in range(1, 501):
            shutil.copy(map_path(level, picks.get(level)), mdir)
    return f'c{name}'


def play(folder, player, seed, start, count):
    """One run of `count` levels from `start` on the maps of cache/FOLDER; cached."""
    key = os.path.join(cache, folder, f'{player}-{seed}-{start}-{count}.jsonl')
    if not os.path.exists(key):
        cmd = [game, '--headless', '--res', os.path.join(cache, folder), '--autoplay',
               str(count), '--level', str(start), '--player', player, '--seed', str(seed)]
        text = subprocess.run(cmd, capture_output=True, text=True, timeout=1800).stdout
        with open(key + '.tmp', 'w') as f:
            f.write(''.join(l + '\n' for l in text.splitlines() if l.startswith('{"level":')))
        os.replace(key + '.tmp', key)
    with open(key) as f:
        return player, [json.loads(l) for l in f]


# The rhythm of a ten, added to the aimed line: the first and fifth ease, the ninth peaks.
# Over a ten it adds up to about nothing, so the blocks follow the line; the first and fifth
# stand about 0.2 above the others.
RHYTHM = {1: 0.15, 2: -0.02, 3: -0.03, 4: -0.03, 5: 0.15, 6: -0.03, 7: -0.04, 8: -0.06, 9: -0.18}


def target_person(level):
    """The first-try rate the person should have: about 0.98 at level 1, 0.98 - fall at 500,
    with the rhythm of the ten on top."""
    return min(1.0, 0.98 - fall * (level - 1) / 499 + RHYTHM.get(level % 10, 0.0))


def rush_weight(level):
    """How much a rush win costs: nothing on the teaching levels, most after level 300."""
    if level <= 30:
        return 0.0
    return 1.5 if level <= 100 else 3.0 if level <= 300 else 5.0


def first_rate(plays):
    return sum(1 for w, t, _ in plays if w and t == 1) / max(1, len(plays))


def lost_share(plays):
    return sum(1 for w, _, _ in plays if not w) / max(1, len(plays))


def rush_life(plays):
    """The share of its life the rusher keeps on its first try (0 when that try is lost)."""
    return sum(life if w and t == 1 else 0 for w, t, life in plays) / max(1, 100 * len(plays))


def score(level, k, person, care, rush):
    """Lower is better. person, care, rush: lists of (won, tries, life), one per play."""
    tries = sum(t for _, t, _ in person)
    # Failed tries per try played: a draw on which the person fails often risks a level it
    # cannot win in five.
    fails = sum(t - 1 + (0 if w else 1) for w, t, _ in person) / max(1, tries)
    return (1000 * lost_share(person) + 1000 * lost_share(care) + fails_weight * fails ** 5
            + 2.0 * abs(first_rate(person) - target_person(level))
            + rush_scale * rush_weight(level) * (first_rate(rush) + rush_life(rush))
            + 0.01 * crowding(level, k))


def crowding(level, k):
    """Guards per 100 free cells of candidate k's map of the level."""
    key = (level, k)
    if key not in crowd:
        with open(map_path(level, k)) as f:
            text = f.read()
        guards = text.count('name="Enemy')
        grid = text.split('name="Coll_data"')[1].split('<data encoding="csv">')[1]
        grid = grid.split('</data>')[0]
        free = sum(1 for v in grid.replace('\n', ',').split(',') if v.strip() == '0')
        crowd[key] = 100.0 * guards / max(1, free)
    return crowd[key]


crowd = {}


def make_plain():
    """The maps with no table at all (draw 0 at every level's own curve), in cache/plain."""
    mdir = os.path.join(cache, 'plain', 'map')
    if not os.path.exists(os.path.join(mdir, 'map_500.tmx')):
        os.makedirs(mdir, exist_ok=True)
        subprocess.run([tool, 'mapgen', '--out', mdir, '--seed', '1', '--levels', '1-500'],
                       check=True)


def map_path(level, k):
    folder = 'plain' if k is None else f'k{k}'
    return os.path.join(cache, folder, 'map', f'map_{level}.tmx')


def choose(rows):
    """level -> candidate index, for every level picked from."""
    picks = {}
    ranked = {}
    for level in levels:
        ok = [k for k in range(len(candidates)) if (level, k) not in invalid]
        ranked[level] = sorted(ok, key=lambda k: (score(level, k, *(rows.get((level, k, p), [])
                                                                     for p in PLAYERS)), k))
        picks[level] = ranked[level][0]
    return picks


def play_all(ex, folder, seeds, rows, draw_of):
    futs = [ex.submit(play, folder, p, s, b, n) for p in PLAYERS for s in seeds
            for b, n in blocks]
    for f in futs:
        player, lines = f.result()
        for r in lines:
            if r['level'] in draw_of:
                rows.setdefault((r['level'], draw_of[r['level']], player), []).append(
                    (r['won'], r['tries'], r['life']))


def report(picks, rows, label):
    # The chosen draws' figures on every play pooled so far, per block (optimistic: they
    # were chosen on these very plays).
    print(label)
    for b in range(l0 - (l0 - 1) % 50, l1 + 1, 50):  # the blocks of 50 the game counts in
        n = 50
        lv = [l for l in levels if b <= l < b + n]
        got = {p: [x for l in lv for x in rows.get((l, picks.get(l), p), [])] for p in PLAYERS}
        print(f'  {b}-{b + n - 1}: person {first_rate(got["person"]):.2f} '
              f'lost {sum(1 for w, _, _ in got["person"] if not w)}  careful lost '
              f'{sum(1 for w, _, _ in got["careful"] if not w)}  rush {first_rate(got["rush"]):.2f}'
              f' life {rush_life(got["rush"]):.2f}')


def main():
    rows = {}
    make_plain()
    with cf.ThreadPoolExecutor(jobs) as ex:
        for bad in ex.map(make_candidate, range(len(candidates))):
            invalid.update(bad)
        for k in range(len(candidates)):
            play_all(ex, f'k{k}', range(s0, s1 + 1), rows, {l: k for l in levels})
        picks = choose(rows)
        report(picks, rows, 'after the first plays')
        for r in range(rounds):
            seeds = range(s1 + 1 + 5 * r, s1 + 6 + 5 * r)
            fresh = {}
            play_all(ex, compose(picks), seeds, fresh,
                     {l: k for l, k in picks.items() if k is not None})
            report(picks, fresh, f'round {r + 1}: the chosen maps on seeds {seeds[0]}-{seeds[-1]}')
            for k, v in fresh.items():
                rows[k].extend(v)
            picks = choose(rows)
    with open(out, 'w') as f:
        f.write('# Which generator draw each level ships: "LEVEL DRAW HARDER", the map\n'
                '# `mapgen --seed 1+DRAW` makes for that level, HARDER steps beyond its curve.\n'
                '# Levels not listed take draw 0 at their curve.\n'
                f'# Written by tools/mapgen/pick_draws.py (draws 0-{draws - 1}, player seeds '
                f'{s0}-{s1 + 5 * rounds}, levels {l0}-{l1}).\n')
        listed = 0
        for level, k in sorted(picks.items()):
            d, h = (0, 0) if k is None else draw_of(level, k)
            if d or h:
                f.write(f'{level} {d} {h}\n')
                listed += 1
    print(f'{listed} levels take another draw; table in {out}')


if __name__ == '__main__':
    main()
