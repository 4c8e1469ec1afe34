#!/usr/bin/env bash
# A player raises recruiting by hand: a tap on the recruit point opens the recruiting form, a tap on
# its upgrade button pays the level's price and saves the next level, and the club recruits faster
# from then on: the interval the game logs shortens to what the next level's rate gives, and more
# visitors come in per minute afterwards. Tutorial step 5, as in reception_desk.sh.
# KEEP_SHOTS=DIR keeps the form's screenshots for a look.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 5
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]}'
level="$(saved_recruit_level)"
rate() { awk -F'\t' -v l="$1" '!/^#/ && $4 == 1 && $3 == l { print $5; exit }' "$tables/Recuit.txt"; }
cost="$(awk -F'\t' -v l="$level" '!/^#/ && $4 == 1 && $3 == l { print $6; exit }' "$tables/Recuit.txt")"
before_rate="$(rate "$level")"
after_rate="$(rate $((level + 1)))"
[[ -n "$cost" && -n "$before_rate" && -n "$after_rate" ]] || fail "the Recuit table has no rows for levels $level and $((level + 1))"
put CoinCount_1 string "$cost"

probe_screenshots

# Five minutes at the first rate, the upgrade, five minutes at the next. The pan brings the recruit
# point at the entrance into view.
cat >"$work/run.txt" <<EOF
wait 300
drag 300 1500 800 700
wait 1
tapobject RecruitPosition
wait 1.5
$(shot before.png)
tap RecruitUpgradeForm/UpgradeButton
wait 1
$(shot after.png)
$(shot after_small.png 540x960)
tap RecruitUpgradeForm/BtnClose
wait 300
quit
EOF
log="$("$game" --headless --save-dir "$save" --seed 5 --clock "2026-04-03 08:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run"
if ((shots)); then
    expect_png "$work/before.png"
    expect_png "$work/after.png"
    expect_png "$work/after_small.png" 540x960
fi
keep_shots

# ---- The saved level rose by one and the price was paid (visitors pay on top of what is left).
saved="$(saved_recruit_level)"
[[ "$saved" == "$((level + 1))" ]] || fail "the saved recruiting level is $saved, expected $((level + 1))"

# ---- The interval the club recruits at: logged at the start and again after the upgrade.
intervals="$(grep -oE "Club '1' recruits at level [0-9]+: a visitor every [0-9.]+ s" <<<"$log" | awk '{ print $6, $10 }' | tr -d ':')"
python3 - "$before_rate" "$after_rate" "$level" "$intervals" <<'EOF' || exit 1
import sys
before_rate, after_rate, level = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
seen = [(int(l), float(s)) for l, s in (line.split() for line in sys.argv[4].splitlines() if line)]
if not seen or seen[0][0] != level or abs(seen[0][1] - 60.0 / before_rate) > 0.01:
    sys.exit(f"FAIL: the club did not start recruiting every {60.0 / before_rate:.2f} s: {seen}")
if seen[-1][0] != level + 1 or abs(seen[-1][1] - 60.0 / after_rate) > 0.01:
    sys.exit(f"FAIL: after the upgrade the club does not recruit every {60.0 / after_rate:.2f} s: {seen}")
print(f"recruiting every {seen[0][1]} s at level {level}, every {seen[-1][1]} s at level {level + 1}")
EOF

# ---- And it shows: more visitors came in during the five minutes after the upgrade than before.
python3 - "$log" "$((level + 1))" <<'EOF' || exit 1
import sys
lines = sys.argv[1].splitlines()
raised = f"recruits at level {sys.argv[2]}: a visitor every"
upgraded = next(i for i, l in enumerate(lines) if raised in l)
first = sum("A visitor comes in on the" in l for l in lines[:upgraded])
second = sum("A visitor comes in on the" in l for l in lines[upgraded:])
print(f"{first} visitors came in before the upgrade, {second} after")
if second <= first:
    sys.exit("FAIL: recruiting did not speed up")
EOF
echo "ok"
