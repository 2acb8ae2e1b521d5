#!/usr/bin/env bash
# Times pithbook-cli on generated databases against the physical limit
# measured the same way in the same run, and prints the ratios:
#   check:   `pithbook-cli check`           vs `cat` of the three files
#   open:    `pithbook-opendb` (the program's open: everything held in memory)
#                                           vs `cat` of the three files
#   export:  `pithbook-cli export` (JSON, then CSV) vs `cat` of the three files
#   upgrade: `pithbook-cli upgrade`         vs `cp` of the files + `sync -d`,
#            and vs a rewrite through user space: `dd` of the files, `sync -d`,
#            and the blocks of a file that size freed (`rm`), as the
#            upgrade's rename frees the old file's
# Each figure is the median of REPS whole-process runs with warm caches; peak
# memory (max RSS) is printed beside the database's size.
# Usage: bench/compare.sh [BUILD_DIR] [SIZES...]   (default: build 100000 1000000)
# Needs pithbook-gendb and pithbook-opendb (cmake -DPITHBOOK_BENCHMARKS=ON).
# Databases are kept under ${PITHBOOK_BENCH_DIR:-/tmp/pithbook-bench} and reused.
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(100000 1000000)
reps=${REPS:-5}
root=${PITHBOOK_BENCH_DIR:-/tmp/pithbook-bench}
cli=$build/pithbook-cli
gen=$build/pithbook-gendb
opendb=$build/pithbook-opendb
mkdir -p "$root"

now() { date +%s.%N; }
# Median of the wall times of `reps` runs of the command.
median() {
    local times=()
    for ((i = 0; i < reps; i++)); do
        local s e
        s=$(now)
        "$@" >/dev/null 2>&1 || true
        e=$(now)
        times+=("$(echo "$e - $s" | bc)")
    done
    printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((reps + 1) / 2))p"
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
ratio() { echo "scale=2; $1 / $2" | bc; }

copy_and_sync() {
    rm -rf "$1.copy"
    mkdir "$1.copy"
    cp "$1"/*.pbd "$1.copy/"
    sync -d "$1.copy"/*.pbd
}
rewrite_and_sync() {
    rm -rf "$1.copy"
    mkdir "$1.copy"
    for f in "$1"/*.pbd; do dd if="$f" of="$1.copy/${f##*/}" bs=1M status=none; done
    sync -d "$1.copy"/*.pbd
    rm -rf "$1.copy"
}
prepare_copy() { rm -rf "$1.up"; cp -r "$1" "$1.up"; }

printf '%-10s %-8s %10s %10s %8s %12s\n' quotes what pithbook limit ratio "peak/db MB"
for n in "${sizes[@]}"; do
    db=$root/db-$n
    [[ -f $db/Quotes.pbd ]] || "$gen" "$db" "$n" 20000 1000 >/dev/null
    dbmb=$(du -sm "$db" | cut -f1)
    cat "$db"/*.pbd >/dev/null # warm the cache

    limit=$(median cat "$db"/Authors.pbd "$db"/Categories.pbd "$db"/Quotes.pbd)
    t=$(median "$cli" check "$db")
    printf '%-10s %-8s %10.3f %10.3f %8s %12s\n' "$n" check "$t" "$limit" "$(ratio "$t" "$limit")" \
        "$(($(peak_kb "$cli" check "$db") / 1024))/$dbmb"
    t=$(median "$opendb" "$db")
    printf '%-10s %-8s %10.3f %10.3f %8s %12s\n' "$n" open "$t" "$limit" "$(ratio "$t" "$limit")" \
        "$(($(peak_kb "$opendb" "$db") / 1024))/$dbmb"
    t=$(median "$cli" export "$db")
    printf '%-10s %-8s %10.3f %10.3f %8s %12s\n' "$n" export "$t" "$limit" "$(ratio "$t" "$limit")" \
        "$(($(peak_kb "$cli" export "$db") / 1024))/$dbmb"
    t=$(median "$cli" export "$db" --format csv)
    printf '%-10s %-8s %10.3f %10.3f %8s %12s\n' "$n" csv "$t" "$limit" "$(ratio "$t" "$limit")" \
        "$(($(peak_kb "$cli" export "$db" --format csv) / 1024))/$dbmb"

    limit=$(median copy_and_sync "$db")
    rm -rf "$db.copy"
    # The copy the upgrade rewrites is made outside the timing.
    times=()
    for ((i = 0; i < reps; i++)); do
        prepare_copy "$db"
        s=$(now); "$cli" upgrade "$db.up" >/dev/null; e=$(now)
        times+=("$(echo "$e - $s" | bc)")
    done
    t=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((reps + 1) / 2))p")
    rm -rf "$db.up"
    printf '%-10s %-8s %10.3f %10.3f %8s\n' "$n" upgrade "$t" "$limit" "$(ratio "$t" "$limit")"
    limit=$(median rewrite_and_sync "$db")
    printf '%-10s %-8s %10.3f %10.3f %8s   (limit: dd + sync + rm)\n' "$n" upgrade "$t" "$limit" \
        "$(ratio "$t" "$limit")"
done
