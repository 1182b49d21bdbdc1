#!/usr/bin/env bash
# The phone's CPUs on this machine: builds libnightvane.so and the engine's and game's unit
# suites with clang and LLVM's libc++ (what the phone's NDK links) for aarch64 (arm64-v8a)
# and 32-bit ARM (armeabi-v7a), runs every test under qemu-user, and checks that each LOAD
# segment of the aarch64 library is aligned for 16 KB pages.
#   scripts/phone-cpu.sh [aarch64|armv7]...   (default: both)
# Needs the host's release build (its res/ and nightvane-tool): scripts/build.sh release.
# Results go to build/phone-ARCH/ctest-junit.xml.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(aarch64 armv7)
bash scripts/install-deps.sh phone-cpu
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

# Debian's libc++ packages for another CPU cannot be installed beside this machine's (they
# share file names), so they are fetched with apt-get and unpacked inside the build tree.
libcxx() {
    local deb_arch="$1" dir="$2"
    [ -f "$dir/usr/lib/llvm-14/lib/libc++.a" ] && return 0
    rm -rf "$dir.debs" && mkdir -p "$dir.debs" "$dir"
    (cd "$dir.debs" && apt-get download -q "libc++-14-dev:$deb_arch" "libc++abi-14-dev:$deb_arch" \
        "libunwind-14-dev:$deb_arch" 2>&1 | grep -v "^W: Download is performed unsandboxed" || true)
    for deb in "$dir.debs"/*.deb; do dpkg-deb -x "$deb" "$dir"; done
    rm -rf "$dir.debs"
    [ -f "$dir/usr/lib/llvm-14/lib/libc++.a" ] || { echo "phone-cpu: no libc++ for $deb_arch"; exit 1; }
}

for arch in "${arches[@]}"; do
    case "$arch" in
        aarch64) triple=aarch64-linux-gnu deb_arch=arm64 ;;
        armv7) triple=arm-linux-gnueabihf deb_arch=armhf ;;
        *) echo "phone-cpu: unknown CPU $arch (aarch64 or armv7)"; exit 1 ;;
    esac
    build="build/phone-$arch"
    libcxx "$deb_arch" "$root/build/libcxx-$deb_arch"
    # Optimized as the phone's release, without debug information, which only lengthens
    # the two builds (the longest part of this step).
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/CrossLinuxLibcxx.cmake" \
        -DNV_CROSS_TRIPLE="$triple" -DNV_LIBCXX_ROOT="$root/build/libcxx-$deb_arch/usr" \
        -DNV_DESKTOP=OFF -DNV_TOOLS=OFF -DNV_CONTENT=OFF -DNV_BENCH=OFF -DNV_TESTS=ON \
        -DNV_FETCH_DEPS=OFF -DNV_HOST_BUILD="$root/build/release" >"$build.configure.log" ||
        { cat "$build.configure.log"; exit 1; }
    cmake --build "$build" -j "$(nproc)"
    mkdir -p "$build/tmp"
    # llvmpipe's generated code for 32-bit ARM misbehaves under qemu; Mesa's softpipe
    # rasterizes the same GL without generating code, so every GL test still runs.
    gl=()
    [ "$arch" = armv7 ] && gl=(GALLIUM_DRIVER=softpipe)
    env "${gl[@]}" TMPDIR="$root/$build/tmp" ctest --test-dir "$build" -j "$(nproc)" \
        --timeout 900 --output-on-failure --no-tests=error \
        --output-junit "$root/$build/ctest-junit.xml"
    # No test may be skipped on the phone's CPU.
    skipped=$(grep -c '<skipped' "$build/ctest-junit.xml" || true)
    [ "$skipped" -eq 0 ] || { echo "phone-cpu: $skipped tests skipped on $arch"; exit 1; }
    if [ "$arch" = aarch64 ]; then
        python3 scripts/check_load_alignment.py "$build/runners/android/libnightvane.so" 16384
    fi
done
