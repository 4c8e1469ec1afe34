#!/usr/bin/env bash
# The inner pool: a player past the tutorial in club 1 with two arenas lets the visitors train until
# some join the plain pool, pans up to the inner rooms, taps the pool's panel and orders three
# conversions into the force room, then closes the form and sees the first converted trainee come in
# as a figure. The game quits with conversions waiting; the next start has the clock moved on, and
# exactly the conversions that fit into the time away are credited (whole conversions only, never
# more than were waiting), the one under way carrying its progress. KEEP_SHOTS=DIR keeps the shots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
arenas='{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]},{"Index":1,"Type":2,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'
add_arena_json "$arenas"
put InnerTraineeCount_1_None int 1

switch_time="$(awk -F'\t' '!/^#/ && $3 == "Switch_Time" { print $4; exit }' "$tables/Param.txt")"
[[ -n "$switch_time" ]] || fail "the Param table has no Switch_Time"

probe_screenshots

# ---- First run: visitors join the pool; three conversions are ordered by taps.
cat >"$work/run1.txt" <<SCRIPT
wait 150
drag 540 400 540 1700
wait 0.5
wait 1
tapobject TransformPanel
wait 1
tap PersonSwitchForm/RowForce/BtnSwitch
tap PersonSwitchForm/RowForce/BtnSwitch
tap PersonSwitchForm/RowForce/BtnSwitch
wait 1
$(shot form.png)
$(shot form_small.png 540x960)
tap PersonSwitchForm/BtnClose
wait 1
drag 300 960 900 960
wait 20
$(shot rooms.png)
$(shot rooms_small.png 540x960)
quit
SCRIPT
log1="$("$game" --headless --save-dir "$save" --seed 11 --clock "2026-04-01 09:00:00" --script "$work/run1.txt" \
    --log-level info 2>&1)" || fail "the first run failed: $(tail -5 <<<"$log1")"
expect_clean_log "$log1" "the first run" warning
grep -q "A visitor joins the inner pool of club '1'" <<<"$log1" || fail "no visitor joined the inner pool"
grep -q "Inner room Force takes 1 new figures" <<<"$log1" || fail "the converted trainee did not come into the room"

pending="$(get ToBeConvertedCount_1_Force)"
count="$(get InnerTraineeCount_1_Force)"
start="$(get ToBeConvertedDateTime_1_Force)"
done_before="$(get TransformTraineeCount_1_Force)"
[[ "$count" == 1 && "$pending" == 2 && -n "$start" ]] \
    || fail "after one finished conversion: count $count, waiting $pending, start '$start'"

# ---- Second run, one and a half conversions' time after the running one's start: a conversion
# counts only once the time exceeds it, so this credits min(waiting, floor(away / d)) and the one under
# way keeps away mod d.
read -r clock2 expected left partial < <(python3 - "$start" "$switch_time" "$pending" <<'PY'
import datetime, math, sys
start = datetime.datetime.strptime(sys.argv[1], "%Y-%m-%d %H:%M:%S")
d, waiting = float(sys.argv[2]), int(sys.argv[3])
away = math.floor(1.5 * d)
credited = min(waiting, math.floor(away / d)) if away > d else 0
clock = start + datetime.timedelta(seconds=away)
print(clock.strftime("%Y-%m-%d %H:%M:%S").replace(" ", "T"), credited, waiting - credited, away % d)
PY
)
log2="$("$game" --headless --save-dir "$save" --seed 12 --clock "${clock2/T/ }" --frames 15 --log-level info 2>&1)" \
    || fail "the second run failed: $(tail -5 <<<"$log2")"
expect_clean_log "$log2" "the second run" warning
grep -q "$expected conversions of kind 1 in club '1' finished while away; $left still wait." <<<"$log2" \
    || fail "expected $expected conversions credited: $(grep -m2 "finished while away" <<<"$log2" || true)"
[[ "$(get InnerTraineeCount_1_Force)" == "$((count + expected))" ]] \
    || fail "the force pool holds $(get InnerTraineeCount_1_Force), expected $((count + expected))"
[[ "$(get ToBeConvertedCount_1_Force)" == "$left" ]] || fail "$(get ToBeConvertedCount_1_Force) still wait, expected $left"
[[ "$(get TransformTraineeCount_1_Force)" == "$((done_before + expected))" ]] \
    || fail "the conversions done are $(get TransformTraineeCount_1_Force), expected $((done_before + expected))"
grep -q "Inner room Force shows $((count + expected)) figures" <<<"$log2" || fail "the room does not show the pool"
# The conversion under way keeps its progress: its start lies that many seconds before the new clock.
python3 - "$(get ToBeConvertedDateTime_1_Force)" "${clock2/T/ }" "$partial" "$left" <<'PY' || exit 1
import datetime, sys
if int(sys.argv[4]) == 0:
    sys.exit(0 if sys.argv[1] in ("", "0001-01-01 00:00:00") else f"FAIL: nothing waits, yet a start {sys.argv[1]} is saved")
start = datetime.datetime.strptime(sys.argv[1], "%Y-%m-%d %H:%M:%S")
clock = datetime.datetime.strptime(sys.argv[2], "%Y-%m-%d %H:%M:%S")
behind = (clock - start).total_seconds()
if abs(behind - float(sys.argv[3])) > 1.0:
    sys.exit(f"FAIL: the running conversion started {behind} s before the clock, expected {sys.argv[3]}")
PY
keep_shots
echo "ok: $expected of $pending conversions credited after the time away"
