#!/usr/bin/env bash
# Tutors by taps, on a player in club 2 past the tutorial with 200 jade and one experience book: the
# hall buys tutor 1; it goes to exercise place 0 with the book; a restart ten minutes on finds it
# still exercising; half an hour on the claim pays "Exp_Add" plus the book's value, and the hall
# raises the tutor with it, keeping the surplus. The tutor then copies book 1 at writing desk 0; a
# restart midway finds the copy still running, and past the desk's time the video claim gives two
# copies, which the combining form turns into one copy of book 2 for its jade price. Last, the won
# statue of sculpture 3 is tapped and its exercise-time bonus raised: an exercise started after that
# can be claimed before the table's exercise time is over.
# KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
put CurrentClubId int 2
put Story_2 int 1
put MapUnlocked_2 int 1
"$game" --headless --save-dir "$save" --frames 30 --log-level error
put JadeCoin string 200
put CurBattleId int 2
put BookCount_1 int 1
put BookUnlock_1 int 1
put BookUnlock_2 int 1
put SculptureLevel_3 string '{"Id":3,"Attributes":[{"Attribute":10,"Level":0},{"Attribute":13,"Level":0},{"Attribute":11,"Level":0}]}'

cost="$(awk -F'\t' '!/^#/ && $3 == 1 && $5 == 0 { print $6; exit }' "$tables/Tutor.txt")"
need="$(awk -F'\t' '!/^#/ && $3 == 1 && $5 == 1 { print $8; exit }' "$tables/Tutor.txt")"
exp_add="$(awk -F'\t' '!/^#/ && $3 == "Exp_Add" { print $4; exit }' "$tables/Param.txt")"
exp_cd="$(awk -F'\t' '!/^#/ && $3 == "Exp_CD" { print $4; exit }' "$tables/Param.txt")"
book="$(cell Book 1 6)"
combine_cost="$(cell Book 2 8)"
write_cd="$(awk -F'\t' '!/^#/ && $3 == "Write_CD" { split($4, m, ","); print m[1]; exit }' "$tables/Param.txt")"
[[ -n "$cost" && -n "$need" && -n "$exp_add" && -n "$exp_cd" && -n "$book" && -n "$combine_cost" && -n "$write_cd" ]] \
    || fail "the tables do not give the tutor's numbers"
gain=$((exp_add + book))

probe_screenshots
run() { # clock, script file, name
    local log
    log="$("$game" --headless --save-dir "$save" --seed 7 --clock "$1" --script "$2" --log-level info 2>&1)" \
        || fail "$3 failed: $(tail -5 <<<"$log")"
    expect_clean_log "$log" "$3" warning
    printf '%s\n' "$log" >"$work/last.log"
}

# ---- The hall buys tutor 1; the exercise form sends it to place 0 with the experience book.
cat >"$work/buy.txt" <<SCRIPT
wait 2
tap GameForm/BarButton
wait 1
$(shot hall.png 540x960)
$(shot hall_full.png)
tap BarForm/UnlockButton
wait 1.5
$(shot unlock.png)
tap TutorUnlockForm/ConfirmButton
wait 0.5
tap BarForm/BtnClose
wait 0.5
tap GameForm/ExerciseButton
wait 1
tap ExcerciseForm/Place0/AddPanel/AddButton
wait 1.5
tap RoleChooseForm/AddButton
wait 1.5
$(shot books.png 540x960)
$(shot books_full.png)
tap BookForm/Row0/ChooseButton
wait 1
$(shot picker.png 540x960)
$(shot picker_full.png)
tap RoleChooseForm/Row0/UpgradeButton
wait 1.5
$(shot exercising.png 540x960)
save
quit
SCRIPT
run "2026-04-01 09:00:00" "$work/buy.txt" "the purchase"
[[ "$(get TutorLevel_1)" == 1 ]] || fail "tutor 1 was not bought: level '$(get TutorLevel_1)'"
python3 -c "import sys; sys.exit(abs(float('$(get JadeCoin)') - (200 - $cost)) > 1e-9)" \
    || fail "$(get JadeCoin) jade left after a purchase of $cost"
[[ "$(get ExcercisePos_1)" == 0 && "$(get ExpBookPos_0)" == 1 && "$(get BookCount_1)" == 0 ]] \
    || fail "the exercise did not start with the book: place '$(get ExcercisePos_1)', book '$(get ExpBookPos_0)', copies '$(get BookCount_1)'"
[[ "$(get ExcerciseStartTime_0)" == "2026-04-01 09:00:"* ]] || fail "start '$(get ExcerciseStartTime_0)'"

