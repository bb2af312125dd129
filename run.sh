#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program on the sample shop. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-packages.sh
[[ -e build/build.ninja ]] || cmake --preset default
cmake --build --preset default --target velmark velmark-sample
exec scripts/open-sample.sh build build/sample "$@"
