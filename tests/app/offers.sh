#!/usr/bin/env bash
# Offers and boosts with taps only, on a save past the tutorial with one wooden arena: a rotating
# offer slides in within the "AD_Gap" window and its button opens its form; the first double study
# and the first double income are free; the next double income asks for a video, a failed video pays
# nothing and a completed one starts the boost once. While double income runs every training run
# pays twice its income and the coins add up to what the visitors paid. Quitting with 95 s of the
# boost left and starting again resumes it there. A copy of the game lets only the double-study
# button rotate in and makes double income last two minutes, so the run stays short.
# KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

install_copy "$work/copy"
game="$work/copy/pavondel"
tables="$work/copy/Assets/Game/DataTables"
set_param AD_Weight 0,1,0,0
set_param DoubleIncome_Time 2
IFS=, read -r gap_least gap_most <<<"$(param AD_Gap)"
[[ -n "$gap_least" && -n "$gap_most" ]] || fail "AD_Gap gives no window"

new_save_at_step 20
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":1},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'
put CoinCount_1 string 1000

probe_screenshots

cat >"$work/run.txt" <<SCRIPT
wait $((gap_most + 1))
$(shot arrived.png)
$(shot arrived-small.png 540x960)
tap GameForm/StudyItem
wait 1
$(shot study-free.png 540x960)
tap DoubleStudyForm/BtnAd
wait 1
tap GameForm/IncomeItem
wait 1
$(shot income-free.png)
$(shot income-free-small.png 540x960)
tap DoubleIncomeForm/BtnAd
wait 3
$(shot counting.png)
$(shot counting-small.png 540x960)
wait 120
tap GameForm/IncomeItem
wait 1
$(shot income-video.png 540x960)
tap DoubleIncomeForm/BtnAd
video failed
wait 1
tap DoubleIncomeForm/BtnAd
video completed
wait 25
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 11 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
keep_shots
expect_clean_log "$log" "the run" warning
if ((shots)); then
    for f in arrived income-free counting; do
        expect_png "$work/$f.png"
        expect_png "$work/$f-small.png" 540x960
    done
    expect_png "$work/study-free.png" 540x960
    expect_png "$work/income-video.png" 540x960
fi

# The offer came in within the window, never at its end.
after="$(grep -oP "The offer 'StudyItem' comes in after \K[0-9.]+" <<<"$log" | head -1)"
[[ -n "$after" ]] || fail "no offer came in: $(grep -m3 "offer" <<<"$log")"
python3 -c "import sys; a=float('$after'); sys.exit(0 if $gap_least <= a < $gap_most + 0.05 else 1)" ||
    fail "the offer came in after $after s, outside [$gap_least, $gap_most)"

# Two free uses, then one video that was completed: double income ran twice, double study once.
[[ "$(get IsDoubleStudyFree)" == 0 && "$(get IsDoubleIncomeFree)" == 0 ]] || fail "a free use is still saved"
[[ "$(grep -c "The boost 'StudyItem' counts down" <<<"$log")" == 1 ]] || fail "double study did not start once"
[[ "$(grep -c "The boost 'IncomeItem' counts down from 120 s" <<<"$log")" == 2 ]] ||
    fail "double income did not start twice: $(grep "IncomeItem" <<<"$log")"
[[ "$(grep -c "The boost 'IncomeItem' has ended" <<<"$log")" == 1 ]] || fail "the first double income did not end"
[[ "$(grep -c '"QZ_AdSource"' "$save/analytics.jsonl")" == 1 ]] || fail "not exactly one video paid"

# Every training run paid its income, twice that while double income ran; the coins show all of it.
echo "$log" >"$work/run.log"
python3 - "$save/prefs.db" "$work/run.log" <<'PY' || fail "the income does not add up"
import re, sqlite3, sys
boost = False
single, double, total = set(), set(), 0.0
for line in open(sys.argv[2], encoding="utf-8"):
    if "The boost 'IncomeItem' counts down" in line:
        boost = True
    elif "The boost 'IncomeItem' has ended" in line:
        boost = False
    m = re.search(r"ends training at plot \d+ and pays ([0-9.]+)", line)
    if m:
        (double if boost else single).add(float(m.group(1)))
    m = re.search(r"(?:registers at desk \d+|ends training at plot \d+) and pays ([0-9.]+)", line)
    if m:
        total += float(m.group(1))
assert single and double, f"runs without the boost {single}, with it {double}"
assert len(single) == 1 and double == {2 * x for x in single}, f"without {single}, with {double}"
coins = float(sqlite3.connect(sys.argv[1]).execute("SELECT value FROM prefs WHERE key='CoinCount_1'").fetchone()[0])
assert abs(coins - (1000 + total)) < 0.01, f"coins {coins}, paid {total}"
PY

# About 95 s were left at the quit; a new start resumes the boost from there.
left="$(get DoubleIncomeDuration)"
python3 -c "import sys; sys.exit(0 if 93 <= float('$left') <= 97 else 1)" || fail "$left s of double income saved"
printf 'wait 2\nsave\nquit\n' >"$work/again.txt"
log="$("$game" --headless --save-dir "$save" --seed 12 --clock "2026-04-01 10:00:00" --script "$work/again.txt" \
    --log-level info 2>&1)" || fail "the second start failed: $(tail -5 <<<"$log")"
resumed="$(grep -oP "The boost 'IncomeItem' counts down from \K[0-9.]+" <<<"$log" | head -1)"
python3 -c "import sys; sys.exit(0 if abs(float('${resumed:-0}') - float('$left')) < 0.5 else 1)" ||
    fail "the boost resumed from ${resumed:-nothing}, not $left"
python3 -c "import sys; sys.exit(0 if 0 < float('$left') - float('$(get DoubleIncomeDuration)') < 4 else 1)" ||
    fail "the resumed boost did not count on: $(get DoubleIncomeDuration)"
echo "ok"
