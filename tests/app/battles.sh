#!/usr/bin/env bash
# Battles from the main screen, with taps only: a player in club 2 with the five tutors of the club
# bought opens the chooser with the battle button, starts the next battle, places the tutors with the
# automatic placing and starts each round. Every win pays the battle's jade and counts its book, the
# next battle is saved, and winning a chapter's last battle saves its title bonus. After the free
# battles the chooser shows the recovery wait; once the wait runs out while it is open, it starts
# again; back in the club the chapter's new title is announced and the title overview lists it.
# A lost battle pays nothing and sends the player back to the club, but counts against the free
# battles. KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# ---- The prepared save: past the tutorial, club 2 entered once, its five tutors bought at level 3,
# no quest in the way (a reached quest's tip would cover the screen).
new_save_at_step 20
put CurrentClubId int 2
put Story_2 int 1
put MapUnlocked_2 int 1
"$game" --headless --save-dir "$save" --frames 30 --log-level error
for tutor in 1 2 3 4 5; do put "TutorLevel_$tutor" int 3; done
put CurrentTaskId_2 int -1
put JadeCoin string 0

free="$(awk -F'\t' '!/^#/ && $3 == "Battle_Times" { print $4 }' "$tables/Param.txt")"
recover="$(awk -F'\t' '!/^#/ && $3 == "Battle_Recover" { print $4 }' "$tables/Param.txt")"
[[ "$free" == 3 && -n "$recover" ]] || fail "the run expects 3 free battles, the table gives '$free'"
[[ "$(cell Battle 5 2)" == 1 && "$(cell Battle 6 2)" == 2 ]] || fail "battle 5 is not the last of chapter 1"

probe_screenshots

# One battle from the main screen: the chooser, Start, then per round the automatic placing and Start;
# a round takes under ten seconds, the round board between rounds under two.
battle() {
    local id="$1" rounds
    rounds="$(cell Battle "$id" 4)"
    echo "tap GameForm/BattleButton"
    echo "wait 1"
    if [[ "$id" == 1 ]]; then
        shot chooser.png 540x960
        shot chooser-big.png
    fi
    echo "tap BattleForm/StartButton"
    echo "wait 2"
    if [[ "$id" == 2 ]]; then
        # Back to the chooser before the start, and in again: the same field serves the screen.
        echo "tap BattleContainerForm/ConfigButton"
        echo "wait 0.5"
        echo "tap BattleContainerForm/BackButton"
        echo "wait 1"
        echo "tap BattleForm/StartButton"
        echo "wait 1"
    fi
    for ((r = 1; r <= rounds; r++)); do
        if [[ "$id" == 3 && "$r" == 1 ]]; then
            shot field.png 540x960
        fi
        echo "tap BattleContainerForm/ConfigButton"
        echo "wait 0.5"
        if [[ "$id" == 3 && "$r" == 1 ]]; then
            shot placed.png 540x960
            shot placed-big.png
        fi
        echo "tap BattleContainerForm/StartButton"
        if [[ "$id" == 3 && "$r" == 1 ]]; then
            # Mid-flight: the restraint's point particles on their way to the own board.
            echo "wait 2.6"
            shot scoring.png 540x960
            shot scoring-big.png
            echo "wait 9.7"
        else
            echo "wait 12.5"
        fi
    done
    if [[ "$id" == 3 ]]; then
        shot result.png 540x960
        shot result-big.png
    fi
    echo "tap BattleContainerForm/RewardButton"
    echo "wait 4"
    # A book won for the first time is shown in the club; the player closes it.
    local book
    book="$(cell Battle "$id" 8)"
    if [[ " $books_seen " != *" $book "* ]]; then
        books_seen+=" $book"
        [[ "$id" == 1 ]] && shot new_book.png 540x960
        echo "tap NewBookForm/CloseButton"
        echo "wait 1"
    fi
}
books_seen=""

{
    echo "wait 2"
    battle 1
    battle 2
    battle 3
    echo "tap GameForm/BattleButton"
    echo "wait 1"
    shot wait.png 540x960
    echo "save"
    echo "quit"
} >"$work/run1.txt"
log="$("$game" --headless --save-dir "$save" --seed 11 --clock "2026-05-01 10:00:00" --script "$work/run1.txt" \
    --log-level info 2>&1)" || fail "the first run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the first run" warning

reward() { python3 -c "print(sum(float(x) for x in '$*'.split()))"; }
expect_jade() {
    python3 - "$(get JadeCoin)" "$1" <<'PY' || exit 1
import sys
if abs(float(sys.argv[1]) - float(sys.argv[2])) > 1e-6:
    sys.exit(f"FAIL: the saved jade is {sys.argv[1]}, the won battles pay {sys.argv[2]}")
PY
}
expect_jade "$(reward "$(cell Battle 1 7)" "$(cell Battle 2 7)" "$(cell Battle 3 7)")"
[[ "$(get CurBattleId)" == 4 ]] || fail "the next battle is $(get CurBattleId), not 4"
[[ "$(get TmpBattleTimes)" == 3 && "$(get BattleTimes)" == 3 ]] || fail "three battles were not counted"
last="$(get LastBattleTime)"
[[ -n "$last" ]] || fail "the last battle's time was not saved"
books=0
for book in $(for b in 1 2 3; do cell Battle "$b" 8; done | sort -u); do books=$((books + $(get "BookCount_$book"))); done
((books == 3)) || fail "three battles counted $books books"
[[ -z "$(get RecruitSpeedAddition)" || "$(get RecruitSpeedAddition)" == 0 ]] ||
    fail "a title bonus was saved before the chapter's last battle"
