#!/usr/bin/env bash
# An adventure run of club 1's first chapter (stone doors, 3 force trainees needed). The map's own form
# comes later; the run screen opened by hand starts the map's current chapter with every trainee of
# its kind. Seed 8 wins the draw: the chapter is saved passed in "AdventureInfo_1", the trainees are
# used up and the claim pays the chapter's coins and jade once, the video claim twice. Seed 4 loses:
# two fall at the doors, the dead leave the pool, the chapter stays open and nothing is paid.
# Fast-forward doubles the configured run speed: the run takes half the time, and a quarter with the
# run speed set to 2 (fast-forward then runs at 4x). The same chapter laid over the stone river and
# the mountain (a copy of the tables) plays through those areas too, and a chapter that wins a statue
# shows the statue's popup before its result.
# KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"
shipped_game="$game"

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

# $1 seed, $2 the lines after the result, $3 the lines once the group is on its way; prints the log.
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
$(shot result_full.png)
tap AdventureForm/PanelResult/Frame/BtnClaim" "$(shot loading.png 540x960)
wait 6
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
log="$(run 4 "$(shot failed.png 540x960)
$(shot failed_full.png)
tap AdventureForm/PanelResult/Frame/BtnBack" "wait 8
$(shot death.png 540x960)
$(shot death_full.png)")"
expect_clean_log "$log" "the failing run" warning
grep -q "chapter 101 failed after .* with 1 of 3" <<<"$log" || fail "seed 4 did not fail: $(grep -m2 'adventure run' <<<"$log")"
[[ "$(passed)" == False ]] || fail "a failed run passed the chapter"
[[ "$(get InnerTraineeCount_1_Force)" == 1 ]] || fail "the dead adventurers are still in the pool"
(($(get CoinCount_1) == coins_before)) || fail "a failed run paid coins"

# ---- Fast-forward: the same run in about half the time.
log="$(run 8 "tap AdventureForm/PanelResult/Frame/BtnClaim" "tap AdventureForm/BtnFastForward")"
fast="$(seconds "$log")"
[[ -n "$normal" && -n "$fast" ]] || fail "no run time logged"
((fast * 2 >= normal - 2 && fast * 2 <= normal + 2)) || fail "fast-forward took $fast s against $normal s"

# ---- A copy of the tables: run speed 2, so fast-forward is 4x.
install_copy "$work/copy"
game="$work/copy/pavondel"
tables="$work/copy/Assets/Game/DataTables"
set_param GameSpeed 2
log="$(run 8 "tap AdventureForm/PanelResult/Frame/BtnClaim" "tap AdventureForm/BtnFastForward")"
expect_clean_log "$log" "the 4x run" warning
fastest="$(seconds "$log")"
[[ -n "$fastest" ]] || fail "no run time logged at 4x"
((fastest * 4 >= normal - 3 && fastest * 4 <= normal + 3)) || fail "4x took $fastest s against $normal s"
set_param GameSpeed 1

# ---- The copy's first chapter wins statue 1: it is saved, its popup comes first and is unveiled by
# a tap; the result and the claim follow once it is closed.
awk -F'\t' -v OFS='\t' '!/^#/ && $2 == 1 { $5 = 101 } { print }' "$tables/Sculpture.txt" >"$work/Sculpture.txt" &&
    mv "$work/Sculpture.txt" "$tables/Sculpture.txt"
[[ "$(cell Sculpture 1 4)" == 101 ]] || fail "the copy's statue 1 is not won by chapter 101"
log="$(run 8 "$(shot statue.png 540x960)
$(shot statue_full.png)
tap NewTreasureForm/Frame/BtnTreasure
wait 1
$(shot statue_unveiled.png 540x960)
tap NewTreasureForm/Frame/BtnConfirm
wait 2
tap AdventureForm/PanelResult/Frame/BtnClaim")"
expect_clean_log "$log" "the run that wins a statue" warning
[[ -n "$(get SculptureLevel_1)" ]] || fail "the statue won was not saved"
(($(get CoinCount_1) == coins_before + coin)) || fail "the claim after the statue paid $(($(get CoinCount_1) - coins_before)) coins"
awk -F'\t' -v OFS='\t' '!/^#/ && $2 == 1 { $5 = 110 } { print }' "$tables/Sculpture.txt" >"$work/Sculpture.txt" &&
    mv "$work/Sculpture.txt" "$tables/Sculpture.txt"

# ---- The first chapter over the stone river, then over the mountain, with 5 of their kind.
# $1 the kind, $2 its area's row; prints the log.
run_over() {
    awk -F'\t' -v OFS='\t' -v e="$2" '!/^#/ && $2 == 101 { $15 = e } { print }' "$tables/Chapter.txt" \
        >"$work/Chapter.txt" && mv "$work/Chapter.txt" "$tables/Chapter.txt"
    [[ "$(cell Chapter 101 14)" == "$2" ]] || fail "the copy's chapter 101 does not run over area $2"
    rm -rf "$work/prepared"
    rm -rf "$save"
    new_save_at_step 20
    put "InnerTraineeCount_1_$1" int 5
    cp -r "$save" "$work/prepared"
    run 4 "" "wait 7
$(shot "$1.png" 540x960)
$(shot "${1}_full.png")
wait 2.5
$(shot "${1}_death.png" 540x960)"
}
for kind in Agility:4 Skill:5; do
    log="$(run_over "${kind%%:*}" "${kind##*:}")"
    expect_clean_log "$log" "the run over area ${kind##*:}" warning
    grep -qE "chapter 101 (passed|failed) after .* of 5" <<<"$log" ||
        fail "the run over area ${kind##*:} did not end: $(grep -m2 'adventure run' <<<"$log")"
    [[ "$(get "InnerTraineeCount_1_${kind%%:*}")" -lt 5 ]] || fail "nobody was lost or used up over area ${kind##*:}"
done
game="$shipped_game"

keep_shots
if ((shots)); then
    for f in result loading doors failed death Agility Agility_death Skill Skill_death statue statue_unveiled; do
        expect_png "$work/$f.png" 540x960
    done
    for f in result doors failed death Agility Skill statue; do expect_png "$work/${f}_full.png"; done
fi
echo "ok: passed and claimed once and twice, failed with its dead counted, fast-forward $fast s and 4x $fastest s against $normal s, river and mountain played"
