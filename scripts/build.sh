#!/usr/bin/env bash
# Configures and builds into build/ (executables at build/pithbook*).
#   bash scripts/build.sh [--programs] [CMAKE_OPTIONS...]
# --programs builds only the two programs, not the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
if [[ ${1:-} == --programs ]]; then
    shift
    targets=(--target pithbook-cli)
    grep -q '^PITHBOOK_GUI:BOOL=OFF' build/CMakeCache.txt 2>/dev/null || targets+=(pithbook)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
