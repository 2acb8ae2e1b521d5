#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when missing:
#   bash scripts/deps.sh [run|test|fuzz]
# run: what building and starting the programs needs (the default);
# test: that, and what the tests use (a virtual X server with a window
# manager, xdotool, strace, fortune-mod); fuzz: that, and clang with libFuzzer and the
# sanitizer runtimes.
set -euo pipefail

purpose=${1:-run}
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev
          qt6-svg-dev libqt6svg6 libxcb1-dev
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
case $purpose in
run) packages+=(fonts-droid-fallback fonts-symbola) ;; # every script and emoji on screen and on paper
test) packages+=(fonts-droid-fallback fonts-symbola poppler-utils
            xvfb xdotool openbox strace desktop-file-utils lintian appstream
            fortune-mod) ;; # strfile and fortune, for the fortune export's round trip
fuzz) packages+=(clang llvm libclang-rt-dev) ;; # compiler, libFuzzer and sanitizers, symbolizer
*)
    echo "usage: $0 [run|test|fuzz]" >&2
    exit 2
    ;;
esac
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
