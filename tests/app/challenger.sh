#!/usr/bin/env bash
# The challenger in club 1, played with taps. The duel's timing is fixed (the opening banner, the fog,
# the blow, then a pin that sweeps from the bar's left end), and headless frames are even, so a tap a
# set time after the fight button stops the pin where a player's finger would.
#
# Won (seed 3): he arrives on the small-game timer, one exchange and a pin stopped in the middle beat
# him; the trainees sent are used up, the video pays a minute's revenue / 60 x the seconds of his stay
# held at the low bound, and the next small game is the robbers.
# Lost (seed 8): a prepared save with him waiting; the pin stopped at once costs the fight; he stays,
# weaker, and is lost to again; then a video turns the loss into a win, whose form closed pays nothing.
# The trainees sent are used up, down to none and never below.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

kinds=(None Force Agility Skill)
interval=$(( $(param Robber_CD) * 60 ))
IFS=, read -r power_low power_mid _ <<<"$(param Challenge_Power)"
IFS=, read -r least_seconds _ <<<"$(param Challenge_IncomeLimit)"

prepare() {
    rm -rf "$save"
    new_save_at_step 20
    local arenas="" i
    for i in 0 1 2 3; do
        arenas+="${arenas:+,}{\"Index\":$i,\"Type\":$((i + 1)),\"Level\":0,\"Decorations\":[],"
        arenas+="\"Attributes\":[{\"Attribute\":1,\"Level\":1},{\"Attribute\":3,\"Level\":1},{\"Attribute\":2,\"Level\":1}]}"
    done
    add_arena_json "$arenas"
    put CurrentSmallGame_1 int 2
    for k in Force Agility Skill; do
        put "InnerAreaUnlock_1_$k" int 1
        put "InnerCapacity_1_$k" int 20
        put "InnerTraineeCount_1_$k" int "$1"
    done
}
trainees() { local k out=""; for k in Force Agility Skill; do out+="$(get "InnerTraineeCount_1_$k") "; done; echo "${out% }"; }
kicks() { grep -c '"QZ_Kick"' "$save/analytics.jsonl" || true; }
last_kick() { grep '"QZ_Kick"' "$save/analytics.jsonl" | tail -1; }
run() {
    "$game" --headless --save-dir "$save" --seed "$1" --clock "2026-04-01 09:00:00" --script "$2" \
        --log-level info 2>&1
}
# The kind drawn for the duel, from its opening line in the log.
kind_of() { sed -n 's/.*The duel opens in club 1: kind \([0-9]\).*/\1/p' <<<"$1" | head -1; }

probe_screenshots

# ---- Won.
prepare 15
put SmallGameRefreshDuration_1 float $((interval - 3))
coins_before="$(get CoinCount_1)"
cat >"$work/win.txt" <<SCRIPT
wait 5
$(shot kick_panel.png)
tap GameForm/BtnKick
wait 1
$(shot duel.png)
$(shot duel_small.png 540x960)
tap ChallengeForm/Item1
wait 0.5
$(shot chosen.png)
tap ChallengeForm/BattleButton
wait 2
$(shot banner.png)
wait 6.75
$(shot pin.png)
$(shot pin_small.png 540x960)
tap ChallengeForm/ConfirmButton
wait 0.5
$(shot hit.png)
wait 3
$(shot bubble.png)
wait 9
$(shot win.png)
$(shot win_small.png 540x960)
tap ChallengeWinForm/AdButton
wait 0.5
video completed
wait 1
save
quit
SCRIPT
log="$(run 3 "$work/win.txt")" || fail "the winning run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the winning run" warning
grep -q "A challenger arrives in club 1" <<<"$log" || fail "no challenger arrived on the timer"
grep -q "The pin stops at .*: good" <<<"$log" || fail "the pin did not stop in the good zone: $(grep 'pin stops' <<<"$log")"
grep -q "The duel is won" <<<"$log" || fail "the duel was not won: $(grep -i duel <<<"$log")"
kind="$(kind_of "$log")"
[[ "$kind" =~ ^[123]$ ]] || fail "the drawn kind is '$kind'"
# Option 2 sends capacity x its share of trainees of the drawn kind; the others are untouched.
IFS=, read -r _ share_mid _ <<<"$(param Challenge_Num)"
sent="$(python3 -c "print(round(20 * $share_mid))")"
expected=""
for k in 1 2 3; do expected+="$(( k == kind ? 15 - sent : 15 )) "; done
[[ "$(trainees)" == "${expected% }" ]] || fail "trainees after the win: $(trainees), not ${expected% }"
# The stay was short: the low bound of the paid seconds.
read -r coin seconds per_minute <<<"$(sed -n 's/.*The duel.s reward: \([0-9.e+]*\) coins for \([0-9]*\) s of .* at \([0-9.e+]*\) coins a minute.*/\1 \2 \3/p' <<<"$log")"
[[ -n "$coin" ]] || fail "the win form logged no reward"
(( seconds < least_seconds )) || fail "the challenger stayed $seconds s; the case wants a short stay"
python3 -c "import sys; sys.exit(0 if abs($coin - $per_minute / 60 * $least_seconds) < 1e-3 * $coin and $coin > 0 else 1)" \
    || fail "the reward is $coin, not $per_minute / 60 x $least_seconds"
grep -q "The duel's reward is paid: $coin coins" <<<"$log" || fail "the video did not pay the reward"
python3 -c "import sys; sys.exit(0 if $(get CoinCount_1) >= $coins_before + $coin else 1)" \
    || fail "coins went from $coins_before to $(get CoinCount_1), less than the $coin paid"