grep -q 'QZ_Battle' "$save/analytics.jsonl" || fail "no battle analytics were sent"

# ---- The wait: the next run starts 20 seconds before it ends, with the chooser open; when it runs out
# the chooser resets the free battles and its Start fights battles 4 and 5, the chapter's last.
clock="$(python3 -c "import datetime,sys; t=datetime.datetime.strptime('$last','%Y-%m-%d %H:%M:%S'); print((t+datetime.timedelta(minutes=$recover, seconds=-20)).strftime('%Y-%m-%d %H:%M:%S'))")"
{
    echo "wait 2"
    echo "tap GameForm/BattleButton"
    echo "wait 1"
    shot waiting.png 540x960
    echo "wait 20"
    shot waited.png 540x960
    echo "tap BattleForm/BackButton"
    echo "wait 1"
    battle 4
    battle 5
    # Back in the club the new title is announced and flies to the board; the overview lists it.
    # The popup grows in from nothing: shoot it once it has.
    echo "wait 1"
    shot newgrade.png 540x960
    shot newgrade-big.png
    echo "tap NewGradeForm/ConfirmButton"
    echo "wait 2"
    shot board.png 540x960
    echo "tap GameForm/BattleButton"
    echo "wait 1"
    shot chapter2.png 540x960
    echo "tap BattleForm/InfoButton"
    echo "wait 1"
    shot grades.png 540x960
    shot grades-big.png
    echo "tap GradeCollectForm/BtnClose"
    echo "wait 1"
    echo "tap BattleForm/BackButton"
    echo "wait 1"
    echo "save"
    echo "quit"
} >"$work/run2.txt"
log="$("$game" --headless --save-dir "$save" --seed 12 --clock "$clock" --script "$work/run2.txt" \
    --log-level info 2>&1)" || fail "the second run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the second run" warning

expect_jade "$(reward "$(cell Battle 1 7)" "$(cell Battle 2 7)" "$(cell Battle 3 7)" "$(cell Battle 4 7)" \
    "$(cell Battle 5 7)")"
[[ "$(get CurBattleId)" == 6 ]] || fail "the next battle is $(get CurBattleId), not 6"
[[ "$(get TmpBattleTimes)" == 2 ]] || fail "the reset wait did not start the count again: $(get TmpBattleTimes)"
python3 - "$(get RecruitSpeedAddition)" "$(cell BattleChap 1 6)" <<'PY' || exit 1
import sys
if abs(float(sys.argv[1] or 0) - float(sys.argv[2])) > 1e-6:
    sys.exit(f"FAIL: the chapter's title bonus saved {sys.argv[1]!r}, not {sys.argv[2]}")
PY

# ---- A loss: three weak tutors, placed by tap, against battle 11 (Skill 6, Power 8, Agility 7: a straight the
# tutors' 16 points and at most 9 of restraint cannot reach). The lose board sends the player back to
# the club; the battle counts against the free battles, nothing is paid, the next battle stays.
jade="$(get JadeCoin)"
for tutor in 3 5; do put "TutorLevel_$tutor" int 0; done
for tutor in 1 2 4; do put "TutorLevel_$tutor" int 1; done
put CurBattleId int 11
before="$(get BattleTimes)"
{
    echo "wait 2"
    echo "tap GameForm/BattleButton"
    echo "wait 1"
    echo "tap BattleForm/StartButton"
    echo "wait 2"
    # Placed by tap this time: each tap fills the lowest free slot, a second tap withdraws.
    for tutor in 0 1 1 1 2; do
        echo "tapobject BattleTutor$tutor"
        echo "wait 0.3"
    done
    echo "tap BattleContainerForm/StartButton"
    echo "wait 2.3"
    shot scoring3.png 540x960
    echo "wait 10"
    shot lost.png 540x960
    shot lost-big.png
    echo "tap BattleContainerForm/BtnFailedBack"
    echo "wait 4"
    shot club.png 540x960
    echo "save"
    echo "quit"
} >"$work/run3.txt"
log="$("$game" --headless --save-dir "$save" --seed 13 --clock "2026-05-02 10:00:00" --script "$work/run3.txt" \
    --log-level info 2>&1)" || fail "the lost run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the lost run" warning
[[ "$(get JadeCoin)" == "$jade" ]] || fail "a lost battle paid jade: $jade became $(get JadeCoin)"
[[ "$(get CurBattleId)" == 11 ]] || fail "a lost battle moved the next battle to $(get CurBattleId)"
[[ "$(get TmpBattleTimes)" == 3 && "$(get BattleTimes)" == $((before + 1)) ]] ||
    fail "the lost battle was not counted: $(get TmpBattleTimes) used, $(get BattleTimes) in all"
[[ "$(get LastBattleTime)" == "2026-05-02 10:00:"* ]] || fail "the lost battle's time is $(get LastBattleTime)"

keep_shots
if ((shots)); then
    for png in chooser.png field.png placed.png scoring.png result.png wait.png waiting.png waited.png newgrade.png \
        grades.png scoring3.png lost.png club.png; do
        expect_png "$work/$png" 540x960
    done
fi
