#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
bash scripts/build.sh --programs
if [[ -x build/pithbook ]]; then
    exec build/pithbook "$@"
fi
exec build/pithbook-cli --help
