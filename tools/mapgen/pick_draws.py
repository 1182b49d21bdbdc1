#!/usr/bin/env python3
"""Chooses, per level, which of several generator draws ships, by playing each draw with
the three autoplay players, and writes the table that mapgen reads (content/maps/draws.txt).
The person player is the yardstick: it must win every level within five tries, its
first-try rate following the aim of draw_curve.py (falling block by block, higher on the
first and fifth level of each ten, lowest on the ninth); the careful player must win too,
and a rush should seldom win after the first levels.

A candidate of level N is the map `mapgen --seed 1+d` makes for N at h harder steps: h is
harder_curve(N) moved by each of --steps (two either way by default). The players pick
with their own C-library seeds (--seeds, 101-105 by default: the person on all of them,
the careful player and the rusher on the first two), then rounds of five
fresh seeds (106-110, 111-115, ...) play the chosen maps with every player and pool with
what was known, so a draw chosen on a lucky sample loses its place to the next best.
The figures the game is judged by (seeds 7000-8999) stay an honest sample. The build never
runs this: it only reads the table.

Picking on few plays selects luck, so a candidate is judged by:
  - its worst play: a candidate that the person or the careful player did not win within
    five tries on any seed is out, whatever its other plays say, and so is one the person
    wins on fewer than 0.62 of its tries over 15 plays or more (tries are independent, so
    such a map loses about one play in a hundred); one played on fewer seeds pays a
    little (its tail is unknown), so a level keeps a map the tail rounds have tried;
  - its first-try rate shrunk toward that of its kind (the candidates of the same block,
    role in the ten and harder step), so a few lucky plays do not carry it;
  - its failed tries per try played: a level lost within five tries comes from a high rate
    of failed tries (q ** 5), so a high one is shunned (--fails-weight);
  - then the rusher's first-try wins and the life it keeps (--rush-weight), and how crowded
    its guards stand (guards per 100 free cells): difficulty should come from where the
    guards stand, not from how many there are.

The levels the soak test loops over keep draw 0 (--keep): its live-heap check is measured
on those maps.

Then --tail-rounds rounds (3) play the chosen maps with the person alone on --tail-seeds
(20) fresh seeds each: a level lost within five tries is rare on any one seed and comes
from some maps far more than others, so a map that loses once is out, and plays that took
four or five tries count against a map (--tail-weight).

Usage: pick_draws.py BUILD_DIR [--draws 4] [--steps -2,-1,0,1,2] [--seeds 101-105]
                     [--rounds 2] [--tail-rounds 3] [--tail-seeds 20] [--levels 31-500]
                     [--keep LIST] [--cache DIR] [--out content/maps/draws.txt]
                     [--fails-weight 60] [--tail-weight 1.0] [--rush-weight 0.3]
                     [--shrink 4] [--jobs 5]
"""
import concurrent.futures as cf
import hashlib
import json
import os
import shutil
import subprocess
import sys

from draw_curve import MAX_HARDER, aimed_first_try, harder_curve, role

args = sys.argv[1:]
build = args[0]


def opt(name, default):
    return args[args.index(name) + 1] if name in args else default


draws = int(opt('--draws', '4'))
steps = [int(x) for x in opt('--steps', '-2,-1,0,1,2').split(',')]
s0, s1 = map(int, opt('--seeds', '101-105').split('-'))
rounds = int(opt('--rounds', '2'))
l0, l1 = map(int, opt('--levels', '31-500').split('-'))
cache = opt('--cache', '/tmp/nv-picks')
out = opt('--out', 'content/maps/draws.txt')
jobs = int(opt('--jobs', '5'))
fails_weight = float(opt('--fails-weight', '60'))
tail_rounds = int(opt('--tail-rounds', '3'))
tail_seeds = int(opt('--tail-seeds', '20'))
tail_weight = float(opt('--tail-weight', '1.0'))
rush_scale = float(opt('--rush-weight', '0.3'))
shrink = float(opt('--shrink', '4'))
keep = {int(x) for x in opt('--keep', '').split(',') if x}
tool = os.path.join(build, 'tools', 'nightvane-tool')
game = os.path.join(build, 'runners', 'nightvane')
res_map = os.path.join(build, 'res', 'map')
levels = [l for l in range(l0, l1 + 1) if l % 10 and l not in keep]  # reward levels: own maps
blocks = [(b, min(50, l1 - b + 1)) for b in range(l0, l1 + 1, 50)]
PLAYERS = ('person', 'careful', 'rush')
SEEDS = {'person': range(s0, s1 + 1), 'careful': range(s0, min(s1, s0 + 1) + 1),
         'rush': range(s0, min(s1, s0 + 1) + 1)}
