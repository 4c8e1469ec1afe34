#!/usr/bin/env bash
# A player at tutorial step 5 with no arena builds the first one with taps only: a tap on the empty
# plot opens the build form, a tap on the first row's buy button pays its price, saves the arena on
# that plot and closes the form; the builder works and the arena appears. A second press pays nothing,
# and a tap on the plot afterwards no longer opens the build form. KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# ---- The prepared save: step 5, the opening story seen, no arena, coins enough for the first row.
new_save_at_step 5
put CoinCount_1 string 1000
[[ "$(get ClubInfo_1)" == *'"Arenas":[]'* ]] || fail "the new club record already holds an arena: $(get ClubInfo_1)"
first="$(awk -F'\t' '!/^#/ && $2 == 1 { split($5, ids, ","); print ids[1]; exit }' "$tables/Map.txt")"
cost="$(cell Build "$first" 4)"
kind="$(cell Build "$first" 3)"
[[ -n "$cost" && -n "$kind" ]] || fail "the tables give no first build row of club 1"

probe_screenshots

# The pan brings the first plot (the left one of the lower row) whole into view; its middle lies off
# the left edge at the start.
cat >"$work/build.txt" <<EOF
wait 2
drag 300 700 800 1300
wait 1
tapobject TrainingArea1
wait 1
$(shot form.png)
$(shot form-small.png 540x960)
tap BuildForm/Item_Build_0/BtnBuy
frames 1
tap BuildForm/Item_Build_0/BtnBuy
wait 4
$(shot built.png)
quit
EOF
log="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/build.txt" \
    --log-level info 2>&1)" || fail "the build run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run"
[[ "$(grep -c "is bought for plot" <<<"$log")" == 1 ]] || fail "not exactly one purchase: $(grep "bought" <<<"$log")"
grep -q "is bought for plot 0 of club '1'" <<<"$log" || fail "the arena was not bought for plot 0"
grep -q "The builder starts work on plot 0." <<<"$log" || fail "no builder worked on plot 0"
grep -q "Plot 0 shows its new .* arena." <<<"$log" || fail "the new arena did not appear"
if grep -q "A visitor registers" <<<"$log"; then
    fail "a visitor paid during the run, so the coins do not show the price alone"
fi

python3 - "$(get ClubInfo_1)" "$kind" "$(get CoinCount_1)" "$cost" <<'EOF' || exit 1
import json, sys
club, kind, coins, cost = json.loads(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
arenas = club["Arenas"]
if len(arenas) != 1 or arenas[0]["Index"] != 0 or arenas[0]["Type"] != kind:
    sys.exit(f"FAIL: club 1 should hold one arena of kind {kind} on plot 0: {arenas}")
levels = sorted((a["Attribute"], a["Level"]) for a in arenas[0]["Attributes"])
if levels != [(1, 1), (2, 1), (3, 1)]:
    sys.exit(f"FAIL: the new arena's attributes are {levels}")
if coins != 1000 - cost:
    sys.exit(f"FAIL: {coins} coins left after paying {cost} of 1000")
EOF
grep -q "\"event\":\"QZ_Arena_Build\",\"properties\":{\"QZ_scene\":\"1\",\"QZ_type\":\"$kind\"}" \
    "$save/analytics.jsonl" || fail "no analytics line for the build"
if ((shots)); then
    expect_png "$work/form.png"
    expect_png "$work/form-small.png" 540x960
    expect_png "$work/built.png"
fi
keep_shots

# ---- Tapped again, the built plot opens no build form, so its buy button is not there to press.
coins="$(get CoinCount_1)"
cat >"$work/again.txt" <<EOF
wait 2
drag 300 700 800 1300
wait 1
tapobject TrainingArea1
wait 1
tap BuildForm/Item_Build_0/BtnBuy
EOF
rc=0
out="$("$game" --headless --save-dir "$save" --seed 8 --clock "2026-04-01 09:10:00" --script "$work/again.txt" \
    --log-level warning 2>&1)" || rc=$?
[[ $rc -eq 2 ]] || fail "the second run exited with $rc, not 2: $(tail -3 <<<"$out")"
grep -q "form 'BuildForm' is not open" <<<"$out" || fail "the build form opened on a built plot: $out"
[[ "$(get CoinCount_1)" == "$coins" ]] || fail "the coins changed from $coins to $(get CoinCount_1)"
echo "ok"
