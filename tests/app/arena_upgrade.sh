#!/usr/bin/env bash
# A player with a wooden arena taps its plot, buys teaching income up to the next milestone, takes
# the decoration from the chest, confirms and closes the form: the coins fall by exactly the prices,
# the level and the decoration are saved, and the plot is restyled once the form has closed.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# The arena has passed the first milestone and holds its decoration (the new ground lies under the
# platform); the next one restyles the platform itself, which the screenshots show.
new_save_at_step 5
first="$(awk -F'\t' '!/^#/ && $2 == 1 { print $4; exit }' "$tables/Improve.txt")"
first_decoration="$(awk -F'\t' -v lv="$first" '!/^#/ && $3 == 1 && $4 == lv { print $2; exit }' "$tables/Decorate.txt")"
add_arena_json "{\"Index\":0,\"Type\":1,\"Level\":0,\"Decorations\":[{\"Id\":$first_decoration,\"Type\":2}],\"Attributes\":[{\"Attribute\":1,\"Level\":1},{\"Attribute\":3,\"Level\":$first},{\"Attribute\":2,\"Level\":1}]}"
put CoinCount_1 string 1000

# The next milestone and its wooden decoration, as the tables ship them.
milestone="$(awk -F'\t' '!/^#/ && $2 == 2 { print $4; exit }' "$tables/Improve.txt")"
decoration="$(awk -F'\t' -v lv="$milestone" '!/^#/ && $3 == 1 && $4 == lv { print $2; exit }' "$tables/Decorate.txt")"
[[ -n "$milestone" && -n "$decoration" ]] || fail "no milestones or wooden decorations in the tables"

# Coins after paying the levels up to the milestone, each price as the game computes it (the growth
# power in single precision) and the balance saved to the cent after every purchase.
expected="$(python3 - "$(cell Build 1 12)" "$(awk -F'\t' '!/^#/ && $3 == "Cost_Multiple" { print $4 }' "$tables/Param.txt")" "$first" "$milestone" <<'PY'
import ctypes, sys
from decimal import Decimal, ROUND_HALF_UP
libm = ctypes.CDLL("libm.so.6")
libm.powf.restype = ctypes.c_float
libm.powf.argtypes = [ctypes.c_float, ctypes.c_float]
base, growth, first, milestone = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
coins = 1000.0
for level in range(first, milestone):
    price = base if level < 2 else float(libm.powf(growth, float(level - 1))) * base
    coins = float(Decimal(coins - price).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP))
print(format(Decimal(coins).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP).normalize(), "f"))
PY
)"

{
    echo "wait 2"
    # The plot lies at the screen's top left: the finger pulls the club into view first.
    echo "drag 400 700 700 1100"
    echo "wait 1"
    echo "screenshot $work/before.png 540x960"
    echo "tapobject TrainingArea1"
    echo "wait 1"
    echo "screenshot $work/form-small.png 540x960"
    echo "screenshot $work/form.png"
    for ((i = first; i < milestone; i++)); do
        echo "tap ExerciseUpgradeForm/Item_Attribute3/UpgradeButton"
        echo "frames 2"
    done
    echo "wait 1"
    echo "screenshot $work/reward-small.png 540x960"
    echo "screenshot $work/reward.png"
    echo "tap ExerciseUpgradeForm/BtnTreasure2"
    echo "wait 1"
    echo "tap ExerciseUpgradeForm/BtnComfirm"
    echo "wait 0.5"
    echo "tap ExerciseUpgradeForm/BtnClose"
    echo "wait 2"
    echo "screenshot $work/after.png 540x960"
    echo "save"
    echo "quit"
} >"$work/script.txt"
"$game" --headless --save-dir "$save" --script "$work/script.txt" --seed 7 --clock "2026-04-01 09:00:00" \
    --log-level "${ARENA_UPGRADE_LOG:-warning}" 2>"$work/log.txt" || fail "the run stopped: $(tail -5 "$work/log.txt")"
keep_shots "$work/log.txt"

coins="$(get CoinCount_1)"
[[ "$coins" == "$expected" ]] || fail "coins are $coins, expected $expected"
club="$(get ClubInfo_1)"
[[ "$club" == *"{\"Attribute\":3,\"Level\":$milestone}"* ]] || fail "teaching income is not at level $milestone: $club"
[[ "$club" == *"\"Decorations\":[{\"Id\":$first_decoration,\"Type\":2},{\"Id\":$decoration,"* ]] ||
    fail "decoration $decoration is not saved: $club"
# The platform's new look and the form's layout are for the eye (KEEP_SHOTS=DIR keeps the
# screenshots and the log); here only that each was written at its size.
for small in before after form-small reward-small; do
    expect_png "$work/$small.png" 540x960
done
expect_png "$work/form.png"
expect_png "$work/reward.png"
echo "ok"
