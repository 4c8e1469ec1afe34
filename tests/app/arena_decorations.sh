#!/usr/bin/env bash
# Club 1 with four arenas that carry every decoration of their kind: the club shows them at once, without
# errors, and saves them back as they were. A decoration id the table lacks and a places level past the
# table's end are warned about and change nothing else. Set KEEP_SHOTS=DIR to keep the screenshots
# (the decorated plots and the same plots plain) for a look.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# The eight decorations of arena kind $1 (ids kind*100+1 to +8) with their types from the table.
decorations() {
    local out="" id
    for i in 1 2 3 4 5 6 7 8; do
        id=$(($1 * 100 + i))
        out="$out{\"Id\":$id,\"Type\":$(cell Decorate "$id" 7)},"
    done
    echo "${out%,}"
}
# Arena record: plot $1, kind $2, decorations $3, places level $4.
arena() {
    echo "{\"Index\":$1,\"Type\":$2,\"Level\":0,\"Decorations\":[$3],\"Attributes\":[{\"Attribute\":1,\"Level\":$4},{\"Attribute\":3,\"Level\":5},{\"Attribute\":2,\"Level\":1}]}"
}

probe_screenshots

# One run of a few seconds on a save with the arenas $1, with a screenshot of the lower plots.
run() {
    save="$work/$2"
    new_save_at_step 20
    add_arena_json "$1"
    {
        echo "wait 2"
        echo "drag 700 400 300 1000"
        echo "wait 0.5"
        shot "$2.png"
        shot "$2_small.png" 540x960
        echo "quit"
    } >"$work/$2.txt"
    "$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/$2.txt" \
        --log-level warning 2>&1 || fail "the run '$2' failed"
}

decorated="$(arena 0 1 "$(decorations 1),{\"Id\":999,\"Type\":6}" 99),$(arena 1 6 "$(decorations 6)" 3),$(arena 2 2 "$(decorations 2)" 3),$(arena 3 8 "$(decorations 8)" 3)"
plain="$(arena 0 1 "" 3),$(arena 1 6 "" 3),$(arena 2 2 "" 3),$(arena 3 8 "" 3)"
log="$(run "$decorated" decorated)"
expect_clean_log "$log" "the decorated club"
grep -q "Saved decoration 999 has no row; it is left out." <<<"$log" || fail "the unknown decoration was not warned about"
grep -q "Arena type 1 has no row for attribute 1 at level 99; level" <<<"$log" \
    || fail "the places level past the table was not warned about"
save="$work/decorated"
python3 - "$(get ClubInfo_1)" "$decorated" <<'EOF' || exit 1
import json, sys
saved = {a["Index"]: a["Decorations"] for a in json.loads(sys.argv[1])["Arenas"]}
wanted = {a["Index"]: a["Decorations"] for a in json.loads("[" + sys.argv[2] + "]")}
if saved != wanted:
    sys.exit(f"FAIL: the decorations came back as {saved}, not {wanted}")
EOF
log="$(run "$plain" plain)"
expect_clean_log "$log" "the plain club"

if ((shots)); then
    # The decorations' gold trim (#F2B33D) covers a good part of the decorated plots; the plain ones
    # show hardly any.
    python3 - "$work/decorated.png" "$work/plain.png" <<'EOF' || exit 1
import sys
from pngpixels import every_pixel
def gold(path):
    return sum(abs(r - 0xF2) < 12 and abs(g - 0xB3) < 12 and abs(b - 0x3D) < 12 for r, g, b in every_pixel(path))
decorated, plain = gold(sys.argv[1]), gold(sys.argv[2])
print(f"gold trim: {decorated} pixels decorated, {plain} plain")
if decorated < plain + 20000:
    sys.exit(f"FAIL: the decorated plots show {decorated} gold pixels, the plain ones {plain}")
EOF
    keep_shots
fi
echo "ok"
