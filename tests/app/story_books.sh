#!/usr/bin/env bash
# The story books of club 1: a player past the tutorial who has switched 10 trainees and gained 20000
# coins opens the story page from the main screen. Book 1 (10 jade) is open and claimed once; book 2
# (5000 coins) is open too and claimed through a watched video, which pays twice. Claimed books stay
# claimed: a second tap pays nothing. KEEP_SHOTS=DIR keeps the page's screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
put HasGuidedStory int 1
put TransformTraineeCount_1_Force int 10
put AggregateCoin string 20000
put JadeCoin string 0
put CoinCount_1 string 0

jade1="$(cell Story 1 9)"
coins2="$(cell Story 2 9)"
[[ "$(cell Story 1 8)" == 2 && "$(cell Story 2 8)" == 1 ]] || fail "books 1 and 2 no longer pay jade and coins"

probe_screenshots
cat >"$work/run.txt" <<SCRIPT
wait 1
tap GameForm/StoryButton
wait 1
$(shot page.png)
$(shot page_small.png 540x960)
tap StoryForm/RewardButton
wait 1
$(shot story.png)
$(shot story_small.png 540x960)
tap StoryForm/CloseButton
tap StoryForm/Book1
wait 0.5
tap StoryForm/AdButton
video completed
wait 1
tap StoryForm/CloseButton
tap StoryForm/Book2
wait 0.5
$(shot locked.png)
$(shot locked_small.png 540x960)
tap StoryForm/Book0
wait 0.5
tap StoryForm/ReturnButton
wait 1
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 3 --script "$work/run.txt" --log-level info 2>&1)" \
    || fail "the run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run"
keep_shots
if ((shots)); then
    for name in page story locked; do
        expect_png "$work/$name.png"
        expect_png "$work/${name}_small.png" 540x960
    done
fi

[[ "$(get StoryRewardGet_1)" == 1 && "$(get StoryRewardGet_2)" == 1 ]] \
    || fail "books 1 and 2 are not marked claimed: '$(get StoryRewardGet_1)' '$(get StoryRewardGet_2)'"
[[ -z "$(get StoryRewardGet_3)" ]] || fail "book 3 (not reached) was claimed"
python3 - "$(get JadeCoin)" "$jade1" "$(get CoinCount_1)" "$coins2" <<'PY' || exit 1
import sys
jade, jade1, coins, coins2 = (float(v) for v in sys.argv[1:])
if abs(jade - jade1) > 1e-9:
    sys.exit(f"FAIL: {jade} jade, expected book 1's {jade1} once")
if abs(coins - 2 * coins2) > 1e-6:
    sys.exit(f"FAIL: {coins} coins, expected twice book 2's {coins2}")
print(f"book 1 paid {jade1:g} jade once, book 2 {2 * coins2:g} coins with the video")
PY
grep -q '"QZ_Story_Talk"' "$save/analytics.jsonl" || fail "no story-told analytics line"
echo "ok"