candidates = [(d, dh) for d in range(draws) for dh in steps]
invalid = set()  # (level, candidate index) whose map the generator refused, or a repeat


def draw_of(level, k):
    d, dh = candidates[k]
    return d, max(0, min(MAX_HARDER, harder_curve(level) + dh))


def repeats():
    """(level, k) whose draw and step an earlier candidate already is (the curve clamped)."""
    seen, out = set(), set()
    for level in levels:
        for k in range(len(candidates)):
            key = (level,) + draw_of(level, k)
            if key in seen:
                out.add((level, k))
            seen.add(key)
    return out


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
        data = key + '.data'
        shutil.rmtree(data, ignore_errors=True)
        cmd = [game, '--headless', '--res', os.path.join(cache, folder), '--autoplay',
               str(count), '--level', str(start), '--player', player, '--seed', str(seed),
               '--data-dir', data]
        text = subprocess.run(cmd, capture_output=True, text=True, timeout=1800).stdout
        shutil.rmtree(data, ignore_errors=True)
        with open(key + '.tmp', 'w') as f:
            f.write(''.join(l + '\n' for l in text.splitlines() if l.startswith('{"level":')))
        os.replace(key + '.tmp', key)
    with open(key) as f:
        return player, [json.loads(l) for l in f]


def rush_weight(level):
    """How much a rush win costs: nothing on the teaching levels, most after level 300."""
    if level <= 30:
        return 0.0
    return 1.5 if level <= 100 else 3.0 if level <= 300 else 5.0


def first_wins(plays):
    return sum(1 for w, t, _ in plays if w and t == 1)


def first_rate(plays):
    return first_wins(plays) / max(1, len(plays))


def rush_life(plays):
    """The share of its life the rusher keeps on its first try (0 when that try is lost)."""
    return sum(life if w and t == 1 else 0 for w, t, life in plays) / max(1, 100 * len(plays))


MIN_PER_TRY = 0.63  # the person's wins per try below which a map is out (on 15 plays or more)
UNTRIED = 0.2  # what a candidate played on fewer than 15 seeds pays: its tail is unknown


def kind(level, k):
    """Candidates alike: the same block of fifty, role in the ten and harder step."""
    return (level - 1) // 50, role(level), draw_of(level, k)[1]


def pool_kinds(rows):
    """kind -> (first-try wins, plays) of the person over every candidate of that kind."""
    pools = {}
    for (level, k, player), plays in rows.items():
        if player == 'person':
            w, n = pools.get(kind(level, k), (0, 0))
            pools[kind(level, k)] = (w + first_wins(plays), n + len(plays))
    return pools


def score(level, k, rows, pools):
    """Lower is better; None when the candidate is out."""
    person, care, rush = (rows.get((level, k, p), []) for p in PLAYERS)
    if not person or any(not w for w, _, _ in person + care):
        return None
    tries = sum(t for _, t, _ in person)
    # Tries are independent, so a map the person wins on fewer than MIN_PER_TRY of its tries
    # loses more than one play in sixty within five: out, once enough plays show it.
    if len(person) >= 15 and len(person) / tries < MIN_PER_TRY:
        return None
    w, n = pools.get(kind(level, k), (0, 0))
    prior = w / n if n else first_rate(person)
    p = (first_wins(person) + shrink * prior) / (len(person) + shrink)
    q = (sum(t - 1 for _, t, _ in person) + shrink * (1 - prior)) / (tries + shrink)
    # Plays that took four tries or five: the edge of a loss.
    tail = sum(1 for _, t, _ in person if t >= 4) / len(person)
    return (2.0 * abs(p - aimed_first_try(level)) + fails_weight * q ** 5 + tail_weight * tail
            + rush_scale * rush_weight(level) * (first_rate(rush) + rush_life(rush))
            + 0.01 * crowding(level, k) + (UNTRIED if len(person) < 15 else 0.0))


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
    """level -> candidate index, for every level picked from. A level whose every candidate
    is out takes the one the person failed least on."""
    pools = pool_kinds(rows)
    picks = {}
    for level in levels:
        ok = [k for k in range(len(candidates)) if (level, k) not in invalid]
        scored = [(score(level, k, rows, pools), k) for k in ok]
        fine = [(s, k) for s, k in scored if s is not None]
        if fine:
            picks[level] = min(fine)[1]
        else:
            print(f'  level {level}: every candidate lost a play', file=sys.stderr)
            picks[level] = min(ok, key=lambda k: sum(
                t - w for w, t, _ in rows.get((level, k, 'person'), [(0, 9, 0)])))
    return picks


