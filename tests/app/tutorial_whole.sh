#!/usr/bin/env bash
# The tutorial from a fresh save folder with taps only, over several runs of the game: the opening
# story and steps 0 to 4, a second arena, the inner pool (step 5), switching (step 6), the adventure
# map and a run (step 7), the sculpture (step 8; its statue, won by a later chapter, is put in the
# save), a third arena, the robbers and their form (step 10), the club map (step 11), and the story
# books' lesson once an arena's places are raised. Then club 2 (the save moved there as the map's
# unlock would, which asks for chapters the lessons do not play): a tutor (12), the first battle (13),
# the exercise with a book (14), the tutor's raise (15) and the duel (16); club 3: copying (17) and
# combining (18); club 4: the library (19), and "StepId" is 20.
# Runs end in the middle of steps 5, 11, 13 and 17, and the next start goes on from the right place.
# Every advance is in analytics.jsonl as "QZ_Guide"; no run logs an error.
# KEEP_SHOTS=DIR keeps one screenshot of each lesson.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"
mkdir -p "$save"
probe_screenshots
started=$SECONDS

# Runs the script $1 at the clock $2; the log of warnings and errors is checked for errors.
play() {
    local log
    log="$("$game" --headless --save-dir "$save" --seed 7 --clock "$2" --script "$1" --log-level warning 2>&1)" ||
        fail "the run of $(basename "$1") failed: $(tail -5 <<<"$log")"
    expect_clean_log "$log" "the run of $(basename "$1")"
}
step() { get StepId; }

# ---- Run 1: the opening story and steps 0 to 4; then a second arena, and the game ends while the
# inner-pool visitor of step 5 walks.
lines="$(awk -F'\t' '!/^#/ && $3 == 1' "$tables/MainStory.txt" | wc -l)"
{
    echo "wait 4"
    for ((i = 1; i <= lines; ++i)); do
        echo "tap MainStoryForm/ImgBoard"
        echo "wait 2"
    done
    cat <<'SCRIPT'
wait 2
tap GuideForm/ImgMask
wait 3
tapobject TrainingArea1
wait 2
tap BuildForm/Item_Build_0/BtnBuy
wait 40
tapobject TrainingArea1
wait 2
SCRIPT
    for ((i = 0; i < 6; ++i)); do
        echo "tap ExerciseUpgradeForm/Item_Attribute3/UpgradeButton"
        echo "wait 0.5"
    done
    cat <<SCRIPT
tap ExerciseUpgradeForm/BtnClose
wait 4
tapobject Counter
wait 2
tap ReceptionUpgradeForm/Row0/UpgradeButton
wait 0.5
tap ReceptionUpgradeForm/Row0/UpgradeButton
wait 0.5
tap ReceptionUpgradeForm/BtnClose
wait 4
tapobject RecruitPosition
wait 2
tap RecruitUpgradeForm/UpgradeButton
wait 0.5
tap RecruitUpgradeForm/BtnClose
wait 3
tap GameForm/BtnTask
wait 2
tap TaskForm/BtnClaim
wait 2
tap TaskForm/BtnClose
wait 90
save
quit
SCRIPT
} >"$work/run1.txt"
play "$work/run1.txt" "2026-04-01 09:00:00"
[[ "$(step)" == 5 ]] || fail "StepId is '$(step)' after steps 0 to 4, expected 5"
cat >"$work/run1b.txt" <<SCRIPT
wait 1
drag 800 1000 200 1000
wait 1
tapobject TrainingArea2
wait 2
tap BuildForm/Item_Build_1/BtnBuy
wait 2
drag 200 1000 800 1000
wait 1
$(shot inner_pool.png 540x960)
$(shot inner_pool_big.png)
quit
SCRIPT
play "$work/run1b.txt" "2026-04-01 09:08:00"
[[ "$(step)" == 5 ]] || fail "StepId is '$(step)' with the inner-pool visitor walking, expected 5"

