#!/usr/bin/env bash
# The treasure chest: its upgrade form raises the chest a level for its jade price, and its reward
# form pays the coins of the minutes filled (per-minute revenue / "Treasure_Multiple" x (bonus + 1) x
# whole minutes), once by the claim button and twice after a watched video; a claim empties the chest.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
arena='{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]}'
add_arena_json "$arena"
put JadeCoin string 100
put TreasureDuration float 630
level2_cost="$(cell Treasure 2 3)"
[[ -n "$level2_cost" ]] || fail "the Treasure table has no level 2"

probe_screenshots
cat >"$work/run.txt" <<SCRIPT
wait 1
open TreasureUpgradeForm
wait 1
$(shot upgrade.png)
$(shot upgrade_small.png 540x960)
tap TreasureUpgradeForm/BtnUpgrade
wait 0.5
$(shot upgraded_small.png 540x960)
tap TreasureUpgradeForm/BtnClose
wait 1
open TreasureRewardForm
wait 1
$(shot reward.png)
$(shot reward_small.png 540x960)
tap TreasureRewardForm/BtnClaim
wait 1
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 3 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run" warning
[[ "$(get TreasureId)" == 2 ]] || fail "the chest is at level $(get TreasureId), not 2"
python3 -c "import sys; sys.exit(0 if abs(float('$(get JadeCoin)') - (100 - $level2_cost)) < 1e-9 else 1)" \
    || fail "$(get JadeCoin) jade left, expected 100 - $level2_cost"
paid="$(grep -oE "The treasure chest pays [0-9.]+ coins" <<<"$log" | awk '{ print $5 }')"
[[ -n "$paid" ]] || fail "the chest paid nothing"
python3 -c "import sys; sys.exit(0 if float('$paid') > 0 and float('$(get TreasureDuration)') < 60 else 1)" \
    || fail "paid $paid coins, the chest still holds $(get TreasureDuration) s"

# ---- The video claim pays twice what the claim button would.
put TreasureDuration float 630
cat >"$work/video.txt" <<SCRIPT
wait 1
open TreasureRewardForm
wait 1
tap TreasureRewardForm/BtnAdClaim
video completed
wait 1
quit
SCRIPT
log2="$("$game" --headless --save-dir "$save" --seed 3 --clock "2026-04-01 09:00:00" --script "$work/video.txt" \
    --log-level info 2>&1)" || fail "the video run failed: $(tail -5 <<<"$log2")"
expect_clean_log "$log2" "the video run" warning
paid2="$(grep -oE "The treasure chest pays [0-9.]+ coins" <<<"$log2" | awk '{ print $5 }')"
python3 -c "import sys; sys.exit(0 if abs(float('$paid2') - 2 * float('$paid')) <= 0.02 * float('$paid') + 0.02 else 1)" \
    || fail "the video claim paid $paid2, twice $paid expected"
keep_shots
echo "ok: level 2 for $level2_cost jade; the chest paid $paid, then $paid2 after a video"
