#!/usr/bin/env bash
# A robber wave in club 1: with three arenas it arrives when the small-game timer reaches "Robber_CD"
# minutes of game time, slows recruiting while it lasts, comes back after a restart with its health,
# and is beaten by taps on the robbers; the kill form pays its jade and book, and the wave's keys are
# cleared: no saved wave, the find-hint timer at -1. (The recruiting debuff is checked by the unit tests.)
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
for i in 0 1 2; do
    arenas+="${arenas:+,}{\"Index\":$i,\"Type\":$((i + 1)),\"Level\":0,\"Decorations\":[],\"Attributes\":[]}"
done
add_arena_json "$arenas"
interval=$(( $(awk -F'\t' '!/^#/ && $3 == "Robber_CD" { print $4 }' "$tables/Param.txt") * 60 ))
put SmallGameRefreshDuration_1 float $((interval - 3))
put JadeCoin string 10
put BookUnlock_1 int 1
put BookUnlock_2 int 1
reward="$(cell RobberLayout 1 6)"

probe_screenshots
# ---- The wave arrives on game time.
cat >"$work/arrive.txt" <<SCRIPT
wait 5
$(shot wave.png)
$(shot wave_small.png 540x960)
tap GameForm/BtnRobber
wait 1
$(shot robber_form.png)
$(shot robber_form_small.png 540x960)
tap RobberForm/BtnClose
wait 1
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 4 --clock "2026-04-01 09:00:00" --script "$work/arrive.txt" \
    --log-level info 2>&1)" || fail "the arrival run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the arrival run" warning
grep -q "A robber wave of [0-9]* arrives in club 1" <<<"$log" || fail "no wave arrived"
wave="$(get RobberInfo_1)"
[[ -n "$wave" && "$wave" != null ]] || fail "no wave is saved"
if ((shots)); then
    expect_png "$work/robber_form.png"
    expect_png "$work/robber_form_small.png" 540x960
fi
tip="$(get RobberTipTimer_1)"
python3 -c "import sys; sys.exit(0 if 0 <= float('$tip') < 5 else 1)" || fail "the hint timer is $tip"

# ---- Each restart brings the robbers back; one tap on each robber per run beats them in the end.
kills="$(cell RobberLayout 1 7)"
damage="$(awk -F'\t' '!/^#/ && $3 == "Robber_Damage" { print $4 }' "$tables/Param.txt")"
# The robbers' spots (anchors Robber1...), and "last" when one robber is left that this blow beats.
state() {
    get RobberInfo_1 | python3 -c '
import json, sys
t = sys.stdin.read().strip()
w = json.loads(t) if t and t != "null" else {"Robbers": [], "Total": 0}
base, factor = (int(x) for x in sys.argv[1].split(","))
beaten = w["Total"] - len(w["Robbers"])
blow = base * factor ** sum(1 for k in sys.argv[2].split(",") if k and beaten >= int(k))
spots = " ".join(str(r["Position"] + 1) for r in w["Robbers"])
last = len(w["Robbers"]) == 1 and w["Robbers"][0]["Health"] <= blow
print(spots + ("|last" if last else "|"))' "$damage" "$kills"
}
health() { get RobberInfo_1 | python3 -c 'import json,sys; t=sys.stdin.read().strip(); print(sum(r["Health"] for r in (json.loads(t)["Robbers"] if t and t != "null" else [])))'; }
rounds=0
jade_before="$(get JadeCoin)"
while [[ "$(state)" != "|" ]]; do
    rounds=$((rounds + 1))
    (( rounds <= 60 )) || fail "the wave was not beaten in 60 runs: $(get RobberInfo_1)"
    now="$(state)"
    before="$(health)"
    {
        echo "wait 1"
        # The robbers stand above the entrance: the player pans up to them.
        echo "drag 540 600 540 1400"
        echo "wait 1"
        (( rounds == 1 )) && { shot restored.png; shot restored_small.png 540x960; }
        for spot in ${now%|*}; do
            # The side spots are panned to and back.
            case "$spot" in
                4 | 6) pan="200 1000 800 1000"; back="800 1000 200 1000" ;;
                5) pan="800 1000 200 1000"; back="200 1000 800 1000" ;;
                *) pan="" ;;
            esac
            [[ -z "$pan" ]] || { echo "drag $pan"; echo "wait 1"; }
            echo "tapobject Robber$spot"
            echo "wait 0.2"
            [[ -z "$pan" ]] || { echo "drag $back"; echo "wait 0.5"; }
        done
        if [[ "${now#*|}" == last ]]; then
            echo "wait 1"
            shot kill_form.png
            shot kill_form_small.png 540x960
            echo "tap RobberKillForm/BtnClose"
            echo "wait 1"
        else
            (( rounds == 1 )) && shot health.png
        fi
        echo "save"
        echo "quit"
    } >"$work/taps.txt"
    log="$("$game" --headless --save-dir "$save" --seed 4 --clock "2026-04-01 09:00:00" --script "$work/taps.txt" \
        --log-level info 2>&1)" || fail "tap run $rounds failed: $(tail -5 <<<"$log")"
    expect_clean_log "$log" "tap run $rounds" warning
    [[ "$(state)" == "|" ]] || (( $(health) < before )) || fail "taps did not hurt the robbers ($before -> $(health))"
done
grep -q "The last robber of club 1 is beaten" <<<"$log" || fail "the wave did not end by taps"
[[ -z "$(get RobberInfo_1)" || "$(get RobberInfo_1)" == null ]] || fail "the wave is still saved"
python3 -c "import sys; sys.exit(0 if float('$(get RobberTipTimer_1)') == -1 else 1)" || fail "the hint timer is $(get RobberTipTimer_1), not -1"
# Three arenas are one short of the challenger in club 1: robbers come again.
[[ "$(get CurrentSmallGame_1)" == 1 ]] || fail "the next small game is $(get CurrentSmallGame_1), not robbers"
[[ "$(get RobberFinishedTimes)" == 1 ]] || fail "finished waves: $(get RobberFinishedTimes)"
python3 -c "import sys; sys.exit(0 if abs(float('$(get JadeCoin)') - float('$jade_before') - $reward) < 1e-9 else 1)" \
    || fail "jade $jade_before -> $(get JadeCoin), $reward expected on top"
b1="$(get BookCount_1)"; b2="$(get BookCount_2)"
books=$(( ${b1:-0} + ${b2:-0} ))
(( books == 1 )) || fail "$books book copies paid, 1 expected"
keep_shots
echo "ok: the wave was beaten in $rounds runs; $reward jade and a book paid"
