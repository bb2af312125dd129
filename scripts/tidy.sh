#!/usr/bin/env bash
# Usage: tidy.sh [FILE...]
# Runs clang-tidy over every source file, or over those named. Fails when it finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
files=("$@")
((${#files[@]})) || mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp')

scripts/install-packages.sh --clang
# This preset has Clang's own command line for every file, the fuzzers included. Nothing needs to be built.
cmake --preset fuzz >/dev/null
# Leaving unused templates unparsed halves the time, most of which goes on the headers of Qt and the standard library.
printf '%s\n' "${files[@]}" | xargs -n 1 -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    clang-tidy -p build-fuzz --quiet --extra-arg=-fdelayed-template-parsing --extra-arg=-fno-caret-diagnostics
