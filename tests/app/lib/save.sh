# Helpers for the scripted runs that start from a prepared save. run.sh brings them in; they use $game
# (the executable), $save (the save folder) and $tables (the data tables' folder).

# Numbers go in as numbers: the store refuses an int entry that holds text.
put() {
    local value="'$3'"
    [[ "$2" == string ]] || value="$3"
    sqlite3 "$save/prefs.db" "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('$1', '$2', $value)"
}
get() { sqlite3 "$save/prefs.db" "SELECT value FROM prefs WHERE key = '$1'"; }
# Column n (the row id is column 1) of the row of a table whose id is $2.
cell() { awk -F'\t' -v id="$2" -v n="$3" '!/^#/ && $2 == id { print $(n + 1); exit }' "$tables/$1.txt"; }

# A first start makes the save; then the player is moved to tutorial step $1 with the opening story seen
# and the story books already taught (a raised arena would start that lesson otherwise).
new_save_at_step() {
    "$game" --headless --save-dir "$save" --frames 90 --log-level error
    put StepId int "$1"
    put Story_1 int 1
    put HasGuidedStory int 1
}

# Puts the arena record $1 (JSON) into the empty arena list of club $2 (default 1).
add_arena_json() {
    local key="ClubInfo_${2:-1}"
    sqlite3 "$save/prefs.db" "UPDATE prefs SET value = replace(value, '\"Arenas\":[]', '\"Arenas\":[$1]') WHERE key = '$key'"
    [[ "$(get "$key")" == *"\"Arenas\":[$1]"* ]] || { echo "FAIL: the arena was not added: $(get "$key")" >&2; exit 1; }
}

# The recruiting level saved for club $1 (default 1).
saved_recruit_level() {
    get "ClubInfo_${1:-1}" | python3 -c 'import json,sys; r=json.load(sys.stdin)["Recruit"]["Attributes"]; print([a["Level"] for a in r if a["Attribute"]==1][0])'
}
