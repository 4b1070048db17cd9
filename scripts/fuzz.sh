#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ (configured once, built
# incrementally afterwards) and runs each from a copy of its seed corpus in fuzz/corpus/ for a
# bounded time. Fails when any target crashes or finds a property broken; the input that did it
# is kept in build-fuzz/artifacts/.
#
#   VKO_FUZZ_SECONDS   seconds each target runs (default 20)
#   VKO_FUZZ_TARGETS   the targets to run, separated by blanks (default: all)
#   VKO_FUZZ_JOBS      parallel build jobs (default 2)
set -euo pipefail
export LC_NUMERIC=C
cd "$(dirname "$0")/.."

scripts/setup.sh

seconds=${VKO_FUZZ_SECONDS:-20}
jobs=${VKO_FUZZ_JOBS:-2}
build=build-fuzz

# Each target with the longest input it is given.
declare -A max_len=(
    [settings_rule]=512
    [settings_ini]=2048
    [file_load]=4096
    [marks_codec]=4096
    [marks_file]=8192
    [clipboard]=1024
    [int_field]=256
    [bytes_field]=512
)
targets=(${VKO_FUZZ_TARGETS:-settings_rule settings_ini file_load marks_codec marks_file clipboard int_field bytes_field})

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVKO_FUZZ=ON
fi
cmake --build "$build" --target fuzz_targets --parallel "$jobs"

work=$(mktemp -d "${TMPDIR:-/tmp}/vko-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for t in "${targets[@]}"; do
    if [ -z "${max_len[$t]:-}" ]; then
        echo "fuzz.sh: no target named $t" >&2
        exit 2
    fi
    # The runs add what they find to a copy; the committed seeds stay as they are.
    corpus="$work/$t/corpus"
    mkdir -p "$corpus"
    cp -R "fuzz/corpus/$t/." "$corpus/"
    log="$work/$t/log"
    start=$EPOCHREALTIME
    status=0
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t/" "$corpus" \
        >"$log" 2>&1 || status=$?
    elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    printf '%-14s %8s execs in %6s s\n' "$t" "${execs:-?}" "$elapsed"
    if [ "$status" -ne 0 ]; then
        failed+=("$t")
        echo "---- fuzz_$t failed (exit $status); the end of its log:" >&2
        tail -n 40 "$log" >&2
        for a in "$work/$t"/crash-* "$work/$t"/leak-* "$work/$t"/timeout-* "$work/$t"/oom-*; do
            if [ -e "$a" ]; then
                cp "$a" "$build/artifacts/$t-$(basename "$a")"
                echo "input kept as $build/artifacts/$t-$(basename "$a")" >&2
            fi
        done
    fi
done

if ((${#failed[@]})); then
    echo "fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz.sh: every target ran ${seconds} s without a finding"
