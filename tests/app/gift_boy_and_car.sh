#!/usr/bin/env bash
# The windfall and the more-recruits offers, taken free with taps only. The gift boy walks in from
# his spawn point, pays the windfall once on arrival and walks out; the car brings its visitors, each
# with an arena of the club, and every one of them registers and pays before the car has long gone.
# A copy of the game lets only these two buttons rotate in, a few seconds apart. The coins add up to
# the windfall and what the visitors paid. KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

install_copy "$work/copy"
game="$work/copy/pavondel"
tables="$work/copy/Assets/Game/DataTables"
set_param AD_Weight 1,0,0,1
set_param AD_Gap 2,3
IFS=, read -r least most <<<"$(param InstantStudent_Recuit)"

new_save_at_step 20
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":1},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'
put CoinCount_1 string 1000
put JadeCoin string 30
jade_start=30

probe_screenshots

cat >"$work/run.txt" <<SCRIPT
wait 8
$(shot offers-small.png 540x960)
tap GameForm/BtnWindfall
wait 1
$(shot windfall.png)
$(shot windfall-small.png 540x960)
tap WindfallForm/BtnAd
wait 1.5
$(shot gift-boy-walks-small.png 540x960)
wait 1.6
$(shot gift-boy-pays.png)
$(shot gift-boy-pays-small.png 540x960)
wait 5
tap GameForm/BtnMoreRecruit
wait 1
$(shot more-recruit-small.png 540x960)
tap MoreRecruitForm/BtnAd
wait 2.6
drag 800 900 400 600
wait 0.5
$(shot car.png)
$(shot car-small.png 540x960)
wait 60
save
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 21 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
keep_shots
expect_clean_log "$log" "the run" warning
if ((shots)); then
    for f in windfall gift-boy-pays car; do
        expect_png "$work/$f.png"
        expect_png "$work/$f-small.png" 540x960
    done
    for f in offers gift-boy-walks more-recruit; do
        expect_png "$work/$f-small.png" 540x960
    done
fi

# The gift boy: one windfall, paid once, then gone.
read -r brought currency <<<"$(grep -oP "The gift boy brings \K[0-9.]+ (coins|jade)" <<<"$log" || true)"
[[ -n "${brought:-}" ]] || fail "no gift boy came: $(grep -m3 -i "gift\|windfall" <<<"$log")"
[[ "$(grep -c "The gift boy pays" <<<"$log")" == 1 ]] || fail "the gift boy did not pay exactly once"
grep -q "The gift boy pays $brought\." <<<"$log" || fail "the gift boy paid another amount than $brought"
grep -q "The gift boy has walked out" <<<"$log" || fail "the gift boy did not walk out"
[[ "$(get IsWindfallFree)" == 0 && "$(get IsMoreRecruitFree)" == 0 && "$(get IsFirstGiftBoy)" == 0 ]] ||
    fail "the free uses or the first gift boy are still saved"

# The car: its visitors, each registered, then it drove off.
capacity="$(grep -oP "The car brings \K[0-9]+" <<<"$log" || true)"
[[ -n "$capacity" ]] || fail "no car came"
((capacity >= least && capacity < most)) || fail "the car brought $capacity, outside [$least, $most)"
mapfile -t visitors < <(grep -oP "The car lets out visitor \K-?[0-9]+(?= for arena 0)" <<<"$log")
((${#visitors[@]} == capacity)) || fail "the car let out ${#visitors[@]} visitors of $capacity"
for v in "${visitors[@]}"; do
    grep -q "registers at desk [0-9]* and pays [0-9.]* (visitor $v)" <<<"$log" || fail "visitor $v never registered"
done
grep -q "The car has driven off" <<<"$log" || fail "the car did not drive off"
[[ "$(get IsFirstCar)" == 0 ]] || fail "the first car is still saved"

# A jade windfall (past the treasure step) adds to the jade instead.
if [[ "$currency" == jade ]]; then
    python3 -c "import sys; sys.exit(0 if abs(float('$(get JadeCoin)') - float('$jade_start') - $brought) < 0.01 else 1)" ||
        fail "the jade is $(get JadeCoin), not $jade_start + $brought"
    brought=0
fi
echo "$log" >"$work/run.log"
python3 - "$save/prefs.db" "$work/run.log" "$brought" <<'PY' || fail "the coins do not add up"
import re, sqlite3, sys
paid = sum(float(m.group(1)) for line in open(sys.argv[2], encoding="utf-8")
           for m in [re.search(r"(?:registers at desk \d+|ends training at plot \d+) and pays ([0-9.]+)", line)] if m)
coins = float(sqlite3.connect(sys.argv[1]).execute("SELECT value FROM prefs WHERE key='CoinCount_1'").fetchone()[0])
expected = 1000 + paid + float(sys.argv[3])
assert abs(coins - expected) < 0.02, f"coins {coins}, expected {expected}"
PY

# Both taken again (now for videos) and the game quit at once: the windfall and the visitors still
# aboard are paid on the way out, never lost.
before="$(get CoinCount_1)"
jade_before="$(get JadeCoin)"
cat >"$work/quit.txt" <<SCRIPT
wait 8
tap GameForm/BtnWindfall
wait 1
tap WindfallForm/BtnAd
video completed
wait 1
tap GameForm/BtnMoreRecruit
wait 1
tap MoreRecruitForm/BtnAd
video completed
wait 0.3
quit
SCRIPT
log="$("$game" --headless --save-dir "$save" --seed 22 --clock "2026-04-01 10:00:00" --script "$work/quit.txt" \
    --log-level info 2>&1)" || fail "the quitting run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the quitting run" warning
read -r brought currency <<<"$(grep -oP "The gift boy brings \K[0-9.]+ (coins|jade)" <<<"$log" || true)"
[[ -n "${brought:-}" ]] || fail "no gift boy came in the quitting run"
grep -q "The gift boy pays $brought\." <<<"$log" || fail "the windfall of $brought $currency was lost on quitting"
if [[ "$currency" == jade ]]; then
    python3 -c "import sys; sys.exit(0 if abs(float('$(get JadeCoin)') - float('$jade_before') - $brought) < 0.01 else 1)" ||
        fail "the jade is $(get JadeCoin), not $jade_before + $brought"
    brought=0
fi
aboard="$(grep -oP "The car leaves with [0-9]+ visitors aboard; they pay \K[0-9.]+" <<<"$log" || true)"
[[ -n "$aboard" ]] || fail "the car's visitors were lost on quitting: $(grep -m3 "car" <<<"$log")"
echo "$log" >"$work/quit.log"
python3 - "$save/prefs.db" "$work/quit.log" "$before" "$brought" "$aboard" <<'PY' || fail "the coins do not add up after quitting"
import re, sqlite3, sys
paid = sum(float(m.group(1)) for line in open(sys.argv[2], encoding="utf-8")
           for m in [re.search(r"(?:registers at desk \d+|ends training at plot \d+) and pays ([0-9.]+)", line)] if m)
coins = float(sqlite3.connect(sys.argv[1]).execute("SELECT value FROM prefs WHERE key='CoinCount_1'").fetchone()[0])
expected = float(sys.argv[3]) + paid + float(sys.argv[4]) + float(sys.argv[5])
assert abs(coins - expected) < 0.02, f"coins {coins}, expected {expected}"
PY
echo "ok"
