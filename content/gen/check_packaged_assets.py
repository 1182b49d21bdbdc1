#!/usr/bin/python3
"""Checks the list of the res/ files the phone's APK packages (packaged_assets.py): it
holds every file of the tree but the pictures the frame table puts in atlases, and those
atlases and the table itself; a damaged table stops the list with one line naming it.

    check_packaged_assets.py --res DIR --list FILE
"""

import argparse
import os
import subprocess
import sys
import tempfile

import packaged_assets


def check_list(res, listed):
    framed, error = packaged_assets.framed(res)
    if error:
        return [error]
    faults = []
    present = set()
    for folder, _, entries in os.walk(res):
        for entry in entries:
            present.add(os.path.relpath(os.path.join(folder, entry), res).replace(os.sep, "/"))
    listed_set = set(listed)
    faults += [f"packaged but held by an atlas: {n}" for n in sorted(listed_set & framed)]
    faults += [f"listed but not in res/: {n}" for n in sorted(listed_set - present)]
    faults += [f"in res/ but not packaged: {n}" for n in sorted(present - framed - listed_set)]
    if packaged_assets.TABLE not in listed_set:
        faults.append("the frame table itself is not packaged")
    if not any(n.startswith("atlas/") for n in listed_set):
        faults.append("no atlas picture is packaged")
    if len(listed) != len(listed_set):
        faults.append("a file is listed twice")
    return faults


def check_damaged_table():
    """A frame table that is not JSON: no list, exit 1, one line naming the file."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "packaged_assets.py")
    with tempfile.TemporaryDirectory(prefix="nv_packaged_") as tmp:
        res = os.path.join(tmp, "res")
        os.makedirs(res)
        with open(os.path.join(res, packaged_assets.TABLE), "w") as f:
            f.write('{"atlases": [')
        out = os.path.join(tmp, "list.txt")
        run = subprocess.run([sys.executable, script, "--res", res, "--out", out],
                             capture_output=True, text=True)
        lines = run.stderr.strip().splitlines()
        if run.returncode != 1 or len(lines) != 1 or packaged_assets.TABLE not in lines[0] \
                or os.path.exists(out):
            return [f"a damaged frame table gave exit {run.returncode} and {lines}"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--res", required=True)
    parser.add_argument("--list", required=True)
    args = parser.parse_args()
    with open(args.list, encoding="utf-8") as f:
        listed = [line.rstrip("\n") for line in f if line.strip()]
    faults = check_list(args.res, listed) + check_damaged_table()
    for fault in faults:
        print(f"FAILED: {fault}")
    if faults:
        return 1
    size = sum(os.path.getsize(os.path.join(args.res, n)) for n in listed)
    print(f"packaged assets: {len(listed)} files, {size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
