#!/usr/bin/env python3
"""Measures the ladder: plays levels 1-500 with the autoplay players over a few seeds, one
runner per block of fifty levels, player and seed (several at once), and prints what the
plays say of the levels:

  per block of fifty, over the mean of the seeds: the person's first-try rate, mean tries
  and the plays it lost within its five tries; the careful player's first-try rate and
  losses; the rusher's first-try rate on levels with guards that shoot (every tenth level
  is a reward level, left out);
  the rusher's first-try rate on those levels of 1-30, 51-100 and 151-500;
  over levels 101-500, by the person's mean tries: in how many of the 40 tens the 9th level
  is the hardest (ties counted apart: a tie is not a rise), and how much higher the 1st and
  5th levels' first-try rate is than that of the ten's other shooting levels (2-4, 6-9),
  averaged over the tens;
  the fewest frames from a guard's "!" to its first shot over every play, and the frames
  in which a guard that saw the hero lay under the HUD, the mini-map or a banner (per
  player, summed over the plays).

A last line gives the same figures as one JSON object.

Usage: measure_ladder.py [--build build/release] [--seeds 2001-2005] [--players
                         person,careful,rush] [--levels 1-500] [--jobs 6]
                         [--work /tmp/nv-ladder] [--reaction SECONDS]

Seeds are a range A-B or a list A,B,C. --reaction is passed to the cautious players
(person and careful); without it each plays at its own. Each run plays its fifty levels in
order from a fresh data folder, so its figures depend only on the block, player and seed.
"""
import argparse
import concurrent.futures as cf
import json
import os
import shutil
import subprocess
import sys

BLOCK = 50
TRIES = 5


def seed_list(text):
    if '-' in text:
        a, b = map(int, text.split('-'))
        return list(range(a, b + 1))
    return [int(x) for x in text.split(',')]


def level_range(text):
    a, b = map(int, text.split('-'))
    return a, b


def play(game, work, player, seed, first, count, reaction):
    """One runner: `count` levels from `first`. Returns {level: row}."""
    data = os.path.join(work, f'{player}_{seed}_{first}')
    shutil.rmtree(data, ignore_errors=True)
    cmd = [game, '--headless', '--level', str(first), '--autoplay', str(count),
           '--player', player, '--seed', str(seed), '--data-dir', data]
    if reaction is not None and player != 'rush':
        cmd += ['--reaction', str(reaction)]
    run = subprocess.run(cmd, capture_output=True, text=True)
    rows = [json.loads(line) for line in run.stdout.splitlines() if '"level"' in line]
    if len(rows) != count:
        sys.exit(f"{' '.join(cmd)}: {len(rows)} level lines of {count}\n{run.stderr[-2000:]}")
    return {row['level']: row for row in rows}


def mean(values):
    values = list(values)
    return round(sum(values) / len(values), 3) if values else float('nan')


def shooting(level):
    return level % 10 != 0


class Plays:
    """One player's rows: plays[seed][level]."""

    def __init__(self):
        self.by_seed = {}

    def add(self, seed, rows):
        self.by_seed.setdefault(seed, {}).update(rows)

    def rows(self, levels):
        return [rows[lv] for rows in self.by_seed.values() for lv in levels if lv in rows]

    def first_try(self, levels):
        return mean(r['won'] and r['tries'] == 1 for r in self.rows(levels))

    def tries(self, levels):
        return mean(r['tries'] for r in self.rows(levels))

    def lost(self, levels):
        return sum(not r['won'] for r in self.rows(levels))

    def fewest_warning(self):
        warnings = [r['sightToShot'] for r in self.rows(self.levels())
                    if r.get('sightToShot') is not None]
        return min(warnings) if warnings else None

    def hidden_frames(self):
        return sum(r.get('hiddenSightFrames', 0) for r in self.rows(self.levels()))

    def levels(self):
        return sorted({lv for rows in self.by_seed.values() for lv in rows})


