#!/usr/bin/env bash
# Time away pays offline income once. A save past the tutorial with one wooden arena reports 700 s in
# the background: the offline form opens with min(minutes away, the most that count) × the club's
# revenue per minute ÷ "Offline_Multiple", worked here from the tables; the video claim pays twice
# that, and a second claim on the same form pays nothing. Then a background time below the first
# "Offline_Time" number opens nothing. KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":1},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'
put CoinCount_1 string 1000

# The wooden arena at level 1: income of a run, seconds of a run, places; the club's multiple.
income_row="$(awk -F'\t' '!/^#/ && $3 == 1 && $4 <= 1 { row = $0 } END { print row }' "$tables/Income.txt")"
base="$(cut -f6 <<<"$income_row")"
extra="$(cut -f7 <<<"$income_row")"
lv="$(cut -f4 <<<"$income_row")"
step="$(cut -f5 <<<"$income_row")"
run="$(awk -F'\t' '!/^#/ && $3 == 1 && $4 == 2 && $5 == 1 { print $6; exit }' "$tables/Arena.txt")"
places="$(awk -F'\t' '!/^#/ && $3 == 1 && $4 == 1 && $5 == 1 { print $6; exit }' "$tables/Arena.txt")"
multiple="$(cell Map 1 3)"
expected="$(python3 -c "
run_income = ($base + $extra * (1 - $lv) * $step) * $multiple
revenue = run_income / $run * 60 * $places + $(param Revenue_Base)
least, most = map(int, '$(param Offline_Time)'.split(','))
print(min(700 / 60, most) * revenue / $(param Offline_Multiple))")"
least_minutes="$(param Offline_Time | cut -d, -f1)"

probe_screenshots

cat >"$work/run.txt" <<SCRIPT
wait 2
background 700
wait 1.5
$(shot offline.png)
$(shot offline-small.png 540x960)
tap OfflineForm/BtnAdClaim
video completed
tap OfflineForm/BtnClaim
wait 2
background $((least_minutes * 60 - 1))
wait 2
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 5 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
keep_shots
expect_clean_log "$log" "the run" warning
if ((shots)); then
    expect_png "$work/offline.png"
    expect_png "$work/offline-small.png" 540x960
fi

offered="$(grep -oP "700 s away offer \K[0-9.]+" <<<"$log" || true)"
[[ -n "$offered" ]] || fail "the offline form did not open for 700 s: $(grep -m3 -i "away\|offline" <<<"$log")"
python3 -c "import sys; sys.exit(0 if abs($offered - $expected) < 0.01 else 1)" ||
    fail "the form offers $offered coins, the tables give $expected"
[[ "$(grep -c "away offer" <<<"$log")" == 1 ]] || fail "a short time away opened the form too"
[[ "$(grep -c "The offline income is claimed" <<<"$log")" == 1 ]] || fail "the income was claimed more than once"
grep -q "The offline income is claimed 2 times" <<<"$log" || fail "the video claim did not pay twice"
echo "$log" >"$work/run.log"
python3 - "$save/prefs.db" "$work/run.log" "$offered" <<'PY' || fail "the coins do not add up"
import re, sqlite3, sys
paid = sum(float(m.group(1)) for line in open(sys.argv[2], encoding="utf-8")
           for m in [re.search(r"(?:registers at desk \d+|ends training at plot \d+) and pays ([0-9.]+)", line)] if m)
coins = float(sqlite3.connect(sys.argv[1]).execute("SELECT value FROM prefs WHERE key='CoinCount_1'").fetchone()[0])
expected = 1000 + paid + 2 * float(sys.argv[3])
assert abs(coins - expected) < 0.02, f"coins {coins}, expected {expected}"
PY
echo "ok"
