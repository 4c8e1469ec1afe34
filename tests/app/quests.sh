#!/usr/bin/env bash
# A player at tutorial step 5 with no arena does the club's first quest with taps only: the quest
# button opens the quest form, its go-to opens the build form on the empty plot (the quest's hand
# shows there), the buy button builds the arena, the target tip announces it, and the claim pays
# the quest's reward once and shows the next quest. KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# ---- The prepared save: step 5, the opening story seen, no arena, coins for the first row.
new_save_at_step 5
put CoinCount_1 string 1000
[[ "$(get ClubInfo_1)" == *'"Arenas":[]'* ]] || fail "the new club record already holds an arena"
quest="$(get CurrentTaskId_1)"
[[ "$(cell Task "$quest" 2)" == 1 && "$(cell Task "$quest" 6)" == 1 ]] ||
    fail "the first quest $quest is not a build quest paid in coins"
reward="$(cell Task "$quest" 7)"
next="$(awk -F'\t' -v id="$quest" '!/^#/ && $9 == 1 && $2 > id { print $2; exit }' "$tables/Task.txt")"
first="$(awk -F'\t' '!/^#/ && $2 == 1 { split($5, ids, ","); print ids[1]; exit }' "$tables/Map.txt")"
cost="$(cell Build "$first" 4)"
[[ -n "$reward" && -n "$next" && -n "$cost" ]] || fail "the tables give no reward, next quest or build price"

probe_screenshots

cat >"$work/run.txt" <<EOF
wait 2
tap GameForm/BtnTask
wait 1
$(shot task.png)
$(shot task-small.png 540x960)
tap TaskForm/BtnGoTo
wait 1.5
$(shot build.png 540x960)
tap BuildForm/Item_Build_0/BtnBuy
wait 0.3
$(shot tip.png)
$(shot tip-small.png 540x960)
wait 4
tap GameForm/BtnTask
wait 1
$(shot reached.png 540x960)
tap TaskForm/BtnClaim
wait 1
$(shot next.png)
$(shot next-small.png 540x960)
save
quit
EOF
log="$("$game" --headless --save-dir "$save" --seed 7 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
keep_shots
expect_clean_log "$log" "the run"
if ((shots)); then
    for f in task tip next; do
        expect_png "$work/$f.png"
        expect_png "$work/$f-small.png" 540x960
    done
    expect_png "$work/build.png" 540x960
    expect_png "$work/reached.png" 540x960
fi
if grep -q "A visitor registers" <<<"$log"; then
    fail "a visitor paid during the run, so the coins do not show the price and the reward alone"
fi

[[ "$(get ClubInfo_1)" == *'"Arenas":[{"Index":'* ]] || fail "no arena was built: $(get ClubInfo_1)"
[[ "$(get "IsTaskTargetReached_$quest")" == 1 ]] || fail "the target tip of quest $quest was not shown"
[[ "$(get "IsTaskFinished_$quest")" == 1 ]] || fail "quest $quest was not claimed"
[[ "$(get CurrentTaskId_1)" == "$next" ]] || fail "the current quest is $(get CurrentTaskId_1), not $next"
expected="$(python3 -c "print(format(1000 - $cost + $reward, 'g'))")"
coins="$(get CoinCount_1)"
[[ "$coins" == "$expected" ]] || fail "coins are $coins, expected $expected (1000 - $cost + $reward)"
[[ "$(grep -c '"QZ_Task"' "$save/analytics.jsonl")" == 1 ]] || fail "not exactly one quest claim in analytics"
grep '"QZ_Task"' "$save/analytics.jsonl" | grep -q "$quest" || fail "the claim event does not name quest $quest"
[[ -n "${QUEST_LOG:-}" ]] && echo "$log" >"$QUEST_LOG"
echo "ok"
