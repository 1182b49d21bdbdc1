#!/usr/bin/env bash
# The checks CI runs after the two test passes: the thread checker over the tests that
# cross threads (timer, host results, the game thread), and each fuzzer for a bounded time,
# as many at once as there are cores.
#   NV_FUZZ_SECONDS  seconds per fuzzer (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs="$(nproc)"

# ThreadSanitizer: the suites whose tests start threads of their own or run the timer.
tsan_suites=(nv_test_app nv_test_host nv_test_core nv_test_data nv_test_audio nv_test_level nv_test_meta nv_test_pictures)
cmake --preset tsan
targets=()
# The target list is read once: `grep -q` on a pipe stops reading at its first match, and
# under pipefail the writer's broken pipe then reads as "no such target".
known=$(cmake --build --preset tsan --target help)
for t in "${tsan_suites[@]}" nv_soak nightvane-tool nv_content nv_maps; do
    if grep -q "^$t:" <<<"$known"; then
        targets+=("$t")
    elif [ "$t" != nv_content ] && [ "$t" != nv_maps ]; then
        echo "tsan: the build has no target $t"
        exit 1
    fi
done
cmake --build --preset tsan -j "$jobs" --target "${targets[@]}"
# What the tests write goes inside the build tree, as under ctest.
mkdir -p build/tsan/tmp
export TMPDIR="$PWD/build/tsan/tmp"
for t in "${targets[@]}"; do
    [ -x "build/tsan/tests/$t" ] || continue
    echo "tsan: $t"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "build/tsan/tests/$t" --gtest_brief=1
done
# The whole game on its three threads at once: frames on this thread, the real one-second
# timer thread, and reward results from the stand-in host's thread, over a loop of levels.
if [ -x build/tsan/tests/soak/nv_soak ]; then
    echo "tsan: nv_soak"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/tests/soak/nv_soak --frames 30000
fi

# libFuzzer: every target of the fuzz build, each from its seed corpus when it has one.
seconds="${NV_FUZZ_SECONDS:-60}"
cmake --preset fuzz
# Only the fuzzers (and what they link): the rest of the fuzz build is never run here.
mapfile -t fuzzers < <(cmake --build --preset fuzz --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p')
[ ${#fuzzers[@]} -gt 0 ] || { echo "fuzz: no fuzz targets configured"; exit 1; }
cmake --build --preset fuzz -j "$jobs" --target "${fuzzers[@]}"
mkdir -p build/fuzz/tmp
export TMPDIR="$PWD/build/fuzz/tmp"
# The fuzzers run side by side, one a core, each for the same time as alone; each one's
# output goes to build/fuzz/NAME.log and its last lines are shown when it ends.
fuzz_one() {
    local f="$1" name corpus seeds=()
    name="$(basename "$f")"
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
    "$f" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" "$corpus" "${seeds[@]}" \
        >"build/fuzz/$name.log" 2>&1
}
targets=()
for f in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$f" ] && [ -f "$f" ] && targets+=("$f")
done
failed=0
for ((i = 0; i < ${#targets[@]}; i += jobs)); do
    batch=("${targets[@]:i:jobs}")
    pids=()
    for f in "${batch[@]}"; do
        echo "fuzz: $(basename "$f") for ${seconds}s"
        fuzz_one "$f" &
        pids+=($!)
    done
    for k in "${!batch[@]}"; do
        name="$(basename "${batch[$k]}")"
        status=0
        wait "${pids[$k]}" || status=$?
        echo "fuzz: $name ended with status $status"
        tail -n 12 "build/fuzz/$name.log"
        [ "$status" -eq 0 ] || failed=1
    done
done
[ "$failed" -eq 0 ] || { echo "fuzz: a fuzzer failed (its log and artifacts are in build/fuzz)"; exit 1; }
