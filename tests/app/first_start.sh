#!/usr/bin/env bash
# A first headless start stores the registration date; a later start on another day keeps it.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

"$game" --headless --save-dir "$save" --frames 30 --clock "2026-03-04 23:59:50" --log-level warning
[[ -f "$save/prefs.db" ]] || fail "no prefs.db after the first run"
[[ -f "$save/prefs.db.bak" ]] || fail "no kept copy after a clean open"
[[ "$(get RegDate)" == "2026-03-04" ]] || fail "RegDate is '$(get RegDate)', not the first day"
# The loading and the entering of the game reach the analytics, in that order, with the first day.
events="$(sed -n 's/^{"event":"\([A-Za-z_]*\)".*/\1/p' "$save/analytics.jsonl" | tr '\n' ' ')"
[[ "$events" == "QZ_LoadingStart QZ_LoadingEnd QZ_EnterGame " ]] || fail "analytics events: '$events'"
grep -q '"QZ_EnterGame","properties":{"QZ_status":"1","QZ_regDate":"2026-03-04"}' "$save/analytics.jsonl" ||
    fail "the enter-game event lacks its registration date: $(cat "$save/analytics.jsonl")"

# The clock moves with the frames: 30 s later it is the next day, and the date stays the first one.
"$game" --headless --save-dir "$save" --seconds 30 --clock "2026-03-05 00:00:10" --log-level warning
[[ "$(get RegDate)" == "2026-03-04" ]] || fail "a later start changed RegDate to '$(get RegDate)'"

# A damaged save is set aside, never overwritten, and the game goes on from the kept copy.
printf 'this is not a database at all, just some bytes %.0s' {1..40} > "$save/prefs.db"
cp "$save/prefs.db" "$save/expected-damaged"
log="$("$game" --headless --save-dir "$save" --frames 5 2>&1)"
cmp -s "$save/prefs.db.damaged-1" "$save/expected-damaged" || fail "the damaged file was not kept as it was"
[[ "$(get RegDate)" == "2026-03-04" ]] || fail "the kept copy was not used: RegDate '$(get RegDate)'"
grep -q "could not be read" <<<"$log" || fail "the log does not say what happened: $log"
echo "ok"
