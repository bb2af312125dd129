#!/usr/bin/env bash
# Usage: xvfb-run end_to_end.sh BUILD-FOLDER
# Starts the installed program on a sample shop, types an edit, commits, quits and looks into the database.
set -euo pipefail
folder=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$folder"' EXIT
export HOME=$folder XDG_RUNTIME_DIR=$folder XDG_CACHE_HOME=$folder QT_QPA_PLATFORM=xcb VELMARK_SAMPLE_ITEMS=50

# There is no window manager, so each window has to be handed the keyboard.
focus() {
    xdotool windowfocus --sync "$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1)"
    sleep 0.5
}

"$(dirname "$0")/../scripts/open-sample.sh" "$1" "$folder/sample" &
program=$!
focus 'Retail Pro 9 Edition$'
xdotool key Down Right Right Right Right Right
xdotool type 'End to End'
xdotool key Return alt+i c
focus '^Pending Updates$'
xdotool key Return
focus 'Retail Pro 9 Edition$'
xdotool key alt+f x
timeout 60 tail --pid=$program -f /dev/null
wait $program

python3 - "$folder/sample/shop.sqlite" <<'PYTHON'
import sqlite3, sys
query = "SELECT VEL_Brand FROM zevVEL JOIN Item ON ItemNum = ItemID ORDER BY Desc1 COLLATE NOCASE"
brands = [brand for brand, in sqlite3.connect(sys.argv[1]).execute(query)]
assert brands[1] == "End to End" and brands.count("End to End") == 1, brands
PYTHON

# Without its configuration the program must say so, and end with a failure.
rm "$folder/sample/program/VEL.config"
"$folder/sample/program/velmark" &
program=$!
focus '^VEL Initialization Error!'
xdotool key Return
! wait $program
