#!/usr/bin/env bash
# An adventure run of club 1's first chapter (stone doors, 3 force trainees needed). The map's own form
# comes later; the run screen opened by hand starts the map's current chapter with every trainee of
# its kind. Seed 8 wins the draw: the chapter is saved passed in "AdventureInfo_1", the trainees are
# used up and the claim pays the chapter's coins and jade once, the video claim twice. Seed 7 loses:
# the dead leave the pool, the chapter stays open and nothing is paid. Fast-forward halves the run.
# KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
put InnerTraineeCount_1_Force int 3
cp -r "$save" "$work/prepared"

coin="$(cell Chapter 101 10)"
jade="$(cell Chapter 101 11)"
need="$(cell Chapter 101 8)"
[[ "$coin" == 300 && "$jade" == 5 && "$need" == 3 ]] || fail "chapter 101 is not the one this run expects"
coins_before="$(get CoinCount_1)"
jade_before="$(get JadeCoin)"
probe_screenshots

# $1 seed, $2 the lines after the result; prints the log.
run() {
    rm -rf "$save"
    cp -r "$work/prepared" "$save"
    cat >"$work/run.txt" <<SCRIPT
wait 3
open AdventureForm
wait 0.5
${3:-}
wait 30
$2
wait 3
quit
SCRIPT
    "$game" --headless --save-dir "$save" --seed "$1" --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
        --log-level info 2>&1 || fail "the run with seed $1 failed"
}
passed() { get AdventureInfo_1 | python3 -c 'import json,sys; print(json.load(sys.stdin)["ChapterInfos"][0]["Passed"])'; }
# The run time of the log $1 in whole seconds.
seconds() { sed -n 's/.*adventure run of chapter 101 [a-z]* after \([0-9]*\) s.*/\1/p' <<<"$1"; }

# ---- A pass claimed once; a second tap pays nothing more.
log="$(run 8 "$(shot result.png 540x960)
tap AdventureForm/PanelResult/Frame/BtnClaim" "wait 5.5
$(shot doors.png 540x960)
$(shot doors_full.png)")"
expect_clean_log "$log" "the passing run" warning
grep -q "chapter 101 passed after .* with 3 of 3" <<<"$log" || fail "seed 8 did not pass: $(grep -m2 'adventure run' <<<"$log")"
[[ "$(passed)" == True ]] || fail "the pass was not saved: $(get AdventureInfo_1)"
[[ "$(get InnerTraineeCount_1_Force)" == 0 ]] || fail "the adventurers of a pass stay in the pool"
(($(get CoinCount_1) == coins_before + coin)) || fail "the claim paid $(($(get CoinCount_1) - coins_before)) coins"
(($(get JadeCoin) == jade_before + jade)) || fail "the claim paid $(($(get JadeCoin) - jade_before)) jade"
normal="$(seconds "$log")"

# ---- A pass claimed twice with the video.
log="$(run 8 "tap AdventureForm/PanelResult/Frame/BtnAdClaim
video completed")"
expect_clean_log "$log" "the video claim" warning
(($(get CoinCount_1) == coins_before + 2 * coin)) || fail "the video claim paid $(($(get CoinCount_1) - coins_before)) coins"
(($(get JadeCoin) == jade_before + 2 * jade)) || fail "the video claim paid $(($(get JadeCoin) - jade_before)) jade"

# ---- A fail: the dead leave the pool, the chapter stays open, the back button pays nothing.
log="$(run 7 "$(shot failed.png 540x960)
tap AdventureForm/PanelResult/Frame/BtnBack" "wait 6.3
$(shot death.png 540x960)")"
expect_clean_log "$log" "the failing run" warning
grep -q "chapter 101 failed after .* with 2 of 3" <<<"$log" || fail "seed 7 did not fail: $(grep -m2 'adventure run' <<<"$log")"
[[ "$(passed)" == False ]] || fail "a failed run passed the chapter"
[[ "$(get InnerTraineeCount_1_Force)" == 2 ]] || fail "the dead adventurer is still in the pool"
(($(get CoinCount_1) == coins_before)) || fail "a failed run paid coins"

# ---- Fast-forward: the same run in about half the time.
log="$(run 8 "tap AdventureForm/PanelResult/Frame/BtnClaim" "tap AdventureForm/BtnFastForward")"
fast="$(seconds "$log")"
[[ -n "$normal" && -n "$fast" ]] || fail "no run time logged"
((fast * 2 >= normal - 2 && fast * 2 <= normal + 2)) || fail "fast-forward took $fast s against $normal s"

keep_shots
if ((shots)); then
    for f in result doors failed death; do expect_png "$work/$f.png" 540x960; done
    expect_png "$work/doors_full.png"
fi
echo "ok: passed and claimed once and twice, failed with its dead counted, fast-forward $fast s against $normal s"
