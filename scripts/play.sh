#!/usr/bin/env bash
# Installs what is missing, builds and plays Nightvane. With a display it opens the game's
# window; without one it plays a scripted demo headless and writes screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# Only what playing needs: the game, the content tool, and the content and maps it makes.
# The build's own output goes to a log; a failed build shows its end.
mkdir -p build
log="$root/build/play-build.log"
echo "Building the game (a first build takes a while; its log: $log)..."
if ! bash scripts/build.sh release nightvane_runner nightvane-tool nv_content nv_maps >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "The build failed; the whole log is in $log"
    exit 1
fi
bin="$root/build/release/runners/nightvane"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin" "$@"
fi
out="${NV_DEMO_OUT:-build/demo}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The demo plays a first launch: a data directory left by an earlier run would open other
# panels under its presses. Its screenshots are written where it runs, so it runs in $out;
# the state lines it prints go to a file there, for whoever wants them.
rm -rf "$out/data" "$out"/demo_*.png
echo "No display found: playing the scripted demo headless instead."
echo "Screenshots land in $out/"
status=0
(cd "$out" && "$bin" --headless --data-dir "$out/data" --script "$root/scripts/demo.txt" "$@" \
    >"$out/dumps.jsonl" 2>"$out/log.txt") || status=$?
shots=$(find "$out" -maxdepth 1 -name 'demo_*.png' | wc -l)
if [ "$status" -ne 0 ]; then
    echo "The demo stopped with status $status after $shots screenshots; its log: $out/log.txt"
    exit "$status"
fi
echo "Done: $shots screenshots in $out/ (open them with any picture viewer)."
