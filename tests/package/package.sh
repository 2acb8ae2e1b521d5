#!/usr/bin/env bash
# The Debian package builds from the build directory, holds what a desktop
# needs to list and launch the program, and installed into a scratch root
# gives programs whose --version runs. Skips (77) without the Debian tools.
# package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing"
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$scratch"/out/pithbook_*.deb 2>/dev/null | head -1)
[[ -f "$deb" ]] || fail "no package was made"

# The dependencies were computed from the programs' libraries.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ "$depends" == *libqt6core6* ]] || fail "Depends lacks the Qt libraries: $depends"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "wrong version"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
out=$("$root/usr/bin/pithbook-cli" --version) || fail "pithbook-cli --version failed"
[[ "$out" == "pithbook-cli $version" ]] || fail "pithbook-cli --version said: $out"
[[ -f "$root/usr/share/man/man1/pithbook-cli.1.gz" ]] || fail "no compressed manual page of pithbook-cli"
# Built hardened: position-independent, read-only relocations bound at once,
# stack protection.
if command -v readelf >/dev/null; then
    for program in "$root"/usr/bin/pithbook*; do
        # Read whole first: grep -q would end the pipe early (pipefail).
        header=$(readelf -hW "$program") segments=$(readelf -lW "$program")
        dynamic=$(readelf -dW "$program") symbols=$(readelf -sW "$program")
        grep -q 'DYN (' <<<"$header" || fail "$program is not position-independent"
        grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
        grep -q 'BIND_NOW' <<<"$dynamic" || fail "$program is not bound at once"
        grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protection"
    done
fi

if [[ -e "$root/usr/bin/pithbook" ]]; then
    out=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/pithbook" --version) || fail "pithbook --version failed"
    [[ "$out" == "pithbook $version" ]] || fail "pithbook --version said: $out"
    id=example.pithbook.Pithbook
    desktop="$root/usr/share/applications/$id.desktop"
    [[ -f "$desktop" ]] || fail "no desktop entry"
    grep -qx 'Exec=pithbook' "$desktop" || fail "the desktop entry does not start pithbook"
    if command -v desktop-file-validate >/dev/null; then
        report=$(desktop-file-validate "$desktop" 2>&1) || fail "the desktop entry does not validate: $report"
        [[ -z "$report" ]] || fail "the desktop entry draws remarks: $report"
    else
        echo "desktop-file-validate is missing: the desktop entry was not validated"
    fi
    grep -qx 'Icon=pithbook' "$desktop" || fail "the desktop entry names another icon"
    [[ -f "$root/usr/share/man/man1/pithbook.1.gz" ]] || fail "no compressed manual page of pithbook"
    if command -v man >/dev/null; then
        MANWIDTH=80 man -l "$root/usr/share/man/man1/pithbook.1.gz" 2>&1 | grep -q -- '--data-dir' ||
            fail "the manual page of pithbook does not read"
    fi
    for size in 16x16 32x32 48x48 256x256 scalable; do
        ls "$root/usr/share/icons/hicolor/$size/apps/pithbook."* >/dev/null 2>&1 ||
            fail "no $size icon"
    done
    [[ -f "$root/usr/share/doc/pithbook/help/Welcome.htm" ]] || fail "no help pages"
    metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
    [[ -f "$metainfo" ]] || fail "no metainfo"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo names another desktop entry"
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate --no-net "$metainfo" || fail "the metainfo does not validate"
    else
        echo "appstreamcli is missing: the metainfo was not validated"
    fi
fi
[[ -f "$root/usr/share/bash-completion/completions/pithbook-cli" ]] || fail "no bash completion"
[[ -f "$root/usr/share/zsh/vendor-completions/_pithbook-cli" ]] || fail "no zsh completion"
# As a distribution checks a package: no errors (warnings are shown).
if command -v lintian >/dev/null; then
    status=0
    report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
    report=$(grep -v 'root privileges' <<<"$report" || true)
    ((status == 0)) || fail "lintian reports errors: $report"
    echo "lintian: ${report:-no remarks}"
else
    echo "lintian is missing: the package was not checked by it"
fi
echo "PASS: $(basename "$deb")"
