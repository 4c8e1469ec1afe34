#!/usr/bin/env bash
# A player past the first tutorial steps with one arena built enters the club: the club scene with
# its plots and staff is shown, the path grid is built and the club's frame loop runs.
set -euo pipefail
game="$1"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# Numbers go in as numbers: the store refuses an int entry that holds text.
put() {
    local value="'$3'"
    [[ "$2" == string ]] || value="$3"
    sqlite3 "$save/prefs.db" "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('$1', '$2', $value)"
}

# A first start makes the save; then the player is moved on: tutorial step 5, the opening story
# seen, a wooden arena on plot 0.
"$game" --headless --save-dir "$save" --frames 90 --log-level error
put StepId int 5
put Story_1 int 1
club="$(sqlite3 "$save/prefs.db" "SELECT value FROM prefs WHERE key = 'ClubInfo_1'")"
[[ "$club" == *'"Arenas":[]'* ]] || fail "the new club record is not as expected: $club"
arena='{"Index":0,"Type":1,"Level":0,"Decorations":[],"Attributes":[{"Attribute":1,"Level":1},{"Attribute":3,"Level":1},{"Attribute":2,"Level":1}]}'
sqlite3 "$save/prefs.db" "UPDATE prefs SET value = replace(value, '\"Arenas\":[]', '\"Arenas\":[$arena]') WHERE key = 'ClubInfo_1'"
[[ "$(sqlite3 "$save/prefs.db" "SELECT value FROM prefs WHERE key = 'ClubInfo_1'")" == *"\"Arenas\":[$arena],\"Receptions\""* ]] || fail "the arena was not added"

log="$("$game" --headless --save-dir "$save" --frames 150 --seed 7 --clock "2026-04-01 09:00:00" --log-level info 2>&1)"
grep -q "The path grid of club '1' is 29 x " <<<"$log" || fail "no path grid was built: $log"
if grep -q "could not be shown\|has no GameSceneConfigs\|unknown component type" <<<"$log"; then
    fail "the club scene did not come up whole: $(grep -m3 "could not be shown\|GameSceneConfigs\|unknown component" <<<"$log")"
fi
[[ "$(sqlite3 "$save/prefs.db" "SELECT value FROM prefs WHERE key = 'StepId'")" == "5" ]] || fail "the tutorial step moved"
echo "ok"