# ---- Ten minutes on the exercise still runs: the claim is not there to tap.
cat >"$work/early.txt" <<SCRIPT
wait 1
tap GameForm/ExerciseButton
wait 1
tap ExcerciseForm/Place0/RolePanel/ClaimPanel/ClaimButton
quit
SCRIPT
if "$game" --headless --save-dir "$save" --clock "2026-04-01 09:10:00" --script "$work/early.txt" \
    --log-level error >/dev/null 2>&1; then
    fail "the claim was offered ten minutes into a ${exp_cd}-minute exercise"
fi
[[ "$(get TutorExp_1)" == "" || "$(get TutorExp_1)" == 0 ]] || fail "experience paid early: $(get TutorExp_1)"
# A clock moved behind the start pays nothing either: the place reads as just begun.
if "$game" --headless --save-dir "$save" --clock "2026-04-01 07:00:00" --script "$work/early.txt" \
    --log-level error >/dev/null 2>&1; then
    fail "the claim was offered with the clock two hours behind the start"
fi
[[ "$(get TutorExp_1)" == "" || "$(get TutorExp_1)" == 0 ]] || fail "experience paid on a clock moved back"
[[ "$(get ExcercisePos_1)" == 0 ]] || fail "the exercise was lost on a clock moved back"

# ---- Past the exercise time: the claim pays, and the hall raises the tutor.
cat >"$work/claim.txt" <<SCRIPT
wait 1
tap GameForm/ExerciseButton
wait 1
$(shot claim.png 540x960)
$(shot claim_full.png)
tap ExcerciseForm/Place0/RolePanel/ClaimPanel/ClaimButton
wait 3.5
tap ExcerciseForm/BtnClose
wait 0.5
tap GameForm/BarButton
wait 1
tap BarForm/UpgradeButton
wait 1
$(shot raised.png 540x960)
tap BarForm/BtnClose
wait 0.5
tap GameForm/BtnBookStatus
wait 1
tap WriteForm/Desk0/AddButton
wait 1.5
$(shot writepicker.png 540x960)
$(shot writepicker_full.png)
tap WriteRoleForm/Row0/AssignButton
wait 1.5
$(shot writing.png 540x960)
$(shot writing_full.png)
save
quit
SCRIPT
run "2026-04-01 09:$((exp_cd + 1)):00" "$work/claim.txt" "the claim"
[[ "$(get TutorLevel_1)" == 2 ]] || fail "tutor 1 is at level '$(get TutorLevel_1)' after the raise"
[[ "$(get TutorExp_1)" == $((gain - need)) ]] || fail "experience '$(get TutorExp_1)', expected $gain - $need"
[[ "$(get ExcercisePos_1)" == -1 && -z "$(get ExcerciseStartTime_0)" && "$(get ExpBookPos_0)" == 0 ]] \
    || fail "the place was not freed"
grep -q '"QZ_HeroLevelUp"' "$save/analytics.jsonl" || fail "no level-up analytics line"
[[ "$(get WritePos_1)" == 0 && -n "$(get WriteStartTime_0)" ]] || fail "the copy did not start"

# ---- Midway through the copy a restart finds it running: no claim yet, the writer still at work.
after_claim=$((exp_cd + 1))
mid=$((after_claim + write_cd / 2))
copy_done=$((after_claim + write_cd + 2))
clock() { printf "2026-04-01 %02d:%02d:00" $((9 + $1 / 60)) $(($1 % 60)); }
cat >"$work/mid.txt" <<SCRIPT
wait 1
tap GameForm/BtnBookStatus
wait 1
$(shot midcopy.png 540x960)
tap WriteForm/Desk0/ClaimPanel/ClaimButton
quit
SCRIPT
if "$game" --headless --save-dir "$save" --clock "$(clock $mid)" --script "$work/mid.txt" \
    --log-level error >/dev/null 2>&1; then
    fail "the claim was offered midway through a ${write_cd}-minute copy"
fi
[[ "$(get WritePos_1)" == 0 ]] || fail "the writer left midway: '$(get WritePos_1)'"

# ---- Past the copy: the video claim gives two copies; combining makes book 2 of them.
cat >"$work/copy.txt" <<SCRIPT
wait 1
tap GameForm/BtnBookStatus
wait 1
tap WriteForm/Desk0/ClaimPanel/ClaimButton
wait 1
$(shot double.png 540x960)
$(shot double_full.png)
tap DoubleBookForm/AdButton
wait 0.5
video completed
wait 1.5
tap WriteForm/BtnClose
wait 0.5
tap GameForm/CombineButton
wait 1
tap CombineForm/Slot1/SelfButton
wait 0.5
$(shot combine.png 540x960)
$(shot combine_full.png)
tap CombineForm/UpgradeButton
wait 1
$(shot combined.png 540x960)
save
quit
SCRIPT
jade_before="$(get JadeCoin)"
run "$(clock $copy_done)" "$work/copy.txt" "the copy claim"
[[ "$(get WritePos_1)" == -1 && -z "$(get WriteStartTime_0)" ]] || fail "the desk was not freed"
[[ "$(get BookCount_1)" == 0 && "$(get BookCount_2)" == 1 ]] \
    || fail "books after the double claim and combining: book 1 '$(get BookCount_1)', book 2 '$(get BookCount_2)'"
