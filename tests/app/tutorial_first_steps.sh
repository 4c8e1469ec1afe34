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
    echo "wait 2"
    echo "save"
} > "$script"

set +e
log="$("$game" --headless --save-dir "$save" --script "$script" --log-level warning 2>&1)"
code=$?
set -e
[[ $code -eq 0 ]] || fail "the run ended with $code: $log"
expect_clean_log "$log" "the tutorial run"
[[ "$(get Story_1)" == 1 ]] || fail "Story_1 is '$(get Story_1)'"
[[ "$(get StepId)" == 4 ]] || fail "StepId is '$(get StepId)' after step 3: $log"
keep_shots
echo "ok"
