#!/usr/bin/env bash
# Tables that load but hold bad data stop a headless start with exit code 3, naming the table's file,
# the line and the column; a byte-order mark before a table's header is no fault.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# The program beside its own copy of the assets, whose tables each case breaks in turn.
install_copy "$work/install"
shipped="$tables"
tables="$work/install/Assets/Game/DataTables"

# The line of the row with that id in a shipped table.
line_of() { awk -F'\t' -v id="$2" '!/^#/ && $2 == id { print NR; exit }' "$shipped/$1.txt"; }

# set_cell TABLE ID COLUMN VALUE: the shipped table with one cell of that row replaced.
set_cell() {
    awk -F'\t' -v OFS='\t' -v id="$2" -v col="$3" -v value="$4" \
        '!/^#/ && $2 == id { $(col + 1) = value } { print }' "$shipped/$1.txt" >"$tables/$1.txt"
}

start() {
    local rc=0
    out="$("$work/install/pavondel" --headless --frames 300 --save-dir "$work/save" 2>&1)" || rc=$?
    return $rc
}

# table, row id, column number, new value, column name
cases=(
    "Map 1 4 1,2,3,4,999 ArenaIds"
    "Map 2 2 GameScene_Missing Entity"
    "Income 101 4 -1 Multiple"
    "Map 1 19 1.5 BaseFulfill"
    "Recuit 1 4 0 Para"
)
for c in "${cases[@]}"; do
    read -r table id column value name <<<"$c"
    set_cell "$table" "$id" "$column" "$value"
    line="$(line_of "$table" "$id")"
    rc=0
    start || rc=$?
    [[ $rc -eq 3 ]] || fail "$c ended with $rc, not 3: $out"
    expected="Data table 'Assets/Game/DataTables/$table.txt' line $line, column $name (row $id)"
    grep -qF "$expected" <<<"$out" || fail "$c: the message does not say \"$expected\": $out"
    cp "$shipped/$table.txt" "$tables/$table.txt"
done

# A runaway cell is quoted by its start, not copied into every message about it.
set_cell Build 3 8 "$(head -c 100000 /dev/zero | tr '\0' 7)x"
rc=0
start || rc=$?
[[ $rc -eq 3 ]] || fail "a huge cell ended with $rc, not 3"
grep -qF "(100001 bytes) is not a valid integer" <<<"$out" || fail "the huge cell is not quoted by its length: $out"
[[ ${#out} -lt 20000 ]] || fail "the huge cell filled the output with ${#out} characters"
cp "$shipped/Build.txt" "$tables/Build.txt"

# A table the game needs, left with its header only.
grep '^#' "$shipped/Income.txt" >"$tables/Income.txt"
rc=0
start || rc=$?
[[ $rc -eq 3 ]] || fail "an empty Income table ended with $rc, not 3: $out"
grep -qF "Data table 'Assets/Game/DataTables/Income.txt' has no rows, and the game needs them." <<<"$out" ||
    fail "the message does not name the empty table: $out"

# The same table behind a byte-order mark loads whole, and the game starts.
{ printf '\xEF\xBB\xBF'; cat "$shipped/Income.txt"; } >"$tables/Income.txt"
rc=0
out="$("$work/install/pavondel" --headless --frames 120 --log-level info --save-dir "$work/save" 2>&1)" || rc=$?
[[ $rc -eq 0 ]] || fail "a table with a byte-order mark ended with $rc: $out"
grep -qF "Load data table 'Assets/Game/DataTables/Income.txt' OK." <<<"$out" || fail "Income did not load: $out"
grep -q "Load scene 'Assets/Game/Scenes/Main.scene.json' OK." <<<"$out" || fail "the main scene was not loaded"
echo "ok"
