#!/usr/bin/python3
"""Runs the content generator twice, each time into a fresh directory with a fresh encode
cache, and fails when the two trees differ in any file (names or bytes), when either run
reports a problem, or when content/MANIFEST.md no longer lists what the generator writes.
Used by CTest."""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def tree(root):
    files = {}
    for d, _, names in os.walk(root):
        for n in names:
            full = os.path.join(d, n)
            with open(full, "rb") as f:
                files[os.path.relpath(full, root)] = hashlib.sha256(f.read()).hexdigest()
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="nv-content-") as tmp:
        trees = []
        for run in ("a", "b"):
            out, cache = os.path.join(tmp, run, "res"), os.path.join(tmp, run, "cache")
            manifest = os.path.join(tmp, run, "MANIFEST.md")
            r = subprocess.run([sys.executable, os.path.join(HERE, "build.py"), "--out", out,
                                "--cache", cache, "--jobs", str(a.jobs), "--manifest",
                                manifest])
            if r.returncode != 0:
                print(f"generator run {run} failed with status {r.returncode}")
                return 1
            trees.append(tree(out))
        a_files, b_files = trees
        diff = sorted(set(a_files) ^ set(b_files))
        diff += sorted(f for f in set(a_files) & set(b_files) if a_files[f] != b_files[f])
        for f in diff[:40]:
            print(f"differs between runs: {f}")
        if not a_files:
            print("the generator wrote nothing")
            return 1
        print(f"{len(a_files)} files, {'identical' if not diff else f'{len(diff)} differ'}")
        with open(manifest) as f, open(os.path.join(HERE, "..", "MANIFEST.md")) as g:
            stale = f.read() != g.read()
        if stale:
            print("content/MANIFEST.md is out of date: regenerate it with "
                  "content/gen/build.py --out DIR --manifest content/MANIFEST.md")
        return 1 if diff or stale else 0


if __name__ == "__main__":
    sys.exit(main())
