#!/usr/bin/env bash
# Usage: open-sample.sh BUILD-FOLDER SAMPLE-FOLDER [ARGUMENT...]
# Opens a built program on the sample shop in SAMPLE-FOLDER, which is made when it is not there.
set -euo pipefail
build=$(realpath "$1")
sample=$(realpath -m "$2")
shift 2

# The sample is an installation of its own, down to its settings, so it cannot touch a real shop's.
export XDG_CONFIG_HOME=$sample/settings/config XDG_DATA_HOME=$sample/settings/data
mkdir -p "$sample"
if ! [[ -z ${VELMARK_SAMPLE_ITEMS:-} || ! -e $sample/shop.sqlite || $(cat "$sample/items") == "$VELMARK_SAMPLE_ITEMS" ]]; then
    echo "Making a new sample shop; the old one is kept as shop.old.sqlite."
    for suffix in "" -wal -shm; do
        rm -f "$sample/shop.old.sqlite$suffix"
        [[ ! -e $sample/shop.sqlite$suffix ]] || mv "$sample/shop.sqlite$suffix" "$sample/shop.old.sqlite$suffix"
    done
fi
[[ -e $sample/shop.sqlite ]] || echo "${VELMARK_SAMPLE_ITEMS:-2000}" >"$sample/items"

cmake --install "$build" --prefix "$sample/program" >/dev/null
"$build/scripts/sample/velmark-sample" "$sample" "$(cat "$sample/items")"
exec "$sample/program/velmark" "$@"
