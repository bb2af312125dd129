#!/usr/bin/env bash
# Installs what is missing, builds, checks the formatting and runs every test. Arguments go to CTest.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh --test
cmake --preset default
cmake --build --preset default
scripts/format.sh --check
scripts/check-layers.sh
env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset default --parallel "$(nproc)" "$@"
