#!/usr/bin/env bash
# Times the writes that change one quotation, on a database, in interleaved
# pairs with the physical limit (appending 4 KB to a file beside it and
# syncing it: what any durable change costs at least), and prints for each
# the median, the spread (min-max) and the bytes handed to write calls:
#   add      `pithbook-cli add` of one quotation (with its author's count)
#   rating   the window's save after one quotation's rating changed
#   text     the same after one quotation's text grew
#   none     the same with no change (what closing does)
# Usage: bench/saves.sh BUILD_DIR DATA_DIR NAME [PAIRS]   (PAIRS: 7)
# The database DATA_DIR/NAME is changed (quotations are added and edited).
set -euo pipefail
build=$1 data=$2 name=$3 pairs=${4:-7}
db=$data/$name
now() { date +%s%N; }
limit_once() {
    local s e
    s=$(now)
    dd if=/dev/zero of="$data/.limit" bs=4k count=1 oflag=append,dsync conv=notrunc status=none
    e=$(now)
    echo $(((e - s) / 1000))
}
# Prints "microseconds blocks" of one run.
run_once() {
    local what=$1 s e out
    case $what in
    add)
        s=$(now)
        "$build/pithbook-cli" add "$db" --folder "$folder" --text "Added at $s" \
            --surname Benchmark >/dev/null
        e=$(now)
        echo "$(((e - s) / 1000)) -"
        ;;
    *)
        # The tool times the save itself, on the calling thread.
        read -r secs blocks < <("$build/pithbook-savebench" "$data" "$name" "$what")
        echo "$(echo "$secs * 1000000 / 1" | bc) $blocks"
        ;;
    esac
}
stats() { sort -n | awk '{a[NR]=$1} END {printf "%8.1f ms  (%0.1f-%0.1f)", a[int((NR+1)/2)]/1000, a[1]/1000, a[NR]/1000}'; }

cat "$db"/*.pbd >/dev/null
# A folder that holds quotations (the first hit's).
folder=$("$build/pithbook-cli" search "$db" --text e 2>/dev/null | head -1 | cut -f1 | sed 's|.*/||' || true)
"$build/pithbook-savebench" "$data" "$name" none >/dev/null # the day's backup, made once
# The bytes an add writes, counted once apart from the timed runs.
strace -f -qq -e trace=write,pwrite64 -o "$data/.trace" "$build/pithbook-cli" add "$db" \
    --folder "$folder" --text "Counted" --surname Benchmark >/dev/null
echo "add writes $(grep -v 'write(1,' "$data/.trace" | sed -n 's/.*= \([0-9]*\)$/\1/p' | paste -sd+ | bc) bytes"
rm -f "$data/.trace"
printf '%-8s %-28s %-28s %s\n' what pithbook "limit (4 KB dsync append)" "bytes written"
for what in add rating text none; do
    mine=() lim=() blocks=()
    for ((i = 0; i < pairs; i++)); do
        lim+=("$(limit_once)")
        read -r t b < <(run_once "$what")
        mine+=("$t")
        blocks+=("$b")
    done
    printf '%-8s %-28s %-28s %s\n' "$what" "$(printf '%s\n' "${mine[@]}" | stats)" \
        "$(printf '%s\n' "${lim[@]}" | stats)" "$(printf '%s\n' "${blocks[@]}" | sort -n | tr '\n' ' ')"
done
rm -f "$data/.limit"
