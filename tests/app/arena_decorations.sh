#!/usr/bin/env bash
# Club 1 with four arenas that carry every decoration of their kind: the club shows them at once, without
# errors, and saves them back as they were. A decoration id the table lacks and a places level past the
# table's end are warned about and change nothing else. Set DECORATIONS_SHOTS=DIR to keep the screenshots
# (the decorated plots and the same plots plain) for a look.
set -euo pipefail
game="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tables="$src/Assets/Game/DataTables"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$src/tests/app/lib/save.sh"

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

probe="$("$game" --headless --save-dir "$work/probe" --frames 1 --screenshot "$work/probe.png" 2>&1 || true)"
shots=1
grep -q "cannot write screenshots" <<<"$probe" && shots=0

# One run of a few seconds on a save with the arenas $1, with a screenshot of the lower plots.
run() {
    save="$work/$2"
    new_save_at_step 8
    add_arena_json "$1"
    {
        echo "wait 2"
        echo "drag 700 400 300 1000"
        echo "wait 0.5"
        if [[ $shots == 1 ]]; then
            echo "screenshot $work/$2.png"
            echo "screenshot $work/$2_small.png 540x960"
        fi
        echo "quit"
    } >"$work/$2.txt"
    "$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/$2.txt" \
        --log-level warning 2>&1 || fail "the run '$2' failed"
}

decorated="$(arena 0 1 "$(decorations 1),{\"Id\":999,\"Type\":6}" 99),$(arena 1 6 "$(decorations 6)" 3),$(arena 2 2 "$(decorations 2)" 3),$(arena 3 8 "$(decorations 8)" 3)"
plain="$(arena 0 1 "" 3),$(arena 1 6 "" 3),$(arena 2 2 "" 3),$(arena 3 8 "" 3)"
log="$(run "$decorated" decorated)"
if grep -E "\[(error|critical)\]" <<<"$log" >/dev/null; then
    fail "the decorated club logged errors: $(grep -m3 -E "\[(error|critical)\]" <<<"$log")"
fi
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
if grep -E "\[(error|critical)\]" <<<"$log" >/dev/null; then
    fail "the plain club logged errors: $(grep -m3 -E "\[(error|critical)\]" <<<"$log")"
fi

if [[ $shots == 1 ]]; then
    # The decorations' gold trim (#F2B33D) covers a good part of the decorated plots; the plain ones
    # show hardly any.
    python3 - "$work/decorated.png" "$work/plain.png" <<'EOF' || exit 1
import struct, sys, zlib
def rows_of(path):
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows, channels
def gold(path):
    rows, channels = rows_of(path)
    count = 0
    for line in rows:
        for x in range(0, len(line), channels):
            count += abs(line[x] - 0xF2) < 12 and abs(line[x + 1] - 0xB3) < 12 and abs(line[x + 2] - 0x3D) < 12
    return count
decorated, plain = gold(sys.argv[1]), gold(sys.argv[2])
print(f"gold trim: {decorated} pixels decorated, {plain} plain")
if decorated < plain + 20000:
    sys.exit(f"FAIL: the decorated plots show {decorated} gold pixels, the plain ones {plain}")
EOF
    if [[ -n "${DECORATIONS_SHOTS:-}" ]]; then
        mkdir -p "$DECORATIONS_SHOTS"
        cp "$work"/*.png "$DECORATIONS_SHOTS"/
    fi
fi
echo "ok"
