#!/usr/bin/env bash
# Ten minutes of club 1, past the tutorial's early steps with one wooden arena: visitors come in on the
# recruiting timer, are registered at the desk and trained at the arena, and the coins grow by what the
# tables say that pays. Quitting saves the walking visitors; the next start shows them again where they
# stood. KEEP_SHOTS=DIR keeps the mid-run screenshot for a look.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# ---- The prepared save: tutorial step 5, the opening story seen, a wooden arena on plot 0 with two
# places and teaching income at level 5 (what the tutorial buys).
places=2
income_level=5
new_save_at_step 5
arena="{\"Index\":0,\"Type\":1,\"Level\":0,\"Decorations\":[],\"Attributes\":[{\"Attribute\":1,\"Level\":$places},{\"Attribute\":3,\"Level\":$income_level},{\"Attribute\":2,\"Level\":1}]}"
add_arena_json "$arena"
coins_before="$(get CoinCount_1)"
recruit_level="$(saved_recruit_level)"

# ---- What the tables say one visitor brings.
read -r multiple reception arena_ids fulfill <<<"$(awk -F'\t' '!/^#/ && $2 == 1 { print $4, $10, $5, $20; exit }' "$tables/Map.txt")"
per_minute="$(awk -F'\t' -v l="$recruit_level" '!/^#/ && $4 == 1 && $3 == l { print $5; exit }' "$tables/Recuit.txt")"
# The income step of the wooden arena at its level: the last row of the kind whose Lv is not above it.
teach="$(awk -F'\t' -v l="$income_level" -v m="$multiple" '!/^#/ && $3 == 1 && $4 <= l { t = ($6 + $7 * (l - $4) * $5) * m } END { print t }' "$tables/Income.txt")"
[[ -n "$per_minute" && -n "$teach" && -n "$fulfill" ]] || fail "the tables do not give the club's numbers"

# ---- Ten minutes, with a screenshot half way (a build without SDL cannot write one).
probe_screenshots
# The pan brings the wooden arena and the desk into one view.
cat >"$work/run.txt" <<EOF
wait 280
drag 400 1220 700 820
wait 20
$(shot mid.png)
wait 300
quit
EOF
log="$("$game" --headless --save-dir "$save" --seed 2 --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
    --log-level info 2>&1)" || fail "the ten-minute run failed: $(tail -5 <<<"$log")"
expect_clean_log "$log" "the run"
if ((shots)); then
    expect_png "$work/mid.png"
fi
keep_shots
recruits="$(grep -c "A visitor comes in on the" <<<"$log" || true)"
saved="$(grep -oE "[0-9]+ walking visitors of club '1' are saved" <<<"$log" | tail -1 | cut -d' ' -f1)"
coins_after="$(get CoinCount_1)"
grep -q "A visitor registers at desk 0 and pays" <<<"$log" || fail "nobody registered at the desk"
grep -q "A visitor ends training at plot 0 and pays" <<<"$log" || fail "nobody trained at the arena"

# Every visitor that passes the arena draw pays at the desk and, once trained, at the arena; those
# recruited in the last minute may not have got that far. The spread is the draw's: three standard
# deviations of a binomial count.
python3 - "$recruits" "$per_minute" "$fulfill" "$reception" "$multiple" "$teach" "$coins_before" "$coins_after" <<'EOF' || exit 1
import math, sys
recruits, per_minute, a, reception, multiple, teach, before, after = map(float, sys.argv[1:])
interval = 60.0 / per_minute
# The club runs from shortly after the start; recruits come one interval and a frame apart.
expected_recruits = 600.0 / (interval + 1.0 / 30.0)
if not (expected_recruits - 3 <= recruits <= expected_recruits + 1):
    sys.exit(f"FAIL: {recruits:.0f} visitors were recruited, expected about {expected_recruits:.0f}")
pay = reception * multiple + teach
mean = recruits * a * pay
spread = 3.0 * math.sqrt(recruits * a * (1.0 - a)) * pay
in_flight = per_minute * a * pay
earned = after - before
low, high = mean - spread - in_flight, mean + spread
print(f"{recruits:.0f} visitors, {earned:.0f} coins earned (expected {low:.0f} to {high:.0f})")
if not (low <= earned <= high):
    sys.exit(f"FAIL: the club earned {earned} coins for {recruits:.0f} visitors, expected {low:.0f} to {high:.0f}")
# Reception alone could not pay that much: the arena taught too.
if earned <= (recruits * a + math.sqrt(recruits) * 3) * reception * multiple:
    sys.exit(f"FAIL: {earned} coins is no more than reception pays; nobody was trained")
EOF

# The walking visitors were saved on quitting, some of them in the desk queues.
[[ -n "$saved" && "$saved" -gt 0 ]] || fail "no walking visitors were saved on quitting"
first="$(get TraineeInfo_1)"
python3 - "$saved" "$first" <<'EOF' || exit 1
import json, sys
saved, infos = int(sys.argv[1]), json.loads(sys.argv[2])
if len(infos) != saved:
    sys.exit(f"FAIL: the log says {saved} visitors were saved, the save holds {len(infos)}")
if any(i["Status"] == 4 for i in infos):
    sys.exit("FAIL: a visitor in training was saved")
if not any(i["Area"] == 1 and i["QueueIndex"] >= 0 and i["Status"] == 1 for i in infos):
    sys.exit("FAIL: nobody was saved standing in a desk queue")
EOF

# ---- Started again on the same save: the saved visitors come back before the club goes on, and
# those that stood in a queue stand there again.
log2="$("$game" --headless --save-dir "$save" --seed 8 --clock "2026-04-01 09:20:00" --frames 100 \
    --log-level info 2>&1)" || fail "the second run failed: $(tail -5 <<<"$log2")"
grep -q "$saved saved visitors of club '1' come back." <<<"$log2" \
    || fail "the saved visitors were not shown again: $(grep -m3 "visitors" <<<"$log2")"
expect_clean_log "$log2" "the second run"
python3 - "$first" "$(get TraineeInfo_1)" <<'EOF' || exit 1
import json, math, sys
before, after = json.loads(sys.argv[1]), json.loads(sys.argv[2])
def far(a, b):
    return math.hypot(a["Position"]["x"] - b["Position"]["x"], a["Position"]["y"] - b["Position"]["y"])
queued = [i for i in before if i["QueueIndex"] >= 0]
# In the few seconds of the second run a queue moves up by a place or two at most, and a visitor
# saved on its way along the queue walks on to its place.
for q in queued:
    if not any(a["QueueIndex"] == q["QueueIndex"] and a["QueueOrder"] <= q["QueueOrder"] and far(a, q) <= 3.0
               for a in after):
        sys.exit(f"FAIL: the visitor queued at desk {q['QueueIndex']} at {q['Position']} did not come back "
                 f"there: {after}")
print(f"{len(queued)} queued visitors came back to their desks")
EOF
echo "ok"
