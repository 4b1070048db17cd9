#!/usr/bin/env bash
# Builds the whole test suite a second time with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs it with CTest. Every report fails the run: the sanitizers stop the
# process that meets an error, and each report is also written to build-sanitize/reports/, so a
# report from a child process (the editor started by the X11 tests, a forked saver) counts too.
# Arguments go to CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitize"
reports="$build/reports"

mkdir -p "$reports"
chmod 1777 "$reports" # the saving tests run part of their work as another user
rm -f "$reports"/*

options="log_path=$reports/report:halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="$options:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="$options"
export LSAN_OPTIONS="suppressions=$root/scripts/leaks.supp:print_suppressions=0"

if [ ! -f "$build/build.ninja" ]; then
    # -O1 keeps the build quick and the reports' stacks readable.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DVKO_SANITIZE=ON
fi
cmake --build "$build" --parallel "$(nproc)"

status=0
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" "$@") || status=$?

shopt -s nullglob
found=("$reports"/report*)
if ((${#found[@]})); then
    echo "Sanitizer reports:"
    for f in "${found[@]}"; do
        echo "== $f"
        cat "$f"
    done
    status=1
fi
exit "$status"