[[ "$(get InChallenge_1)" == 0 ]] || fail "the challenger is still there"
[[ "$(get ChallengeDebuffTime_1)" == 0 ]] || fail "the debuff time was not cleared"
[[ "$(get ChallengeTimes_1)" == 1 && "$(get PrevChallengeType_1)" == -1 && "$(get RestEnemyCount_1)" == 0 ]] \
    || fail "the challenger's keys after the win: $(get ChallengeTimes_1) $(get PrevChallengeType_1) $(get RestEnemyCount_1)"
[[ "$(get CurrentSmallGame_1)" == 1 ]] || fail "the next small game is $(get CurrentSmallGame_1), not the robbers"
[[ "$(last_kick)" == *'"QZ_round":"1"'*'"QZ_people":"2"'*"\"QZ_type\":\"$kind\""*'"QZ_Win":"1"'*'"QZ_master":"0"'* ]] \
    || fail "the win's analytics: $(last_kick)"
keep_shots

# ---- Lost, twice, then turned into a win by a video.
IFS=, read -r share_low _ <<<"$(param Challenge_Num)"
sent="$(python3 -c "print(round(20 * $share_low))")"
prepare $((2 * sent))
put InChallenge_1 int 1
put ChallengeDebuffTime_1 int 40
cat >"$work/lose.txt" <<SCRIPT
wait 1
tap GameForm/BtnKick
wait 1
tap ChallengeForm/Item0
wait 0.5
tap ChallengeForm/BattleButton
wait 7.6
tap ChallengeForm/ConfirmButton
wait 12
$(shot lose.png)
$(shot lose_small.png 540x960)
tap ChallengeLoseForm/BtnClose
wait 1
save
tap GameForm/BtnKick
wait 1
$(shot again.png)
tap ChallengeForm/Item0
wait 0.5
tap ChallengeForm/BattleButton
wait 7.6
tap ChallengeForm/ConfirmButton
wait 12
tap ChallengeLoseForm/AdButton
wait 0.5
video completed
wait 1
$(shot turned.png)
tap ChallengeWinForm/BtnClose
wait 1
save
quit
SCRIPT
log="$(run 8 "$work/lose.txt")" || fail "the losing run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the losing run" warning
kind="$(kind_of "$log")"
[[ "$kind" =~ ^[123]$ ]] || fail "the drawn kind is '$kind'"
[[ "$(grep -c 'The pin stops at .*: bad' <<<"$log")" == 2 ]] || fail "the pins did not stop in a bad zone: $(grep 'pin stops' <<<"$log")"
[[ "$(grep -c 'The duel is lost' <<<"$log")" == 2 ]] || fail "the duel was not lost twice: $(grep -i duel <<<"$log")"
grep -q "The duel opens in club 1: kind $kind, crowd [0-9]*, attempt 1, challenger power $power_mid\." <<<"$log" \
    || fail "the first attempt: $(grep 'duel opens' <<<"$log" | head -1)"
# The second attempt faces the same kind, the crowd left and a weaker challenger.
rest="$(sed -n 's/.*The duel is lost .* beaten, \([0-9]*\) left.*/\1/p' <<<"$log" | head -1)"
lose_power="$(param Challenge_LosePower)"
weaker="$(python3 -c "print(round($power_mid * (1 - $lose_power)))")"
grep -q "The duel opens in club 1: kind $kind, crowd $rest, attempt 2, challenger power $weaker\." <<<"$log" \
    || fail "the second attempt: $(grep 'duel opens' <<<"$log" | tail -1) (wanted crowd $rest, power $weaker)"
# Each loss used up the trainees sent, down to none.
expected=""
for k in 1 2 3; do expected+="$(( k == kind ? 0 : 2 * sent )) "; done
[[ "$(trainees)" == "${expected% }" ]] || fail "trainees after the losses: $(trainees), not ${expected% }"
# The video won: he is gone and his keys are back at their start; the closed win form paid nothing.
[[ "$(get InChallenge_1)" == 0 ]] || fail "the challenger stayed after the lose video"
[[ "$(get ChallengeTimes_1)" == 1 && "$(get PrevChallengeType_1)" == -1 && "$(get RestEnemyCount_1)" == 0 ]] \
    || fail "the challenger's keys after the video: $(get ChallengeTimes_1) $(get PrevChallengeType_1) $(get RestEnemyCount_1)"
! grep -q "The duel's reward is paid" <<<"$log" || fail "closing the win form paid the reward"
grep '"QZ_Kick"' "$save/analytics.jsonl" | grep -q '"QZ_round":"1".*"QZ_Win":"0","QZ_master":"0"' \
    || fail "the closed lose form sent no lost event: $(grep QZ_Kick "$save/analytics.jsonl")"
[[ "$(last_kick)" == *'"QZ_round":"2"'*'"QZ_people":"1"'*"\"QZ_type\":\"$kind\""*'"QZ_Win":"1","QZ_master":"1"'* ]] \
    || fail "the lose video's analytics: $(last_kick)"
keep_shots

for f in kick_panel duel chosen banner pin hit bubble win lose again turned; do
    if ((shots)); then expect_png "$work/$f.png"; fi
done
if ((shots)); then
    for f in duel_small pin_small win_small lose_small; do expect_png "$work/$f.png" 540x960; done
fi
echo "challenger: ok"
