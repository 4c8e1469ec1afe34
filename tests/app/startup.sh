#!/usr/bin/env bash
# A fresh start loads every table and reaches the main scene; a broken table ends a headless run
# with exit code 3 and the table's name and reason.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

log="$("$game" --headless --frames 120 --log-level info --save-dir "$save" 2>&1)"
loaded=$(grep -c "Load data table '.*' OK\." <<<"$log" || true)
[[ "$loaded" -eq 36 ]] || fail "$loaded of 36 tables loaded: $log"
grep -q "Load scene 'Assets/Game/Scenes/Main.scene.json' OK." <<<"$log" || fail "the main scene was not loaded"

# The same program beside a copy of the assets with one broken cell.
install_copy "$work/install"
printf '\t999\tBroken_Value\tnot-a-number\n' >> "$work/install/Assets/Game/DataTables/Arena.txt"
rc=0
out="$("$work/install/pavondel" --headless --frames 300 --save-dir "$work/save2" 2>&1)" || rc=$?
[[ $rc -eq 3 ]] || fail "a broken table ended with $rc, not 3: $out"
grep -q "Assets/Game/DataTables/Arena.txt" <<<"$out" || fail "the message does not name the table: $out"
grep -q "line" <<<"$out" || fail "the message does not name the line: $out"
echo "ok"
