#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev
          qt6-svg-dev libqt6svg6 libxcb1-dev
          xvfb xdotool openbox strace
          clang-14 libclang-rt-14-dev llvm-14) # the fuzz build: compiler, libFuzzer and sanitizer runtimes, symbolizer
if [[ "${PITHBOOK_EXTRA_PACKAGES:-}" != "" ]]; then
    # shellcheck disable=SC2206
    packages+=(${PITHBOOK_EXTRA_PACKAGES})
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
