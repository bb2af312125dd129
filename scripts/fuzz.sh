#!/usr/bin/env bash
# Usage: fuzz.sh [SECONDS [NAME...]]
# Builds the fuzzers of tests/fuzz and runs each (or those named) for ten minutes (or SECONDS), three at a time.
# Logs, the inputs that failed and the corpus, which the next run goes on from, are kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
names=("${@:2}")
((${#names[@]})) || mapfile -t names < <(basename -s _fuzzer.cpp tests/fuzz/*_fuzzer.cpp)

scripts/install-packages.sh --clang
cmake --preset fuzz
cmake --build --preset fuzz
mkdir -p build-fuzz/findings
build-fuzz/tests/fuzz/make_seeds tests build-fuzz/corpus

fuzz() {
    local name=$1 log=build-fuzz/$1.log
    local options=(-max_total_time="$2" -timeout=25 -malloc_limit_mb=600 -artifact_prefix="build-fuzz/findings/$1-")
    [[ ! -e tests/fuzz/$name.dict ]] || options+=(-dict="tests/fuzz/$name.dict")
    if "build-fuzz/tests/fuzz/${name}_fuzzer" "${options[@]}" "build-fuzz/corpus/$name" &>"$log"; then
        echo "$name: $(grep '^Done' "$log")"
    else
        echo "$name: FAILED; the end of $log:"
        tail -n 40 "$log"
        return 1
    fi
}
export -f fuzz
# GLib's own allocator would hide libgsf's objects from the sanitizer.
export G_SLICE=always-malloc UBSAN_OPTIONS=print_stacktrace=1
printf '%s\n' "${names[@]}" | xargs -P 3 -I NAME bash -c 'fuzz "$@"' - NAME "$seconds"
