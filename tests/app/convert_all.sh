#!/usr/bin/env bash
# Convert-all: a player past the tutorial with two arenas and four force conversions waiting opens the conversion form
# from the inner-pool panel and watches the video; the four are paid at once, the burst flies to the
# force count (a shot mid-flight), and tapping the convert-all button twice before the video answers
# still pays once. KEEP_SHOTS=DIR keeps the shots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
# The pool's panel opens the form once the club has two arenas.
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]},{"Index":1,"Type":2,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'
put InnerTraineeCount_1_None int 2
put InnerTraineeCount_1_Force int 1
put ToBeConvertedCount_1_Force int 4
put ToBeConvertedDateTime_1_Force string "2026-04-01 08:59:58"

probe_screenshots

cat >"$work/run.txt" <<SCRIPT
wait 1
drag 540 400 540 1700
wait 0.5
wait 1
tapobject TransformPanel
wait 1
tap PersonSwitchForm/BtnSwitchImmediately
tap PersonSwitchForm/BtnSwitchImmediately
video completed
wait 0.4
$(shot flight_small.png 540x960)
$(shot flight.png)
wait 3
$(shot after_small.png 540x960)
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 5 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run" warning

[[ "$(get InnerTraineeCount_1_Force)" == 5 ]] || fail "the force pool holds $(get InnerTraineeCount_1_Force), expected 1 + 4"
[[ "$(get TransformTraineeCount_1_Force)" == 4 ]] || fail "$(get TransformTraineeCount_1_Force) conversions done, expected 4"
[[ "$(get ToBeConvertedCount_1_Force)" == 0 ]] || fail "$(get ToBeConvertedCount_1_Force) still wait"
[[ "$(get InnerTraineeCount_1_None)" == 2 ]] || fail "the plain pool holds $(get InnerTraineeCount_1_None), expected 2"
keep_shots
echo "ok: four waiting conversions paid once by the video"
