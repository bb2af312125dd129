#!/usr/bin/env bash
# Usage: test.sh [--quick] [-jJOBS] [CTEST-ARGUMENT...]
# Installs what is missing, builds, checks the formatting and the layers and runs every test. Then, unless --quick,
# come the further checks: the tests again under AddressSanitizer and UBSan, each fuzzer for 30 seconds, clang-tidy
# and the syntax check for Windows. Fails when any of them fails; the last line counts the checks that passed and
# failed. JOBS (by default all processors) bounds the compilers and the tests that run at once.
set -euo pipefail
cd "$(dirname "$0")"

quick=false
jobs=$(nproc)
ctest_arguments=()
while (($#)); do
    case $1 in
    --quick) quick=true ;;
    -j | --parallel)
        jobs=$2
        shift
        ;;
    -j*) jobs=${1#-j} ;;
    *) ctest_arguments+=("$1") ;;
    esac
    shift
done
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

if $quick; then
    scripts/install-packages.sh --test
else
    scripts/install-packages.sh --test --clang --windows
fi

passed=() failed=()
# Runs one check, and notes whether it passed and how long it took.
check() {
    local name=$1 started=$SECONDS
    shift
    echo "=== $name"
    if "$@"; then
        passed+=("$name ($((SECONDS - started)) s)")
    else
        failed+=("$name ($((SECONDS - started)) s)")
        echo "=== $name FAILED" >&2
    fi
}

plain_tests() {
    cmake --preset default && cmake --build --preset default &&
        env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset default --parallel "$jobs" "${ctest_arguments[@]}"
}
sanitized_tests() {
    cmake --preset sanitize && cmake --build --preset sanitize &&
        ctest --preset sanitize --parallel "$jobs" "${ctest_arguments[@]}"
}
# Only the files changed since the branch left main. A fresh clone (as in CI) is main itself, or has nothing to compare
# with; there every file is checked, which takes some minutes.
tidy_changed() {
    local base files=()
    if base=$(git merge-base HEAD origin/main 2>/dev/null || git merge-base HEAD main 2>/dev/null) &&
        [[ $base != $(git rev-parse HEAD) ]]; then
        mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp')
        echo "Only the ${#files[@]} files changed since $(git rev-parse --short "$base")."
        ((${#files[@]})) || return 0
    fi
    scripts/tidy.sh "${files[@]}"
}

check "Build and tests" plain_tests
check "Formatting" scripts/format.sh --check
check "Layers" scripts/check-layers.sh
if ! $quick; then
    check "Tests under AddressSanitizer and UBSan" sanitized_tests
    check "Fuzzers, 30 seconds each" scripts/fuzz.sh 30
    check "clang-tidy" tidy_changed
    check "Syntax for Windows" scripts/check-windows.sh
fi

echo
((${#passed[@]} == 0)) || printf 'Passed: %s\n' "${passed[@]}"
((${#failed[@]} == 0)) || printf 'FAILED: %s\n' "${failed[@]}"
echo "${#passed[@]} passed, ${#failed[@]} failed"
((${#failed[@]} == 0))
