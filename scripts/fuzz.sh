#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each over a
# copy of its seeds (fuzz/seeds/<target>/) for SECONDS_PER_TARGET seconds
# (default 20). Fails when any target finds a crash, a leak, a hang or a
# sanitizer report; the input that did it is kept in build-fuzz/crashes/<target>/.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET ...]
# PITHBOOK_BUILD_LOCK=FILE runs the build under flock FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: $0 [SECONDS_PER_TARGET] [TARGET ...]" >&2
    exit 2
fi

bash scripts/deps.sh fuzz

cxx=$(command -v clang++ || true)
if [[ -z $cxx ]]; then
    echo "fuzz.sh: clang++ is missing (scripts/deps.sh installs it)" >&2
    exit 1
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Only the storage library and the fuzzers are built: no program, no tests.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" \
      -DPITHBOOK_FUZZ=ON -DPITHBOOK_TESTS=OFF -DPITHBOOK_GUI=OFF -DPITHBOOK_BENCHMARKS=OFF >/dev/null
build=(cmake --build build-fuzz -j"$(nproc)" --target pithbook_fuzzers)
if [[ -n ${PITHBOOK_BUILD_LOCK:-} ]]; then
    flock "$PITHBOOK_BUILD_LOCK" "${build[@]}"
else
    "${build[@]}"
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
    for dir in fuzz/seeds/*/; do
        targets+=("$(basename "$dir")")
    done
fi

# Reports with their stacks; UBSan stops at its first report.
symbolizer=$(command -v llvm-symbolizer || true)
if [[ -n $symbolizer ]]; then
    export ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_SYMBOLIZER_PATH=$symbolizer
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

failed=()
summary=()
for t in "${targets[@]}"; do
    exe=build-fuzz/fuzz_$t
    [[ -x $exe ]] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
    corpus=build-fuzz/corpus/$t
    crashes=build-fuzz/crashes/$t
    log=build-fuzz/logs/$t.log
    rm -rf "$corpus"
    mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
    cp fuzz/seeds/"$t"/* "$corpus"/
    echo "== fuzz_$t for ${seconds}s"
    status=0
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1 || status=$?
    runs=$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    if ((status != 0)) || grep -qE '^(==[0-9]+==ERROR|SUMMARY: )' "$log"; then
        failed+=("$t")
        summary+=("fuzz_$t: FAILED after $runs runs (exit $status); see $log and $crashes/")
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 >&2 || true
    else
        summary+=("fuzz_$t: $runs runs, nothing found")
    fi
done
printf '%s\n' "${summary[@]}"
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if ((${#failed[@]})); then
    echo "fuzz.sh: findings in: ${failed[*]}" >&2
    exit 1
fi
