#!/usr/bin/env python3
"""Fails unless every LOAD segment of a shared library is aligned to at least the given
number of bytes (as readelf shows them): a library linked for 4 KB pages does not load on
a phone with 16 KB pages.

    check_load_alignment.py LIBRARY MIN_ALIGN
"""
import subprocess
import sys


def load_alignments(library):
    out = subprocess.run(["readelf", "-lW", library], check=True, capture_output=True,
                         text=True).stdout
    aligns = []
    for line in out.splitlines():
        fields = line.split()
        if fields and fields[0] == "LOAD":
            aligns.append(int(fields[-1], 16))
    return aligns


def main():
    library, minimum = sys.argv[1], int(sys.argv[2])
    aligns = load_alignments(library)
    if not aligns:
        print(f"load alignment: {library} has no LOAD segment", file=sys.stderr)
        return 1
    low = [a for a in aligns if a < minimum]
    if low:
        print(f"load alignment: {library}: {len(low)} of {len(aligns)} LOAD segments aligned "
              f"below {minimum} ({', '.join(hex(a) for a in low)})", file=sys.stderr)
        return 1
    print(f"load alignment: {library}: all {len(aligns)} LOAD segments aligned to >= {minimum}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
