#!/usr/bin/env bash
# A player opens a second reception desk by hand: a tap on the reception counter opens the desk
# upgrades, a tap on the offer's button pays the second desk's price and adds the desk to the club's
# record, and once the form is closed the new desk's clerk registers visitors in the same run.
# Tutorial step 5: past the steps (0 to 3) that point at the first arena, the desk and recruiting and
# set the upgrade buttons themselves. KEEP_SHOTS=DIR keeps the form's screenshots for a look.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# ---- The prepared save: one desk, a wooden arena on plot 0 (visitors without an arena to go to are
# turned away at the desk) and coins for the second desk and a little more.
price="$(awk -F'\t' '!/^#/ && $3 == "Unlock_Reception2" { print $4; exit }' "$tables/Param.txt")"
[[ -n "$price" ]] || fail "the Param table has no price for the second desk"
new_save_at_step 5
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]}'
coins_before=$((price + 37))
put CoinCount_1 string "$coins_before"
[[ "$(get ClubInfo_1)" == *'"Receptions":[{"Index":0,'* && "$(get ClubInfo_1)" != *'"Index":1,"Attributes"'* ]] \
    || fail "the new club does not have exactly one desk: $(get ClubInfo_1)"

probe_screenshots

# The pan brings the counter into view, as a player's finger would.
cat >"$work/run.txt" <<EOF
wait 2
drag 400 1220 700 820
wait 1
tapobject Counter
wait 1.5
$(shot before.png)
tap ReceptionUpgradeForm/Row1/UpgradeButton
wait 2
$(shot after.png)
$(shot after_small.png 540x960)
tap ReceptionUpgradeForm/BtnClose
wait 240
quit
EOF
log="$("$game" --headless --save-dir "$save" --seed 11 --clock "2026-04-02 10:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run"
if ((shots)); then
    expect_png "$work/before.png"
    expect_png "$work/after.png"
    expect_png "$work/after_small.png" 540x960
fi
keep_shots

# ---- The club's record holds desk 2 (index 1) at level 1.
python3 - "$(get ClubInfo_1)" <<'EOF' || exit 1
import json, sys
club = json.loads(sys.argv[1])
desks = sorted(d["Index"] for d in club["Receptions"])
if desks != [0, 1]:
    sys.exit(f"FAIL: the club's desks are {desks}, expected [0, 1]")
second = [d for d in club["Receptions"] if d["Index"] == 1][0]
if second["Attributes"] != [{"Attribute": 1, "Level": 1}]:
    sys.exit(f"FAIL: the new desk is {second}")
EOF

# ---- The coins dropped by exactly the price: what is left is the start, less the price, plus what
# every registration and every training paid in the run (each logs its pay).
paid="$(grep -oE "(registers at desk [0-9]+|ends training at plot [0-9]+) and pays [0-9.]+" <<<"$log" \
    | awk '{ s += $NF } END { print s + 0 }')"
python3 - "$coins_before" "$price" "$(get CoinCount_1)" "$paid" <<'EOF' || exit 1
import sys
before, price, after, paid = map(float, sys.argv[1:])
expected = before - price + paid
print(f"{before:.0f} - {price:.0f} + {paid:.0f} earned = {expected:.2f}, saved {after:.2f}")
if abs(after - expected) > 0.011:
    sys.exit(f"FAIL: {after} coins are saved, expected {expected}: the desk did not cost exactly {price}")
EOF

# ---- The new desk's clerk came with the desk and registers visitors.
registered="$(grep -c "A visitor registers at desk 1 and pays" <<<"$log" || true)"
[[ "$registered" -gt 0 ]] || fail "nobody registered at the new desk: $(grep -m5 "registers at desk" <<<"$log")"
first="$(grep -c "A visitor registers at desk 0 and pays" <<<"$log" || true)"
echo "desk 1 registered $first visitors, the new desk 2 registered $registered"
echo "ok"
