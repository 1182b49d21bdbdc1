#!/usr/bin/python3
"""Writes the game's res/ tree (pictures, sounds, scene files, particles, the tileset) from
the generator modules in this folder, then checks what it wrote.

    build.py --out DIR [--cache DIR] [--jobs N]

Every module listed in MODULES offers jobs(): (function, args) pairs, each writing some
files through an Out. Jobs run in parallel; the output only depends on the code, so two
runs write identical trees. --cache keeps MP3 encodes between builds (keyed by a hash of
what was encoded). Files this generator wrote before and no longer writes are removed;
anything else in DIR (the maps) is left alone. Exit status 1 when a check fails.
"""

import argparse
import hashlib
import json
import multiprocessing
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def _need_tools():
    """One clear line instead of a traceback when the machine lacks a tool."""
    try:
        import cairo  # noqa: F401
    except ImportError:
        sys.exit(f"content: {sys.executable} has no cairo module: install python3-cairo "
                 "(Debian) and run the build with /usr/bin/python3")
    import shutil
    if shutil.which("lame") is None:
        sys.exit("content: the MP3 encoder lame is not installed (Debian package lame)")


_need_tools()

import atlas  # noqa: E402
import check_tiles  # noqa: E402
import csb  # noqa: E402
import requirements  # noqa: E402

MODULES = [
    "fonts", "tiles", "common_ui", "actors_roles", "actors_enemies", "actors_misc", "effects",
    "arrows", "scene_killer", "scene_logo", "scene_main", "scene_tasks", "scene_roles",
    "scene_settings", "scene_rate", "scene_win", "scene_wingift", "scene_revive",
    "scene_7days", "scene_online", "scene_adloading", "scene_teach", "sounds",
]

LIST_NAME = "generated-files.txt"


class Out:
    """Where a job writes; remembers each file and the scene documents for the checks."""

    def __init__(self, root, cache):
        self.root, self.cache = root, cache
        self.files = []
        self.scenes = {}

    def _path(self, rel):
        full = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        self.files.append(rel)
        return full

    def bytes(self, rel, data):
        # An identical file is left untouched, so its time stamp keeps meaning "changed".
        atlas.write_if_changed(self._path(rel), data)

    def png(self, rel, canvas):
        self.bytes(rel, canvas.png_bytes())

    def csb(self, rel, doc):
        self.scenes[rel] = doc
        self.bytes(rel, csb.dumps(doc).encode("utf-8"))

    def json(self, rel, obj):
        self.bytes(rel, (json.dumps(obj, indent=1) + "\n").encode("utf-8"))

    def text(self, rel, s):
        self.bytes(rel, s.encode("utf-8"))


def _run_job(args):
    module, fname, fargs, root, cache = args
    mod = __import__(module)
    out = Out(root, cache)
    getattr(mod, fname)(out, *fargs)
    return module, out.files, out.scenes


def collect_jobs(root, cache):
    jobs = []
    for m in MODULES:
        mod = __import__(m)
        for fn, fargs in mod.jobs():
            jobs.append((m, fn.__name__, tuple(fargs), root, cache))
    # Slow jobs (music, long sounds) first, so the pool ends together.
    jobs.sort(key=lambda j: 0 if j[1] == "build_music" else 1)
    return jobs


def run(root, cache, nproc):
    os.makedirs(root, exist_ok=True)
    if cache:
        os.makedirs(cache, exist_ok=True)
    jobs = collect_jobs(root, cache)
    files, scenes, owners = [], {}, {}
    # --jobs is an upper bound: more workers than usable CPUs only contend.
    nproc = min(nproc, usable_cpus())
    if nproc > 1:
        with multiprocessing.Pool(nproc) as pool:
            results = pool.map(_run_job, jobs, chunksize=1)
    else:
        results = [_run_job(j) for j in jobs]
    for m, f, s in results:
        files.extend(f)
        scenes.update(s)
        owners.update((x, m) for x in f)
    return files, scenes, owners


