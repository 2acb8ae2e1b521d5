#!/usr/bin/env bash
# Times the writes that change one quotation, on a database, in interleaved
# pairs with the physical limit (appending 4 KB to a file beside it and
# syncing it: what any durable change costs at least), and prints for each
# the median, the spread (min-max) and the blocks written (512-byte units):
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
        out=$(/usr/bin/time -f %O "$build/pithbook-cli" add "$db" --folder "$(folder)" \
            --text "Added by the benchmark at $s" --surname Benchmark 2>&1 >/dev/null | tail -1)
        e=$(now)
        echo "$(((e - s) / 1000)) $out"
        ;;
    *)
        # The tool times the save itself, on the calling thread.
        read -r secs blocks < <("$build/pithbook-savebench" "$data" "$name" "$what")
        echo "$(echo "$secs * 1000000 / 1" | bc) $blocks"
        ;;
    esac
}
folder() { "$build/pithbook-cli" export "$db" --format csv 2>/dev/null | sed -n 2p | awk -F, '{print $3}' | cut -d/ -f1; }
stats() { sort -n | awk '{a[NR]=$1} END {printf "%8.1f ms  (%0.1f-%0.1f)", a[int((NR+1)/2)]/1000, a[1]/1000, a[NR]/1000}'; }

cat "$db"/*.pbd >/dev/null
"$build/pithbook-savebench" "$data" "$name" none >/dev/null # the day's backup, made once
printf '%-8s %-28s %-28s %s\n' what pithbook "limit (4 KB dsync append)" "blocks written"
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
