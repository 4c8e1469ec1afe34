#!/usr/bin/env bash
# A player past the first tutorial steps with one arena built enters the club: the club scene with
# its plots and staff is shown, the path grid is built and the club's frame loop runs.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# The player is moved on: tutorial step 5, the opening story seen, a wooden arena on plot 0.
new_save_at_step 5
[[ "$(get ClubInfo_1)" == *'"Arenas":[]'* ]] || fail "the new club record is not as expected: $(get ClubInfo_1)"
add_arena_json '{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":1},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'

log="$("$game" --headless --save-dir "$save" --frames 150 --seed 7 --clock "2026-04-01 09:00:00" --log-level info 2>&1)"
grep -q "The path grid of club '1' is 29 x " <<<"$log" || fail "no path grid was built: $log"
if grep -q "could not be shown\|has no GameSceneConfigs\|unknown component type" <<<"$log"; then
    fail "the club scene did not come up whole: $(grep -m3 "could not be shown\|GameSceneConfigs\|unknown component" <<<"$log")"
fi
[[ "$(get StepId)" == "5" ]] || fail "the tutorial step moved"
echo "ok"
