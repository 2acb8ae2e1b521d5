#!/usr/bin/env bash
# Times `pithbook-cli import` of a 100,000-line CSV (the export of a generated
# database: multi-line texts, 20,000 authors, 50 folders) into an empty
# database, beside `sqlite3 DB ".import --csv FILE t"` of the same file into
# a new database. Each figure is the median of REPS whole-process runs.
# Usage: bench/import_vs_sqlite.sh [BUILD_DIR]   (needs -DPITHBOOK_BENCHMARKS=ON)
set -euo pipefail
build=${1:-build}
reps=${REPS:-5}
root=${PITHBOOK_BENCH_DIR:-/tmp/pithbook-bench}/import
rm -rf "$root" && mkdir -p "$root"
"$build/bench_import" --make "$root/quotes.csv" "$root/empty"
echo "file: $(stat -c %s "$root/quotes.csv") bytes, $(($(wc -l <"$root/quotes.csv"))) physical lines"

now() { date +%s.%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

ours=() theirs=()
for ((i = 0; i < reps; i++)); do
    rm -rf "$root/db" && cp -r "$root/empty" "$root/db"
    s=$(now)
    "$build/pithbook-cli" import "$root/db" "$root/quotes.csv" --folder "Folder 1" \
        --map 0=text,1=author,2=folder,3=source,4=year >/dev/null
    e=$(now)
    ours+=("$(echo "$e - $s" | bc)")
    rm -f "$root/s.db"
    s=$(now)
    sqlite3 "$root/s.db" ".import --csv $root/quotes.csv t"
    e=$(now)
    theirs+=("$(echo "$e - $s" | bc)")
done
o=$(printf '%s\n' "${ours[@]}" | median)
t=$(printf '%s\n' "${theirs[@]}" | median)
echo "pithbook-cli import: ${o}s   sqlite3 .import: ${t}s   ratio: $(echo "scale=2; $o / $t" | bc)"