# ---- Run 2: step 5 again from its beginning, then switching, and the adventure of step 7: five
# picked on the map and a run of its first chapter.
cat >"$work/run2.txt" <<SCRIPT
wait 40
wait 6
tapobject TransformPanel
wait 2
tap PersonSwitchForm/RowForce/BtnSwitch
tap PersonSwitchForm/RowForce/BtnSwitch
tap PersonSwitchForm/RowForce/BtnSwitch
tap PersonSwitchForm/RowForce/BtnSwitch
tap PersonSwitchForm/RowForce/BtnSwitch
wait 1
$(shot switching.png 540x960)
$(shot switching_big.png)
tap PersonSwitchForm/BtnSwitchImmediately
wait 2
tap PersonSwitchForm/BtnClose
wait 4
tap GameForm/BtnAdventure
wait 2
$(for ((i = 0; i < 5; ++i)); do echo "tap AdventureMapForm/BtnPlus"; echo "wait 0.3"; done)
wait 1
$(shot adventure.png 540x960)
$(shot adventure_big.png)
tap AdventureMapForm/BtnStart
wait 40
tap AdventureForm/PanelResult/Frame/BtnClaim
wait 5
save
quit
SCRIPT
play "$work/run2.txt" "2026-04-01 09:10:00"
[[ "$(step)" == 8 ]] || fail "StepId is '$(step)' after the adventure, expected 8"
[[ -n "$(get AdventureInfo_1)" ]] || fail "the adventure was not saved"

# ---- Run 3: the first statue is won by a later chapter of the map; the save is given it here, as
# that chapter would, and the sculpture step raises its first bonus. The club then earns for its
# third arena.
put SculptureLevel_1 string "$(python3 -c '
import csv, json, sys
rows = [r for r in csv.reader(open(sys.argv[1]), delimiter="\t") if r and not r[0].startswith("#")]
print(json.dumps({"Id": 1, "Attributes": [{"Attribute": int(r[3]), "Level": 0} for r in rows if r[2] == "1"]},
                 separators=(",", ":")))' "$tables/SculptureUpgrade.txt")"
put JadeCoin string 100
echo "wait 2" >"$work/look.txt"
echo "quit" >>"$work/look.txt"
statue="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:20:00" --script "$work/look.txt" \
    --log-level info 2>&1 | grep -oE "'Statue \[-?[0-9]+\]' shows sculpture 1" | head -1 | cut -d"'" -f2)"
[[ -n "$statue" ]] || fail "the statue of sculpture 1 is not in the club"
cat >"$work/run3.txt" <<SCRIPT
wait 6
tapobject $statue
wait 3
$(shot sculpture.png 540x960)
$(shot sculpture_big.png)
tap SculptureForm/Buff0/BtnUpgrade
wait 2
tap SculptureForm/BtnClose
wait 1
wait 4000
save
quit
SCRIPT
play "$work/run3.txt" "2026-04-01 09:20:00"
[[ "$(step)" == 10 ]] || fail "StepId is '$(step)' after the sculpture, expected 10"
[[ "$(get SculptureLevel_1)" == *'"Level":1'* ]] || fail "the first bonus was not raised: $(get SculptureLevel_1)"

# ---- Run 4: the third arena; the robbers of step 10 come. Run 5 beats them (the spot they stand on
# is what the player sees) and opens the map, and ends before a club is chosen.
cat >"$work/run4.txt" <<'SCRIPT'
wait 1
drag 540 500 540 1100
wait 1
drag 200 1000 600 1000
wait 1
tapobject TrainingArea3
wait 2
tap BuildForm/Item_Build_2/BtnBuy
wait 40
save
quit
SCRIPT
play "$work/run4.txt" "2026-04-01 10:40:00"
spot="$(get RobberInfo_1 | python3 -c 'import json,sys; print(json.load(sys.stdin)["Robbers"][0]["Position"] + 1)')" ||
    fail "no robber came for step 10: '$(get RobberInfo_1)'"
{
    cat <<SCRIPT
wait 3
tap GameForm/BtnRobber
wait 2
$(shot robber_form.png 540x960)
tap GuideForm/ImgMask
wait 2
tap RobberForm/BtnClose
wait 3
SCRIPT
    shot robber.png 540x960
    shot robber_big.png
    for ((i = 0; i < 8; ++i)); do
        echo "tapobject Robber$spot"
        echo "wait 0.3"
        # The last blow opens the reward form over the club.
        [[ $i -lt 4 ]] || break
    done
    cat <<SCRIPT
wait 2
tap RobberKillForm/BtnAdClaim
wait 3
tap GameForm/BtnMap
wait 2
$(shot map.png 540x960)
quit
SCRIPT
} >"$work/run5.txt"
play "$work/run5.txt" "2026-04-01 10:42:00"
[[ -z "$(get RobberInfo_1)" ]] || fail "the robbers were not beaten: $(get RobberInfo_1)"
[[ "$(step)" == 11 ]] || fail "StepId is '$(step)' with the map open, expected 11"

