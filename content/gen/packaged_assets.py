#!/usr/bin/python3
"""Writes the list of the res/ files the phone's APK packages: every file of the tree but
the loose pictures an atlas already holds (the frame table, atlases.json, names them).
The desktop keeps the whole tree: the tools read the loose pictures, and the engine falls
back to them when an atlas is damaged. One path a line, relative to res/, sorted.

    packaged_assets.py --res DIR --out FILE
"""

import argparse
import json
import os
import sys

TABLE = "atlases.json"


def framed(res):
    """The pictures the frame table maps into atlases, or an error line."""
    path = os.path.join(res, TABLE)
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        return {name for atlas in table["atlases"] for name in atlas["frames"]}, None
    except (OSError, ValueError, KeyError, TypeError) as e:
        return None, f"packaged assets: {path}: {e.__class__.__name__}: {e}"


def packaged(res):
    names, error = framed(res)
    if error:
        return None, error
    files = []
    for folder, _, entries in os.walk(res):
        for entry in entries:
            rel = os.path.relpath(os.path.join(folder, entry), res).replace(os.sep, "/")
            if rel not in names:
                files.append(rel)
    return sorted(files), None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--res", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    files, error = packaged(args.res)
    if error:
        print(error, file=sys.stderr)
        return 1
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.writelines(name + "\n" for name in files)
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