def play_all(ex, folder, seeds, rows, draw_of):
    futs = [ex.submit(play, folder, p, s, b, n) for p in PLAYERS for s in seeds[p]
            for b, n in blocks]
    for f in futs:
        player, lines = f.result()
        for r in lines:
            if r['level'] in draw_of:
                rows.setdefault((r['level'], draw_of[r['level']], player), []).append(
                    (r['won'], r['tries'], r['life']))


def report(picks, rows, label):
    # The chosen draws' figures on the plays given, per block (optimistic when they were
    # chosen on these very plays).
    print(label)
    for b in range(l0 - (l0 - 1) % 50, l1 + 1, 50):  # the blocks of 50 the game counts in
        lv = [l for l in levels if b <= l < b + 50]
        got = {p: [x for l in lv for x in rows.get((l, picks.get(l), p), [])] for p in PLAYERS}
        aim = sum(aimed_first_try(l) for l in lv) / max(1, len(lv))
        print(f'  {b}-{b + 49}: person {first_rate(got["person"]):.2f} (aim {aim:.2f}) '
              f'lost {sum(1 for w, _, _ in got["person"] if not w)}  careful lost '
              f'{sum(1 for w, _, _ in got["careful"] if not w)}  rush {first_rate(got["rush"]):.2f}'
              f' life {rush_life(got["rush"]):.2f}')


def main():
    rows = {}
    make_plain()
    invalid.update(repeats())
    with cf.ThreadPoolExecutor(jobs) as ex:
        for bad in ex.map(make_candidate, range(len(candidates))):
            invalid.update(bad)
        for k in range(len(candidates)):
            play_all(ex, f'k{k}', SEEDS, rows,
                     {l: k for l in levels if (l, k) not in invalid})
        picks = choose(rows)
        report(picks, rows, 'after the first plays')
        for r in range(rounds):
            seeds = range(s1 + 1 + 5 * r, s1 + 6 + 5 * r)
            fresh = {}
            play_all(ex, compose(picks), {p: seeds for p in PLAYERS}, fresh, picks)
            report(picks, fresh, f'round {r + 1}: the chosen maps on seeds {seeds[0]}-{seeds[-1]}')
            for key, v in fresh.items():
                rows[key].extend(v)
            picks = choose(rows)
        # The tails: a level lost within five tries is rare on any one seed and comes from
        # some maps far more than others, so the chosen maps are played by the person on
        # many more seeds; a map that loses once is out, and its level takes the next best.
        base = s1 + 1 + 5 * rounds
        for r in range(tail_rounds):
            seeds = range(base + tail_seeds * r, base + tail_seeds * (r + 1))
            fresh = {}
            play_all(ex, compose(picks), {'person': seeds, 'careful': [], 'rush': []}, fresh,
                     picks)
            report(picks, fresh, f'tail round {r + 1}: the person on seeds '
                                 f'{seeds[0]}-{seeds[-1]}')
            for key, v in fresh.items():
                rows[key].extend(v)
            picks = choose(rows)
    with open(out, 'w') as f:
        f.write('# Which generator draw each level ships: "LEVEL DRAW HARDER", the map\n'
                '# `mapgen --seed 1+DRAW` makes for that level, HARDER steps beyond its curve.\n'
                '# Levels not listed take draw 0 at their curve.\n'
                f'# Written by tools/mapgen/pick_draws.py (draws 0-{draws - 1}, steps '
                f'{",".join(map(str, steps))}, player seeds {s0}-'
                f'{s1 + 5 * rounds + tail_seeds * tail_rounds}, levels {l0}-{l1}).\n')
        listed = 0
        for level, k in sorted(picks.items()):
            d, h = draw_of(level, k)
            if d or h:
                f.write(f'{level} {d} {h}\n')
                listed += 1
    print(f'{listed} levels take another draw; table in {out}')


if __name__ == '__main__':
    main()