# ---- Run 6: step 11 from its beginning; then an arena's places are raised and the story books'
# lesson follows: the story page, its second book (locked) and a tap.
cat >"$work/run6.txt" <<SCRIPT
wait 3
tap GameForm/BtnMap
wait 2
tap MapForm/MapItem2
wait 2
tap MapForm/BtnBack
wait 2
drag 300 800 700 800
wait 0.5
drag 540 500 540 800
wait 1
tapobject TrainingArea1
wait 2
tap ExerciseUpgradeForm/Item_Attribute1/UpgradeButton
wait 1
tap ExerciseUpgradeForm/BtnClose
wait 3
tap GameForm/StoryButton
wait 2
tap StoryForm/Book1
wait 3
$(shot story_step.png 540x960)
$(shot story_step_big.png)
tap GuideForm/ImgMask
wait 1
tap StoryForm/ReturnButton
wait 2
save
quit
SCRIPT
play "$work/run6.txt" "2026-04-01 10:44:00"
[[ "$(step)" == 12 ]] || fail "StepId is '$(step)' after the club map, expected 12"
[[ "$(get HasGuidedStory)" == 1 ]] || fail "HasGuidedStory is '$(get HasGuidedStory)'"

# ---- Club 2: unlocking it asks for chapters of the adventure map the lessons do not play, so the save
# is moved there as the map's unlock would, with its opening story read and two arenas built.
put CurrentClubId int 2
put MapUnlocked_2 int 1
put Story_2 int 1
"$game" --headless --save-dir "$save" --frames 30 --log-level error
arenas=""
for i in 0 1; do
    arenas+="${arenas:+,}{\"Index\":$i,\"Type\":$((i + 1)),\"Level\":0,\"Decorations\":[],"
    arenas+="\"Attributes\":[{\"Attribute\":1,\"Level\":1},{\"Attribute\":3,\"Level\":1},{\"Attribute\":2,\"Level\":1}]}"
done
add_arena_json "$arenas" 2
put JadeCoin string 200

# ---- Run 7: a tutor is unlocked (step 12) and the first battle fought (step 13); the game ends on
# the battle's result screen.
cat >"$work/run7.txt" <<SCRIPT
wait 4
tap GameForm/BarButton
wait 2
tap BarForm/Tutor1
wait 2
$(shot tutor_hall.png 540x960)
$(shot tutor_hall_big.png)
tap BarForm/UnlockButton
wait 2
tap TutorUnlockForm/ConfirmButton
wait 2
tap BarForm/BtnClose
wait 3
tap GameForm/BattleButton
wait 2
tap BattleForm/StartButton
wait 8
tapobject BattleTutor0
wait 4
$(shot battle.png 540x960)
tap BattleContainerForm/StartButton
wait 90
save
quit
SCRIPT
play "$work/run7.txt" "2026-04-01 11:00:00"
[[ "$(step)" == 14 ]] || fail "StepId is '$(step)' after the first battle, expected 14"

