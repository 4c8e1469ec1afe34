#!/usr/bin/env bash
# A new player's first tutorial steps, played with taps only on a fresh save folder: the opening
# story, then each step's tap on what the overlay's hole shows (a scene object or a form's part).
# Each step saves the next "StepId" and reports "QZ_Guide". KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"
mkdir -p "$save"
probe_screenshots

lines="$(awk -F'\t' '!/^#/ && $3 == 1' "$tables/MainStory.txt" | wc -l)"
(( lines >= 1 )) || fail "club 1 has no story lines"

# The club's first quest: building its first arena, done in step 0.
quest="$(awk -F'\t' '!/^#/ && $9 == 1 { print $2; exit }' "$tables/Task.txt")"
script="$work/steps.txt"
{
    # The opening story: a tap per typed line.
    echo "wait 4"
    for (( i = 1; i <= lines; ++i )); do
        echo "tap MainStoryForm/ImgBoard"
        echo "wait 2"
    done
    # Step 0: the welcome is tapped away, then the hole shows the first plot, then the build form's
    # first row.
    echo "wait 2"
    echo "tap GuideForm/ImgMask"
    echo "wait 3"
    shot step0_plot.png
    shot step0_plot_540.png 540x960
    echo "tapobject TrainingArea1"
    echo "wait 2"
    shot step0_build.png
    shot step0_build_540.png 540x960
    echo "tap BuildForm/Item_Build_0/BtnBuy"
    # Step 1: a first visitor walks in, registers and trains; then its arena's teaching income is
    # raised past level 5 and the form closed.
    echo "wait 40"
    shot step1_arena.png
    shot step1_arena_540.png 540x960
    echo "tapobject TrainingArea1"
    echo "wait 2"
    for (( i = 0; i < 6; ++i )); do
        echo "tap ExerciseUpgradeForm/Item_Attribute3/UpgradeButton"
        echo "wait 0.5"
    done
    shot step1_close.png
    shot step1_close_540.png 540x960
    echo "tap ExerciseUpgradeForm/BtnClose"
    # Step 2: the first reception desk, raised past level 2.
    echo "wait 4"
    shot step2_desk.png
    shot step2_desk_540.png 540x960
    echo "tapobject Counter"
    echo "wait 2"
    for (( i = 0; i < 2; ++i )); do
        echo "tap ReceptionUpgradeForm/Row0/UpgradeButton"
        echo "wait 0.5"
    done
    echo "tap ReceptionUpgradeForm/BtnClose"
    # Step 3: recruiting, raised past level 1.
    echo "wait 4"
    shot step3_recruit.png
    shot step3_recruit_540.png 540x960
    echo "tapobject RecruitPosition"
    echo "wait 2"
    echo "tap RecruitUpgradeForm/UpgradeButton"
    echo "wait 0.5"
    echo "tap RecruitUpgradeForm/BtnClose"
    # Step 4: the quest button, then the first quest (building the first arena, done) is claimed.
    echo "wait 3"
    shot step4_task.png
    shot step4_task_540.png 540x960
    echo "tap GameForm/BtnTask"
    echo "wait 2"
    echo "tap TaskForm/BtnClaim"
    echo "wait 2"
    echo "save"
} > "$script"

set +e
log="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$script" --log-level warning 2>&1)"
code=$?
set -e
[[ $code -eq 0 ]] || fail "the run ended with $code: $log"
expect_clean_log "$log" "the tutorial run"
[[ "$(get Story_1)" == 1 ]] || fail "Story_1 is '$(get Story_1)'"
[[ "$(get StepId)" == 5 ]] || fail "StepId is '$(get StepId)' after step 4: $log"
club="$(get ClubInfo_1)"
python3 - "$club" <<'PY' || fail "the club after the steps: $club"
import json, sys
club = json.loads(sys.argv[1])
level = lambda info, attribute: [a["Level"] for a in info["Attributes"] if a["Attribute"] == attribute][0]
assert len(club["Arenas"]) == 1, "one arena"
assert level(club["Arenas"][0], 3) > 5, "teaching income"
assert level(club["Receptions"][0], 1) > 2, "desk 0"
assert level(club["Recruit"], 1) > 1, "recruiting"
PY
[[ "$(get "IsTaskFinished_$quest")" == 1 ]] || fail "the first quest $quest was not claimed"
steps="$(grep -o '"event":"QZ_Guide"[^}]*' "$save/analytics.jsonl" | wc -l)"
[[ "$steps" == 5 ]] || fail "$steps QZ_Guide events: $(cat "$save/analytics.jsonl")"
keep_shots
if ((shots)); then
    for f in step0_plot step0_build step1_arena step1_close step2_desk step3_recruit step4_task; do
        expect_png "$work/$f.png"
        expect_png "$work/${f}_540.png" 540x960
    done
fi

# Ten minutes more: the club lives on its own, with no error.
printf 'wait 600\nsave\n' > "$work/later.txt"
coins="$(get CoinCount_1)"
log="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/later.txt" --log-level info 2>&1)" ||
    fail "the later run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the ten minutes after the steps"
grep -q "A visitor registers" <<<"$log" || fail "no visitor registered in ten minutes"
grep -q "ends training" <<<"$log" || fail "no visitor trained in ten minutes"
[[ "$(get StepId)" == 5 ]] || fail "StepId moved to $(get StepId)"
python3 -c "import sys; sys.exit(0 if float('$(get CoinCount_1)') > float('$coins') else 1)" ||
    fail "coins went from $coins to $(get CoinCount_1) in ten minutes"

# A run ended in the middle of step 1 starts again at step 1.
save="$work/resume"
mkdir -p "$save"
sed -n '1,/^tap BuildForm/p' "$script" > "$work/first.txt"
printf 'wait 10\nquit\n' >> "$work/first.txt"
"$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/first.txt" --log-level error || fail "the first run failed"
[[ "$(get StepId)" == 1 ]] || fail "StepId is '$(get StepId)' after quitting in step 1"
sed -n '/^tap BuildForm/,/^tap ExerciseUpgradeForm\/BtnClose/p' "$script" | tail -n +2 > "$work/again.txt"
printf 'wait 2\nsave\n' >> "$work/again.txt"
log="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/again.txt" --log-level warning 2>&1)" ||
    fail "the resumed run failed: $log"
expect_clean_log "$log" "the resumed run"
[[ "$(get StepId)" == 2 ]] || fail "StepId is '$(get StepId)' after the resumed step 1"
echo "ok"
