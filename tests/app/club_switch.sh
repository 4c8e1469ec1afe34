#!/usr/bin/env bash
# The map of clubs: a player in club 1 with the coins club 2 asks for and its adventure chapter
# passed taps the map button, browses to club 2, unlocks it through the confirm popup and is moved
# there: club 2 starts with its default coins, club 1 keeps its own, the current club is 2 and club 2's
# scene shows. The next start is in club 2; the map takes the player back to club 1, whose walking
# visitors come back (the map opens on the first club). KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
put Story_2 int 1
price="$(cell Map 2 16)"
default_coin="$(cell Map 2 23)"
chapter="$(cell Map 2 24)"
start_coins="$(awk -F'\t' '!/^#/ && $3 == "Defalut_Resource" { split($4, v, ","); print v[1]; exit }' "$tables/Param.txt")"
adventure_map="$(cell Chapter "$chapter" 2)"
chapter_number="$(cell Chapter "$chapter" 3)"
chapter_type="$(cell Chapter "$chapter" 5)"
[[ -n "$price" && -n "$default_coin" && -n "$adventure_map" && -n "$start_coins" ]] || fail "the tables do not give club 2's numbers"
put CoinCount_1 string "$price"
put "AdventureInfo_$adventure_map" string "{\"AdventureMapId\":$adventure_map,\"ChapterInfos\":[{\"Id\":$chapter_number,\"Passed\":true,\"Type\":$chapter_type,\"SubChapterInfos\":[]}],\"ItemInfos\":[]}"

probe_screenshots

# ---- Unlock club 2 from the map (club 1 has a few visitors walking by then).
cat >"$work/unlock.txt" <<SCRIPT
wait 30
tap GameForm/BtnMap
wait 1
$(shot map.png)
$(shot map_small.png 540x960)
tap MapForm/BtnRight
wait 0.5
$(shot map_club2.png)
$(shot map_club2_small.png 540x960)
tap MapForm/BtnUnlock
wait 1
$(shot confirm.png)
$(shot confirm_small.png 540x960)
tap ConfirmForm/ConfirmButton
wait 3
$(shot club2.png 540x960)
wait 5
quit
SCRIPT
log1="$("$game" --headless --save-dir "$save" --seed 5 --clock "2026-04-01 09:00:00" --script "$work/unlock.txt" \
    --log-level info 2>&1)" || fail "the unlocking run failed: $(tail -5 <<<"$log1")"
expect_clean_log "$log1" "the unlocking run" warning
grep -q "The club switches from '1' to '2' (just unlocked)." <<<"$log1" || fail "no switch to club 2"
saved_visitors="$(grep -oE "[0-9]+ walking visitors of club '1' are saved" <<<"$log1" | head -1 | cut -d' ' -f1)"
[[ -n "$saved_visitors" && "$saved_visitors" -gt 0 ]] || fail "club 1 had no walking visitors to save"
grep -q "The path grid of club '2'" <<<"$log1" || fail "club 2's scene was not shown"
[[ "$(get CurrentClubId)" == 2 && "$(get MapUnlocked_2)" == 1 ]] || fail "club 2 is not the current, unlocked club"
coins1="$(get CoinCount_1)"
python3 - "$coins1" "$price" "$(get CoinCount_2)" "$start_coins" "$default_coin" <<'PY' || exit 1
import sys
coins1, price, coins2, start, default = (float(v) for v in sys.argv[1:])
# Unlocking spends nothing: club 1 keeps the price and what its visitors paid in the first seconds.
if not price <= coins1 < price + 1000:
    sys.exit(f"FAIL: club 1 holds {coins1}, the unlock should not spend its {price}")
# Club 2's own coins: the default plus its row's, less what its first seconds could cost (nothing).
if not start + default <= coins2 < start + default + 1000:
    sys.exit(f"FAIL: club 2 starts with {coins2}, expected {start + default}")
PY
[[ "$(get InnerCapacity_2_None)" != "" && "$(get InnerAreaUnlock_2_Force)" == 1 ]] \
    || fail "club 2 did not get its inner pools: $(get InnerCapacity_2_None) $(get InnerAreaUnlock_2_Force)"

# ---- Back to club 1 from the map: its visitors come back, its coins are as they were.
cat >"$work/back.txt" <<SCRIPT
wait 2
tap GameForm/BtnMap
wait 1
$(shot map_in_club2.png 540x960)
tap MapForm/BtnEnter
wait 3
$(shot club1.png 540x960)
quit
SCRIPT
log2="$("$game" --headless --save-dir "$save" --seed 6 --clock "2026-04-01 10:00:00" --script "$work/back.txt" \
    --log-level info 2>&1)" || fail "the run back failed: $(tail -5 <<<"$log2")"
expect_clean_log "$log2" "the run back" warning
[[ "$(grep -c "The club switches from '2' to '1'." <<<"$log2")" == 1 ]] || fail "expected exactly one switch back to club 1"
grep -q "$saved_visitors saved visitors of club '1' come back." <<<"$log2" \
    || fail "club 1's $saved_visitors visitors did not come back: $(grep -m2 "come back" <<<"$log2" || true)"
[[ "$(get CurrentClubId)" == 1 ]] || fail "the current club is $(get CurrentClubId), not 1"
keep_shots
echo "ok: club 2 unlocked and entered, club 1 back with its $saved_visitors visitors"