# ---- Run 8: the exercise with a book (step 14), the tutor's raise (step 15) and the challenger's
# duel (step 16), whose pin the lesson holds for its tips.
cat >"$work/run8.txt" <<SCRIPT
wait 6
tapobject ExcerciseArea
wait 2
tap ExcerciseForm/Place0/AddPanel/AddButton
wait 2
tap RoleChooseForm/AddButton
wait 2
tap BookForm/Row0/ChooseButton
wait 2
tap RoleChooseForm/Row0/UpgradeButton
wait 2
tap ExcerciseForm/ReduceButton
wait 2
tap ExcerciseForm/Place0/RolePanel/ClaimPanel/ClaimButton
wait 4
tap ExcerciseForm/BtnClose
wait 3
tap GameForm/BarButton
wait 2
tap BarForm/UpgradeButton
wait 2
tap BarForm/BtnClose
wait 3
tap GameForm/BtnKick
wait 3
tap GuideForm/ImgMask
wait 2
tap ChallengeForm/Item2
wait 2
tap ChallengeForm/BattleButton
wait 15
$(shot duel.png 540x960)
$(shot duel_big.png)
tap GuideForm/ImgMask
wait 8
tap ChallengeForm/ConfirmButton
wait 20
tap ChallengeWinForm/AdButton
wait 3
save
quit
SCRIPT
play "$work/run8.txt" "2026-04-01 11:10:00"
[[ "$(step)" == 17 ]] || fail "StepId is '$(step)' after the duel, expected 17"
[[ "$(get TutorLevel_1)" == 2 ]] || fail "the tutor was not raised: level '$(get TutorLevel_1)'"

# ---- Club 3, moved to as the map would: a book is copied at the first desk (step 17); the game ends
# with the writing form still open after the claim, and the next start goes on with combining its
# two copies (step 18).
put CurrentClubId int 3
put MapUnlocked_3 int 1
put Story_3 int 1
"$game" --headless --save-dir "$save" --frames 30 --log-level error
cat >"$work/run9.txt" <<SCRIPT
wait 6
tapobject WriteArea
wait 2
tap WriteForm/Desk0/AddButton
wait 2
tap WriteRoleForm/Row0/AssignButton
wait 2
tap WriteForm/SpeedUpButton
wait 2
$(shot writing.png 540x960)
$(shot writing_big.png)
tap WriteForm/Desk0/ClaimPanel/ClaimButton
wait 2
tap DoubleBookForm/AdButton
wait 2
save
quit
SCRIPT
play "$work/run9.txt" "2026-04-01 11:30:00"
[[ "$(step)" == 18 ]] || fail "StepId is '$(step)' after the copy's claim, expected 18"
cat >"$work/run10.txt" <<SCRIPT
wait 4
tap GameForm/CombineButton
wait 2
tap CombineForm/Slot1/SelfButton
wait 2
tap CombineForm/UpgradeButton
wait 3
save
quit
SCRIPT
play "$work/run10.txt" "2026-04-01 11:32:00"
[[ "$(step)" == 19 ]] || fail "StepId is '$(step)' after combining, expected 19"
(($(get BookCount_2) > 0)) || fail "combining made no book 2: '$(get BookCount_2)'"

# ---- Club 4, moved to the same way with an arena: the library (step 19) ends the tutorial.
put CurrentClubId int 4
put MapUnlocked_4 int 1
put Story_4 int 1
"$game" --headless --save-dir "$save" --frames 30 --log-level error
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":1},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}' 4
cat >"$work/run11.txt" <<SCRIPT
wait 6
tapobject ExclusiveArea
wait 3
$(shot library.png 540x960)
$(shot library_big.png)
tap GuideForm/ImgMask
wait 2
save
quit
SCRIPT
play "$work/run11.txt" "2026-04-01 11:40:00"
[[ "$(step)" == 20 ]] || fail "StepId is '$(step)' after the library, expected 20"

# ---- Every advance once, in order.
statuses="$(grep -o '"event":"QZ_Guide","properties":{"QZ_status":"[0-9]*"' "$save/analytics.jsonl" |
    grep -o '[0-9]*"$' | tr -d '"' | tr '\n' ' ')"
[[ "$statuses" == "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 " ]] || fail "QZ_Guide events: '$statuses'"
keep_shots
if ((shots)); then
    for f in inner_pool switching adventure sculpture robber_form robber map story_step tutor_hall duel writing library; do
        expect_png "$work/$f.png" 540x960
    done
fi
echo "steps 0 to 19 and the story lesson in $((SECONDS - started)) s"
echo "ok"
