#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: scripts/test.sh [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)" --timeout 600
