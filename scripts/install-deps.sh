#!/usr/bin/env bash
# Installs the Debian packages the build, the content pipeline and the tests need, when
# they are missing. Non-interactive; needs root (or sudo) only when something is missing.
#   install-deps.sh            this machine's build and tests
#   install-deps.sh phone-cpu  also the phone's CPUs (scripts/phone-cpu.sh): the arm64 and
#                              armhf libraries the engine links, and qemu-user to run them
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev zlib1g-dev libzstd-dev libpugixml-dev nlohmann-json3-dev
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
    libsdl2-dev libsdl2-mixer-dev
    openjdk-17-jdk-headless gradle
    clang libclang-rt-14-dev clang-format
    python3 python3-cairo libcairo2-dev fonts-dejavu-core lame sox
    xvfb xauth tiled
)
FOREIGN=()
if [ "${1:-}" = phone-cpu ]; then
    PACKAGES+=(qemu-user lld)
    FOREIGN=(arm64 armhf)
    for arch in "${FOREIGN[@]}"; do
        for p in libc6-dev libgcc-12-dev libpng-dev zlib1g-dev libzstd-dev libpugixml-dev \
                 libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri; do
            PACKAGES+=("$p:$arch")
        done
    done
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "install-deps: these Debian packages are missing and installing them needs root:" >&2
        echo "  ${missing[*]}" >&2
        echo "As root, run:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
for arch in "${FOREIGN[@]}"; do
    dpkg --print-foreign-architectures | grep -qx "$arch" || $SUDO dpkg --add-architecture "$arch"
done
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
