#!/usr/bin/env bash
# The library raises a study level: a player in club 2 (the first club with the library corner), past
# the tutorial, with a wooden arena and 100 jade, pans up to the corner, taps it, taps the wooden
# entry, the study button and the popup's confirm. The saved arena's level rises by one, the jade
# falls by the Library table's price of that level, and every training run at the arena that starts
# afterwards is shorter by that level's share. KEEP_SHOTS=DIR keeps the form's screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# ---- The prepared save: the tutorial finished, club 2 entered once (so it has its record), then a
# wooden arena on plot 0 with two places and teaching income at level 5, and 100 jade.
new_save_at_step 20
put CurrentClubId int 2
put Story_2 int 1
put MapUnlocked_2 int 1
"$game" --headless --save-dir "$save" --frames 30 --log-level error
arena='{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]}'
add_arena_json "$arena" 2
put JadeCoin string 100

# ---- What the tables say: the wooden arena's run at teaching-time level 1, and study level 1.
run_time="$(awk -F'\t' '!/^#/ && $3 == 1 && $4 == 2 && $5 == 1 { print $6; exit }' "$tables/Arena.txt")"
study_id="$(awk -F'\t' '!/^#/ && $3 == 1 && $4 == 1 { print $2; exit }' "$tables/Library.txt")"
cost="$(cell Library "$study_id" 4)"
cut="$(cell Library "$study_id" 5)"
[[ -n "$run_time" && -n "$study_id" && -n "$cost" && -n "$cut" ]] || fail "the tables do not give the arena's numbers"

probe_screenshots

# Two and a half minutes of training first; the library corner sits at the top of the club, two
# finger pans up from where the camera starts.
cat >"$work/run.txt" <<SCRIPT
wait 150
drag 540 400 540 1700
wait 0.5
drag 540 400 540 1700
wait 1
tapobject ExclusiveArea
wait 1
tap LibraryForm/Item0
$(shot library.png)
tap LibraryForm/BtnUpgrade
wait 1
$(shot popup.png)
tap NewAnimationForm/BtnConfirm
wait 1
$(shot raised.png)
tap LibraryForm/BtnClose
wait 150
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run" warning
keep_shots
if ((shots)); then
    # The study button sits 470 px below the screen's middle: jade while 100 jade pay for the first
    # level, grey once the 70 left fall short of the second; the popup covers it between.
    python3 - "$work/library.png" "$work/popup.png" "$work/raised.png" <<'PY' || exit 1
import os, sys
from pngpixels import pixels
jade, grey = (0x4F, 0xB3, 0x9A), (0xB5, 0xA8, 0x9A)
def near(a, b):
    return all(abs(x - y) <= 6 for x, y in zip(a, b))
for path, want, what in ((sys.argv[1], jade, "jade"), (sys.argv[2], None, "covered"), (sys.argv[3], grey, "grey")):
    at = pixels(path)
    seen = [at(x, 1470) for x in (380, 400, 680, 700)]
    if want is not None and not all(near(c, want) for c in seen):
        sys.exit(f"FAIL: the study button in {os.path.basename(path)} is not {what}: {seen}")
    if want is None and any(near(c, jade) for c in seen):
        sys.exit(f"FAIL: the popup does not cover the study button: {seen}")
PY
fi

# ---- The saved level and the jade.
python3 - "$(get ClubInfo_2)" "$(get JadeCoin)" "$cost" <<'PY' || exit 1
import json, sys
club, jade, cost = json.loads(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
wooden = [a for a in club["Arenas"] if a["Type"] == 1]
if len(wooden) != 1 or wooden[0]["Level"] != 1:
    sys.exit(f"FAIL: the wooden arena's study level is not 1: {club['Arenas']}")
if abs(jade - (100.0 - cost)) > 1e-9:
    sys.exit(f"FAIL: {jade} jade left, expected 100 - {cost}")
print(f"study level 1 for {cost:g} jade, {jade:g} left")
PY
grep -q "\"QZ_Library\",\"properties\":{\"QZ_type\":\"1\",\"QZ_level\":\"$study_id\"}" "$save/analytics.jsonl" \
    || fail "no library analytics line: $(grep -m2 Library "$save/analytics.jsonl" || true)"

# ---- The runs: every one before the raise takes the table's time, every one after it that time cut
# by the level's share, and there are both.
grep -oE "A visitor starts training at plot 0 for [0-9.]+ s" <<<"$log" | awk '{ print $(NF - 1) }' >"$work/runs.txt"
python3 - "$work/runs.txt" "$run_time" "$cut" <<'PY' || exit 1
import sys
runs = [float(line) for line in open(sys.argv[1]) if line.strip()]
full, short = float(sys.argv[2]), float(sys.argv[2]) * (1.0 - float(sys.argv[3]))
before = 0
while before < len(runs) and abs(runs[before] - full) < 1e-3:
    before += 1
after = runs[before:]
if before == 0 or not after:
    sys.exit(f"FAIL: expected runs of {full} s and then of {short:g} s, the arena ran {runs}")
if any(abs(r - short) > 1e-3 for r in after):
    sys.exit(f"FAIL: after the raise the runs should take {short:g} s, they took {after}")
print(f"{before} runs of {full:g} s before the raise, {len(after)} of {short:g} s after it")
PY
echo "ok"