def rhythm(person, first, last):
    """Over the tens within first..last: (tens where the 9th is the hardest, tens where it
    ties for the hardest, tens, mean lift of the 1st and 5th levels' first-try rate)."""
    hardest = tied = tens = 0
    lifts = []
    for start in range((first - 1) // 10 * 10 + 1, last + 1, 10):
        ten = range(start, start + 10)
        if start < first or start + 9 > last or not person.rows([start]):
            continue
        tens += 1
        # Hardness: more tries, then fewer first-try wins; the reward level takes no part.
        key = {lv: (person.tries([lv]), -person.first_try([lv])) for lv in ten if shooting(lv)}
        ninth = key[start + 8]
        others = [k for lv, k in key.items() if lv != start + 8]
        if all(ninth > k for k in others):
            hardest += 1
        elif all(ninth >= k for k in others):
            tied += 1
        easy = mean(person.first_try([lv]) for lv in (start, start + 4))
        rest = mean(person.first_try([lv]) for lv in ten
                    if shooting(lv) and lv not in (start, start + 4))
        lifts.append(easy - rest)
    return hardest, tied, tens, mean(lifts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--build', default='build/release')
    ap.add_argument('--seeds', default='2001-2005')
    ap.add_argument('--players', default='person,careful,rush')
    ap.add_argument('--levels', default='1-500')
    ap.add_argument('--jobs', type=int, default=6)
    ap.add_argument('--work', default='/tmp/nv-ladder')
    ap.add_argument('--reaction', type=float)
    a = ap.parse_args()
    game = os.path.join(a.build, 'runners', 'nightvane')
    seeds, players = seed_list(a.seeds), a.players.split(',')
    first, last = level_range(a.levels)
    blocks = [(b, min(b + BLOCK - 1, last))
              for b in range((first - 1) // BLOCK * BLOCK + 1, last + 1, BLOCK)]
    blocks = [(max(b, first), e) for b, e in blocks]
    os.makedirs(a.work, exist_ok=True)

    plays = {p: Plays() for p in players}
    with cf.ThreadPoolExecutor(a.jobs) as pool:
        jobs = {pool.submit(play, game, a.work, p, s, b, e - b + 1, a.reaction): (p, s)
                for p in players for s in seeds for b, e in blocks}
        for job in cf.as_completed(jobs):
            p, s = jobs[job]
            plays[p].add(s, job.result())

    figures = {'seeds': seeds, 'blocks': []}
    person, careful, rush = (plays.get(p) for p in ('person', 'careful', 'rush'))
    print(f"{len(seeds)} seeds ({a.seeds}), levels {first}-{last}; "
          f"lost = plays not won within {TRIES} tries")
    print(f"{'levels':>9} | {'person 1st':>10} {'tries':>5} {'lost':>4} | "
          f"{'careful 1st':>11} {'lost':>4} | {'rush 1st':>8}")
    for b, e in blocks:
        levels = range(b, e + 1)
        row = {'levels': f'{b}-{e}'}
        if person:
            row.update(person=person.first_try(levels), personTries=person.tries(levels),
                       personLost=person.lost(levels))
        if careful:
            row.update(careful=careful.first_try(levels), carefulLost=careful.lost(levels))
        if rush:
            row.update(rush=rush.first_try([lv for lv in levels if shooting(lv)]))
        figures['blocks'].append(row)
        cells = (f"{row['levels']:>9} | "
                 + (f"{row['person']:>10.2f} {row['personTries']:>5.2f} {row['personLost']:>4}"
                    if person else f"{'':>21}")
                 + " | "
                 + (f"{row['careful']:>11.2f} {row['carefulLost']:>4}" if careful
                    else f"{'':>16}")
                 + " | " + (f"{row['rush']:>8.2f}" if rush else ''))
        print(cells)

    if rush:
        for name, lo, hi in (('1-30', 1, 30), ('51-100', 51, 100), ('151-500', 151, 500)):
            lv = [x for x in range(max(lo, first), min(hi, last) + 1) if shooting(x)]
            if lv:
                figures[f'rush {name}'] = rush.first_try(lv)
                print(f"rush first try, shooting levels {name}: {figures[f'rush {name}']:.2f}")
    if person:
        hardest, tied, tens, lift = rhythm(person, max(first, 101), last)
        if tens:
            figures.update(ninthHardest=hardest, ninthTied=tied, tens=tens, easyLift=lift)
            print(f"levels 101-{last} by the person's tries: the 9th is the hardest in "
                  f"{hardest} of {tens} tens (tied for it in {tied}); the 1st and 5th "
                  f"levels' first-try rate is {lift:+.2f} against the others', on average")
    warnings = [w for w in (pl.fewest_warning() for pl in plays.values()) if w is not None]
    figures['sightToShot'] = min(warnings) if warnings else None
    print(f"fewest frames from a guard's \"!\" to its first shot: {figures['sightToShot']}")
    for p in players:
        figures[f'hiddenSightFrames {p}'] = plays[p].hidden_frames()
        print(f"frames with a guard that sees the hero under the HUD, {p}: "
              f"{figures[f'hiddenSightFrames {p}']}")
    print(json.dumps(figures, default=str).replace('NaN', 'null'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
