#!/usr/bin/env bash
# Wrong options and script lines stop with a clear message and exit code 2; good scripts run to the end.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expect_usage_error() {
  local pattern="$1"; shift
  local out rc=0
  out="$("$game" "$@" 2>&1)" || rc=$?
  [[ $rc -eq 2 ]] || fail "'$*' exited with $rc, not 2"
  grep -q -- "$pattern" <<<"$out" || fail "'$*' did not say '$pattern': $out"
}

expect_usage_error "unknown option '--bogus'" --headless --bogus
expect_usage_error "--seed takes a whole number" --headless --seed minus
expect_usage_error "--clock takes a local time" --headless --clock "2026-02-30 10:00:00"
expect_usage_error "--frames takes a whole number" --headless --frames -3
expect_usage_error "--log-level takes debug" --headless --log-level loud
expect_usage_error "needs a value" --headless --save-dir
expect_usage_error "cannot read the script" --headless --script "$work/none.txt"

printf 'wait 1\nfly away\n' > "$work/bad.txt"
expect_usage_error "script line 2: unknown command 'fly'" --headless --save-dir "$work/s1" --script "$work/bad.txt"
[[ ! -e "$work/s1/prefs.db" ]] || fail "a refused script still started the game"

printf '# a comment\n\nframes 10\nwait 0.5\nsave\nquit\nwait 100\n' > "$work/good.txt"
start=$(date +%s)
"$game" --headless --save-dir "$work/s2" --script "$work/good.txt" --log-level warning || fail "a good script failed"
(( $(date +%s) - start < 60 )) || fail "quit did not end the run"
sqlite3 "$work/s2/prefs.db" "SELECT value FROM prefs WHERE key = 'RegDate'" | grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' \
  || fail "the script's save did not reach the file"

# Without quit the run ends with the script.
printf 'frames 3\n' > "$work/short.txt"
"$game" --headless --save-dir "$work/s3" --script "$work/short.txt" --log-level warning || fail "a script without quit failed"
echo "ok"
