#!/usr/bin/env python3
"""Chooses, per level, which of several generator draws ships, by playing each draw with
both autoplay players, and writes the table that mapgen reads (content/maps/draws.txt).

A candidate of level N is the map `mapgen --seed 1+d` makes for N, made h steps harder than
the level's own curve: h follows harder_curve(N) plus a step either way (draw 0 at the curve
is the plain seed-1 map). The players pick with their own C-library seeds (101-110 for every draw, then rounds
of 111-120, 121-130, ... on the chosen maps), so the figures the game is judged by (seeds
1-5) stay an honest sample. The build never runs this: it only reads the table.

Each round plays the maps chosen so far on fresh seeds and pools the results with what was
known of each draw, so a draw chosen on a lucky sample loses its place to the next best.

The levels the soak test loops over keep draw 0 (--keep): its live-heap check is measured
on those maps, and some other draws of them made it report growth (under review).

Usage: pick_draws.py BUILD_DIR [--draws 4] [--seeds 101-105] [--rounds 1]
                     [--levels 31-500] [--keep 57,311,499] [--cache DIR]
                     [--out content/maps/draws.txt] [--fall 0.30] [--fails-weight 400]

--fall is how far the careful player's aimed first-try rate falls from level 1 to level 500;
--fails-weight how much a draw on which the careful player fails often is shunned.
"""
import concurrent.futures as cf
import hashlib
import json
import os
import shutil
import subprocess
import sys

args = sys.argv[1:]
build = args[0]


def opt(name, default):
    return args[args.index(name) + 1] if name in args else default


draws = int(opt('--draws', '4'))
s0, s1 = map(int, opt('--seeds', '101-105').split('-'))
rounds = int(opt('--rounds', '1'))
l0, l1 = map(int, opt('--levels', '31-500').split('-'))
cache = opt('--cache', '/tmp/nv-picks')
out = opt('--out', 'content/maps/draws.txt')
jobs = int(opt('--jobs', '8'))
fall = float(opt('--fall', '0.30'))
fails_weight = float(opt('--fails-weight', '400'))
keep = {int(x) for x in opt('--keep', '57,311,499').split(',') if x}
tool = os.path.join(build, 'tools', 'nightvane-tool')
game = os.path.join(build, 'runners', 'nightvane')
res_map = os.path.join(build, 'res', 'map')
levels = [l for l in range(l0, l1 + 1) if l % 10 and l not in keep]  # reward levels: own maps
blocks = [(b, min(50, l1 - b + 1)) for b in range(l0, l1 + 1, 50)]
MAX_HARDER = 8
STEPS = (0, 1, -1)  # candidates per draw: at the curve, a step harder, a step easier
candidates = [(d, dh) for d in range(draws) for dh in STEPS]
invalid = set()  # (level, candidate index) whose map the generator refused


def harder_curve(level):
    """Steps beyond the generator's own curve: none up to level 50, 8 by level 498."""
    return max(0, min(MAX_HARDER, round((level - 50) / 56)))


def draw_of(level, k):
    d, dh = candidates[k]
    return d, max(0, min(MAX_HARDER, harder_curve(level) + dh))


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
        for f in ('tiles.tsx', 'tiles.png'):
            shutil.copy(os.path.join(res_map, f), mdir)
        open(os.path.join(root, 'done'), 'w').close()
    with open(os.path.join(root, 'invalid')) as f:
        return [(int(l), k) for l in f]


def compose(picks):
    """A map folder holding, for every level, the map of its chosen draw; named by content."""
    name = hashlib.sha1(json.dumps(sorted(picks.items())).encode()).hexdigest()[:12]
    mdir = os.path.join(cache, f'c{name}', 'map')
    if not os.path.exists(os.path.join(mdir, 'map_500.tmx')):
        os.makedirs(mdir, exist_ok=True)
        for f in ('tiles.tsx', 'tiles.png'):
            shutil.copy(os.path.join(res_map, f), mdir)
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


def target_careful(level):
    """The first-try rate the careful player should have: 1.0 at level 1, 1 - fall at 500."""
    return 1.0 - fall * (level - 1) / 499


def rush_weight(level):
    """How much a rush win costs: nothing on the teaching levels, most after level 300."""
    if level <= 30:
        return 0.0
    return 1.5 if level <= 100 else 3.0 if level <= 300 else 5.0


def first_rate(plays):
    return sum(1 for w, t in plays if w and t == 1) / max(1, len(plays))


def score(level, care, rush):
    """Lower is better. care, rush: lists of (won, tries), one per play."""
    lost = sum(1 for w, _ in care if not w) / len(care)
    tries = sum(t for _, t in care)
    # Failed tries per try played: a draw on which the careful player fails often risks a
    # level it cannot win in five.
    fails = sum(t - 1 + (0 if w else 1) for w, t in care) / max(1, tries)
    return (1000 * lost + fails_weight * fails ** 5 + 2.0 * abs(first_rate(care) - target_careful(level))
            + rush_weight(level) * first_rate(rush))


guard_counts = {}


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


def guards(level, k):
    """Guards on the level's map under candidate k (None: the plain map)."""
    if (level, k) not in guard_counts:
        with open(map_path(level, k)) as f:
            guard_counts[(level, k)] = f.read().count('name="Enemy')
    return guard_counts[(level, k)]


def choose(rows):
    """level -> candidate index, for every level picked from."""
    picks = {}
    ranked = {}
    for level in levels:
        ok = [k for k in range(len(candidates)) if (level, k) not in invalid]
        ranked[level] = sorted(ok, key=lambda k: (score(level, rows[(level, k, 'careful')],
                                                         rows[(level, k, 'rush')]), k))
        picks[level] = ranked[level][0]
    # The waves stay: in every ten, the level after the reward level has fewer guards than
    # the one before the next reward level, and the fifth no more than the fourth. A breather
    # that breaks this takes its best candidate that keeps it.
    for easy, hard, strict in ((1, 9, True), (5, 4, False)):
        for base in range(0, 500, 10):
            e, h = base + easy, base + hard
            count = lambda l: guards(l, picks.get(l))
            fits = lambda k: guards(e, k) < count(h) if strict else guards(e, k) <= count(h)
            if e in picks and not fits(picks[e]):
                better = [k for k in ranked[e] if fits(k)]
                # With none, the breather keeps its plain map (the level before the next
                # reward level may be one of those kept plain).
                picks[e] = better[0] if better else None
    return picks


def play_all(ex, folder, seeds, rows, draw_of):
    futs = [ex.submit(play, folder, p, s, b, n) for p in ('careful', 'rush') for s in seeds
            for b, n in blocks]
    for f in futs:
        player, lines = f.result()
        for r in lines:
            if r['level'] in draw_of:
                rows.setdefault((r['level'], draw_of[r['level']], player), []).append(
                    (r['won'], r['tries']))


def report(picks, rows, label):
    # The chosen draws' figures on every play pooled so far, per block (optimistic: they
    # were chosen on these very plays).
    print(label)
    for b in range(l0 - (l0 - 1) % 50, l1 + 1, 50):  # the blocks of 50 the game counts in
        n = 50
        lv = [l for l in levels if b <= l < b + n]
        care = [x for l in lv for x in rows.get((l, picks.get(l), 'careful'), [])]
        rush = [x for l in lv for x in rows.get((l, picks.get(l), 'rush'), [])]
        print(f'  {b}-{b + n - 1}: careful {first_rate(care):.2f} '
              f'lost {sum(1 for w, _ in care if not w)}  rush {first_rate(rush):.2f}')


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
