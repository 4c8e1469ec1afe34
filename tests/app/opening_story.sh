#!/usr/bin/env bash
# A new player's opening story, played with taps only: every line is read (one is finished early by a
# tap and moved on from by the next), the last tap saves "Story_1" and closes the form, and the next
# start does not show it again. KEEP_SHOTS=DIR keeps the screenshots for a look.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"
mkdir -p "$save"
probe_screenshots

lines="$(awk -F'\t' '!/^#/ && $3 == 1' "$tables/MainStory.txt" | wc -l)"
(( lines >= 3 )) || fail "club 1 has $lines story lines; the run needs three or more"

# Each tap below is one the story needs. Two seconds are enough for any line: its portrait and board appear, then it types in one second.
script="$work/story.txt"
{
    echo "wait 4"
    shot line1_full.png
    echo "tap MainStoryForm/ImgBoard"
    # Line 2 half typed: a tap shows it whole, and only the next tap moves on.
    echo "wait 0.8"
    shot line2_mid.png
    shot line2_mid_540.png 540x960
    echo "tap MainStoryForm/ImgBoard"
    shot line2_full.png
    shot line2_full_540.png 540x960
    echo "wait 1"
    echo "tap MainStoryForm/BtnSkip"
    for (( i = 3; i <= lines; ++i )); do
        echo "wait 2"
        echo "tap MainStoryForm/ImgBoard"
    done
    echo "wait 0.5"
    echo "save"
    # Closed: the form is no longer there to tap.
    echo "tap MainStoryForm/ImgBoard"
} > "$script"

[[ -z "$(get Story_1 2>/dev/null)" ]] || fail "a fresh save already has Story_1"
set +e
log="$("$game" --headless --save-dir "$save" --script "$script" --log-level warning 2>&1)"
code=$?
set -e
[[ $code -eq 2 ]] || fail "the run ended with $code, not at the tap after the story: $log"
# Exactly one tap too many: had the tap in line 2 moved on, an earlier tap would have found the form
# gone; had a tap been lost, the last one would have closed it.
last="$(wc -l < "$script")"
grep -q "script line $last (tap): form 'MainStoryForm' is not open" <<<"$log" ||
    fail "the story did not close at its last tap: $log"
[[ "$(get Story_1)" == 1 ]] || fail "Story_1 is '$(get Story_1)' after the story"
expect_clean_log "$log" "the story run"
! grep -qi "\[warning\].*story" <<<"$log" || fail "the story warned: $log"
talks="$(grep -c '"event":"QZ_GuideTalk"' "$save/analytics.jsonl" || true)"
[[ "$talks" == 1 ]] || fail "$talks first-talk events: $(cat "$save/analytics.jsonl")"
keep_shots
if ((shots)); then
    expect_png "$work/line1_full.png"
    expect_png "$work/line2_mid.png"
    expect_png "$work/line2_full.png"
    expect_png "$work/line2_mid_540.png" 540x960
    expect_png "$work/line2_full_540.png" 540x960
fi

# The next start goes straight to the club.
printf 'wait 4\ntap MainStoryForm/ImgBoard\n' > "$script"
set +e
log="$("$game" --headless --save-dir "$save" --script "$script" --log-level warning 2>&1)"
code=$?
set -e
[[ $code -eq 2 ]] && grep -q "form 'MainStoryForm' is not open" <<<"$log" ||
    fail "the story showed again on the next start (exit $code): $log"
echo "ok"
