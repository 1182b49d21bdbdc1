#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: scripts/test.sh [PRESET]
# The results also go to build/PRESET/ctest-junit.xml. It ends with the families line: every
# family of tests (JVM, desktop, format, scenario, soak, durability) must have run, so a
# machine missing a JDK, clang-format or xvfb fails here instead of passing with fewer tests.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/build.sh "$preset"
status=0
ctest --preset "$preset" -j "$(nproc)" --timeout 600 \
    --output-junit "$PWD/build/$preset/ctest-junit.xml" || status=$?
python3 scripts/check_test_families.py "build/$preset" "build/$preset/ctest-junit.xml" || status=1
exit "$status"