def check(root, files, scenes):
    problems = []
    seen = set()
    for f in files:
        if f in seen:
            problems.append(f"{f}: written by two jobs")
        seen.add(f)

    def exists(name):
        return isinstance(name, str) and (name in seen or os.path.isfile(os.path.join(root, name)))

    for path in sorted(scenes):
        problems.extend(csb.check_scene(path, scenes[path], exists))
    problems.extend(requirements.check(scenes, exists))
    # A map tile set whose floors, doorways, walls or props look alike fails the build.
    problems.extend(check_tiles.check(root))
    return problems


def remove_stale(root, cache, files):
    """Deletes what an earlier run wrote and this one did not."""
    if not cache:
        return
    listing = os.path.join(cache, LIST_NAME)
    old = set()
    if os.path.exists(listing):
        with open(listing) as f:
            old = {l.strip() for l in f if l.strip()}
    for rel in sorted(old - set(files)):
        full = os.path.join(root, rel)
        if os.path.isfile(full):
            os.remove(full)
    with open(listing, "w") as f:
        f.write("\n".join(sorted(files)) + "\n")


def write_manifest(path, owners):
    """The table of every generated file and the screen that uses it (content/MANIFEST.md)."""
    lines = ["# Generated content", "",
             "Every file `content/gen/build.py` writes into the res/ tree, with the screen or",
             "part of the game that uses it. Regenerate this table with",
             "`content/gen/build.py --out DIR --manifest content/MANIFEST.md`.", ""]
    by_module = {}
    for f, m in owners.items():
        by_module.setdefault(m, []).append(f)
    lines += ["| file | kind | used by |", "|---|---|---|"]
    for m in MODULES:
        mod = __import__(m)
        used_by = getattr(mod, "USED_BY", m)
        for f in sorted(by_module.get(m, [])):
            where = used_by(f) if callable(used_by) else used_by
            kind = {".csb": "scene file", ".png": "picture", ".mp3": "sound", ".wav": "sound",
                    ".plist": "particle", ".tsx": "tileset"}.get(os.path.splitext(f)[1], "file")
            lines.append(f"| `{f}` | {kind} | {where} |")
    for f in sorted(by_module.get("atlas", [])):
        kind = "frame table" if f.endswith(".json") else "atlas"
        lines.append(f"| `{f}` | {kind} | the pictures it packs (every screen) |")
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")


def tree_hash(root, files):
    h = hashlib.sha256()
    for rel in sorted(files):
        h.update(rel.encode() + b"\0")
        with open(os.path.join(root, rel), "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()


def usable_cpus():
    """The CPUs this process may run on (taskset and containers narrow them), not the
    machine's count."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--cache", default="")
    ap.add_argument("--jobs", type=int, default=min(8, usable_cpus()))
    ap.add_argument("--print-hash", action="store_true")
    ap.add_argument("--only", default="", help="comma-separated modules (skips the checks)")
    ap.add_argument("--manifest", default="", help="also write the file table (MANIFEST.md)")
    a = ap.parse_args()
    t0 = time.time()
    root = os.path.abspath(a.out)
    cache = os.path.abspath(a.cache) if a.cache else ""
    if a.only:
        MODULES[:] = [m for m in MODULES if m in a.only.split(",")]
    files, scenes, owners = run(root, cache, max(1, a.jobs))
    problems = check(root, files, scenes) if not a.only else []
    if not a.only:
        packed = atlas.build(root, files)
        files.extend(packed)
        owners.update((f, "atlas") for f in packed)
    if not a.only:
        remove_stale(root, cache, files)
    for p in problems:
        print(f"content: {p}", file=sys.stderr)
    if a.manifest:
        write_manifest(a.manifest, owners)
    if a.print_hash:
        print(tree_hash(root, files))
    print(f"content: {len(files)} files ({len(scenes)} scene files) in {time.time() - t0:.1f} s"
          f"{', %d problems' % len(problems) if problems else ''}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