python3 -c "import sys; sys.exit(abs(float('$(get JadeCoin)') - ($jade_before - $combine_cost)) > 1e-9)" \
    || fail "$(get JadeCoin) jade after combining for $combine_cost from $jade_before"
grep -q '"QZ_BookCombine"' "$save/analytics.jsonl" || fail "no combining analytics line"
# ---- The statue: its exercise-time bonus, raised with jade, shortens the next exercise.
bonus_cost="$(awk -F'\t' '!/^#/ && $2 == 11 { split($7, c, ","); print c[1]; exit }' "$tables/SculptureUpgrade.txt")"
bonus="$(awk -F'\t' '!/^#/ && $2 == 11 { split($6, v, ","); print v[1]; exit }' "$tables/SculptureUpgrade.txt")"
[[ -n "$bonus_cost" && -n "$bonus" ]] || fail "the tables do not give the exercise-time bonus"
statue_at=$((copy_done + 5))
echo "wait 1" >"$work/look.txt"; echo "quit" >>"$work/look.txt"
run "$(clock $statue_at)" "$work/look.txt" "the look at the statue"
statue="$(grep -oE "'Statue \[-?[0-9]+\]' shows sculpture 3" "$work/last.log" | head -1 | cut -d"'" -f2)"
[[ -n "$statue" ]] || fail "no statue of sculpture 3 in the club"
cat >"$work/statue.txt" <<SCRIPT
wait 1
drag 100 1000 1000 1000
wait 0.5
drag 100 1000 1000 1000
wait 1
$(shot statue.png 540x960)
tapobject $statue
wait 1.5
$(shot sculpture.png 540x960)
$(shot sculpture_full.png)
tap SculptureForm/Buff2/BtnUpgrade
wait 1
$(shot raisedbonus.png 540x960)
tap SculptureForm/BtnClose
wait 0.5
tap GameForm/ExerciseButton
wait 1
tap ExcerciseForm/Place0/AddPanel/AddButton
wait 1.5
$(shot shorter.png 540x960)
tap RoleChooseForm/Row0/UpgradeButton
wait 1.5
save
quit
SCRIPT
jade_before="$(get JadeCoin)"
run "$(clock $statue_at)" "$work/statue.txt" "the sculpture raise"
[[ "$(get SculptureLevel_3)" == *'{"Attribute":11,"Level":1}'* ]] || fail "the bonus was not raised: $(get SculptureLevel_3)"
python3 -c "import sys; sys.exit(abs(float('$(get JadeCoin)') - ($jade_before - $bonus_cost)) > 1e-9)" \
    || fail "$(get JadeCoin) jade after a bonus of $bonus_cost from $jade_before"
grep -q '"QZ_Sculpture"' "$save/analytics.jsonl" || fail "no sculpture analytics line"
# The exercise now takes the table's time less the bonus: claimable 20 s before the table's time.
start="$(get ExcerciseStartTime_0)"
claim_at="$(python3 -c "
import datetime
s = datetime.datetime.strptime('$start', '%Y-%m-%d %H:%M:%S')
print((s + datetime.timedelta(seconds=$exp_cd * 60 - 20)).strftime('%Y-%m-%d %H:%M:%S'))")"
python3 -c "import sys; sys.exit(not ($exp_cd * 60 * (1 - $bonus) < $exp_cd * 60 - 20))" || fail "the bonus is too small to show"
exp_before="$(get TutorExp_1)"
cat >"$work/early_claim.txt" <<SCRIPT
wait 1
tap GameForm/ExerciseButton
wait 1
tap ExcerciseForm/Place0/RolePanel/ClaimPanel/ClaimButton
wait 3.5
save
quit
SCRIPT
run "$claim_at" "$work/early_claim.txt" "the claim of the shorter exercise"
[[ "$(get TutorExp_1)" == $((exp_before + exp_add)) ]] || fail "experience '$(get TutorExp_1)' after the shorter exercise, was $exp_before"
keep_shots
echo "ok: bought for $cost jade, claimed $gain experience, raised to level 2 with $((gain - need)) left, copied twice, combined for $combine_cost jade, raised a bonus for $bonus_cost jade"
