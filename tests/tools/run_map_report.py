#!/usr/bin/env python3
"""`nightvane-tool map-report`: on three shipped maps, played with their own level's rules,
every player's plays are the autoplay's plays of those levels on the same seeds, and its
figures are those plays' figures; a map the checker refuses is not played.

  run_map_report.py TOOL NIGHTVANE RES WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
import handmap  # noqa: E402

LEVELS = (7, 143, 467)  # an early, a middle and a late level, none a reward level
SEEDS = 3


def autoplay(nightvane, work, level, player, seed):
    data = os.path.join(work, f"data_{level}_{player}_{seed}")
    proc = subprocess.run([nightvane, "--headless", "--level", str(level), "--autoplay", "1",
                           "--player", player, "--seed", str(seed), "--data-dir", data],
                          capture_output=True, text=True, timeout=600)
    row = next(json.loads(l) for l in proc.stdout.splitlines() if '"won"' in l)
    return {"seed": seed, "won": row["won"], "tries": row["tries"], "frames": row["frames"]}


def main():
    tool, nightvane, res, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for level in LEVELS:
        cmd = [tool, "map-report", os.path.join(res, "map", f"map_{level}.tmx"), "--level",
               str(level), "--seeds", str(SEEDS), "--json", "--runner", nightvane]
        proc = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
        if proc.returncode != 0:
            sys.exit(f"{' '.join(cmd)}: exit {proc.returncode}\n{proc.stdout}{proc.stderr}")
        report = json.loads(proc.stdout)
        if report["check"] or set(report["players"]) != {"person", "careful", "rush"}:
            sys.exit(f"level {level}: unexpected report {report}")
        for player, figures in report["players"].items():
            want = [autoplay(nightvane, work, level, player, s) for s in range(1, SEEDS + 1)]
            if figures["plays"] != want:
                sys.exit(f"level {level}, {player}: map-report played {figures['plays']}, "
                         f"the autoplay {want}")
            first = sum(p["won"] and p["tries"] == 1 for p in want) / SEEDS
            tries = sum(p["tries"] for p in want) / SEEDS
            lost = sum(not p["won"] for p in want)
            secs = sum(p["frames"] for p in want) / 60 / SEEDS
            got = (figures["firstTryRate"], figures["meanTries"], figures["losses"],
                   figures["seconds"])
            if got != (round(first, 2), round(tries, 2), lost, round(secs, 2)):
                sys.exit(f"level {level}, {player}: figures {got} do not add up from {want}")

    # A guard walled in: the checker's line, exit 1, and no player starts.
    walled = [row for row in handmap.ROOM]
    walled[2] = "#..###..#"
    walled[1] = "#..#v#..#"
    bad = handmap.write(os.path.join(work, "bad"), walled, res)
    proc = subprocess.run([tool, "map-report", bad, "--runner", "/nonexistent"],
                          capture_output=True, text=True, timeout=60)
    # The map's own path is left out of the look for a player's line: the work folder's
    # name may hold the word.
    said = proc.stdout.replace(bad, "")
    if proc.returncode != 1 or "Enemy1 at (4, 8) cannot be reached" not in proc.stdout \
            or "player" in said:
        sys.exit(f"a map the checker refuses: exit {proc.returncode}\n{proc.stdout}{proc.stderr}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
