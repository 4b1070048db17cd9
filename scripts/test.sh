#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite in three parts: the normal build
# with CTest, the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/sanitize.sh), and a short run of every fuzz target from its seed corpus
# (scripts/fuzz.sh). With --quick only the first part runs. Other arguments go to CTest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

quick=0
args=()
for a in "$@"; do
    if [ "$a" = "--quick" ]; then quick=1; else args+=("$a"); fi
done

part() {
    local name="$1"
    shift
    local start=$SECONDS
    echo "=== $name"
    "$@"
    echo "=== $name passed in $((SECONDS - start)) s"
}

normal() {
    "$here/build.sh"
    (cd "$here/../build" && ctest --output-on-failure --parallel "$(nproc)" "${args[@]}")
}

"$here/setup.sh"
part "normal suite" normal
if ((quick == 0)); then
    part "sanitizer suite" "$here/sanitize.sh" "${args[@]}"
    part "fuzz smoke runs" "$here/fuzz.sh"
fi
