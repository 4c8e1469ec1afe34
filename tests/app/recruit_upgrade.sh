#!/usr/bin/env bash
# A player raises recruiting by hand: a tap on the recruit point opens the recruiting form, a tap on
# its upgrade button pays the level's price and saves the next level, and the club recruits faster
# from then on: the interval the game logs shortens to what the next level's rate gives, and more
# visitors come in per minute afterwards. Tutorial step 5, as in reception_desk.sh.
# RECRUIT_SHOTS=DIR keeps the form's screenshots for a look.
set -euo pipefail
game="$1"
src="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
save="$work/save"
tables="$src/Assets/Game/DataTables"

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$src/tests/app/lib/save.sh"

new_save_at_step 5
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":2},{"Attribute":3,"Level":5},{"Attribute":2,"Level":1}]}'
level="$(get ClubInfo_1 | python3 -c 'import json,sys; r=json.load(sys.stdin)["Recruit"]["Attributes"]; print([a["Level"] for a in r if a["Attribute"]==1][0])')"
rate() { awk -F'\t' -v l="$1" '!/^#/ && $4 == 1 && $3 == l { print $5; exit }' "$tables/Recuit.txt"; }
cost="$(awk -F'\t' -v l="$level" '!/^#/ && $4 == 1 && $3 == l { print $6; exit }' "$tables/Recuit.txt")"
before_rate="$(rate "$level")"
after_rate="$(rate $((level + 1)))"
[[ -n "$cost" && -n "$before_rate" && -n "$after_rate" ]] || fail "the Recuit table has no rows for levels $level and $((level + 1))"
put CoinCount_1 string "$cost"

shots="# no screenshots"
probe="$("$game" --headless --save-dir "$work/probe" --frames 1 --screenshot "$work/probe.png" 2>&1 || true)"
grep -q "cannot write screenshots" <<<"$probe" || shots=""
shot() { [[ -n "$shots" ]] && echo "$shots" || echo "screenshot $work/$1 ${2:-}"; }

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
if grep -E "\[(error|critical)\]" <<<"$log" >/dev/null; then
    fail "the run logged errors: $(grep -m3 -E "\[(error|critical)\]" <<<"$log")"
fi
if [[ -z "$shots" ]]; then
    for f in before after after_small; do
        [[ -s "$work/$f.png" ]] || fail "the screenshot $f.png was not written"
    done
    # Width and height from the PNG header.
    size="$(od -An -tu1 -j16 -N8 "$work/after_small.png" | awk '{ print ($1 * 16777216 + $2 * 65536 + $3 * 256 + $4) "x" ($5 * 16777216 + $6 * 65536 + $7 * 256 + $8) }')"
    [[ "$size" == "540x960" ]] || fail "the small screenshot is $size"
fi
[[ -n "${RECRUIT_SHOTS:-}" && -z "$shots" ]] && cp "$work"/before.png "$work"/after.png "$work"/after_small.png "$RECRUIT_SHOTS/"

# ---- The saved level rose by one and the price was paid (visitors pay on top of what is left).
saved="$(get ClubInfo_1 | python3 -c 'import json,sys; r=json.load(sys.stdin)["Recruit"]["Attributes"]; print([a["Level"] for a in r if a["Attribute"]==1][0])')"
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
