#!/usr/bin/env bash
# Command lines and scripts with the exit code and the message each must give. The exit codes used
# here are those of the README's table, no more and no fewer. Usage: options_and_scripts.sh GAME SOURCE
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"
# The cases run in folders of their own.
game="$(realpath "$game")"
# Nothing reaches the real save folder, whatever a case leaves out.
export XDG_DATA_HOME="$work/xdg"

# The same program beside a copy of the assets with one broken cell: the game cannot start.
install_copy "$work/broken"
printf '\t999\tBroken_Value\tnot-a-number\n' >> "$work/broken/Assets/Game/DataTables/Arena.txt"
touch "$work/plain-file"
mkdir -p "$work/a-folder"

# row CODE SAVE PATTERN SCRIPT COMMAND...
#   SAVE     none: the run must not create its save folder; any: no check
#   PATTERN  what the output must say ('' for nothing in particular)
#   SCRIPT   the script's text ('' for none)
#   COMMAND  the command line, where GAME is the program, BROKEN the program whose tables are broken,
#            SCRIPT the script's file and SAVE a fresh save folder
used_codes=()
cases=0
row() {
  local code="$1" save_rule="$2" pattern="$3" script="$4"
  shift 4
  local dir="$work/case-$cases" args=() arg out rc=0
  mkdir -p "$dir"
  printf '%b' "$script" > "$dir/script.txt"
  for arg in "$@"; do
    case "$arg" in
      GAME) arg="$game" ;;
      BROKEN) arg="$work/broken/pavondel" ;;
      *) arg="${arg//SCRIPT/$dir/script.txt}"; arg="${arg//SAVE/$dir/save}" ;;
    esac
    args+=("$arg")
  done
  # A run that should end at once and does not is a failure, not a hang.
  out="$(cd "$dir" && timeout 120 "${args[@]}" 2>&1)" || rc=$?
  local what="'$*'${script:+ with the script '$script'}"
  [[ $rc -eq $code ]] || fail "$what exited with $rc, not $code: $(tail -3 <<<"$out")"
  [[ -z "$pattern" ]] || grep -qF -- "$pattern" <<<"$out" || fail "$what did not say \"$pattern\": $out"
  [[ "$save_rule" != none || ! -e "$dir/save" ]] || fail "$what created its save folder"
  used_codes+=("$code")
  cases=$((cases + 1))
}

too_long=31536001 # a year of game time and a second
# ---- 0: the run ends as the command line or the script says
row 0 none "usage: pavondel" '' GAME --help
row 0 any "" '' GAME --headless --save-dir SAVE --frames 0
row 0 any "" '' GAME --headless --save-dir SAVE --seconds 0
row 0 any "" '' GAME --headless --save-dir SAVE --seconds 0.5 --log-level warning
row 0 any "" '# a comment\n\nframes 10\nwait 0.5\nsave\nquit\nwait 100\n' GAME --headless --save-dir SAVE --script SCRIPT --log-level warning
row 0 any "" 'frames 3\n' GAME --headless --save-dir SAVE --script SCRIPT --log-level warning
# Every command works from the first line.
for first in "save" "background 5" "wait 0.1" "frames 1" "open SettingForm" "tapobject Main Camera" \
  "drag 0 0 1080 1920" "screenshot shot.png" "quit"; do
  row 0 any "" "$first\n" GAME --headless --save-dir SAVE --script SCRIPT --log-level error
done
row 0 any "" 'background 31536000\nframes 2\nsave\n' GAME --headless --save-dir SAVE --script SCRIPT --log-level error

# ---- 1: a file that cannot be written
row 1 any "the saved game in '$work/plain-file/save' could not be written" '' GAME --headless --frames 5 --save-dir "$work/plain-file/save"
row 1 any "the screenshot could not be written" '' GAME --headless --frames 2 --save-dir SAVE --screenshot "$work/plain-file/shot.png"

# ---- 2: a wrong option or script line, refused before anything runs
row 2 none "unknown option '--bogus'" '' GAME --headless --save-dir SAVE --bogus
row 2 none "--seed takes a whole number" '' GAME --headless --save-dir SAVE --seed minus
row 2 none "--seed takes a whole number" '' GAME --headless --save-dir SAVE --seed 4294967296
row 2 none "--clock takes a local time" '' GAME --headless --save-dir SAVE --clock "2026-02-30 10:00:00"
for bad in -3 2.5 946080001 1e9; do
  row 2 none "--frames takes a whole number of frames from 0 to 946080000 (a year), not '$bad'" '' GAME --headless --save-dir SAVE --frames "$bad"
done
for bad in -1 nan inf 1e308 "$too_long" soon; do
  row 2 none "--seconds takes a number of seconds from 0 to 31536000 (a year), not '$bad'" '' GAME --headless --save-dir SAVE --seconds "$bad"
done
row 2 none "--frames ends a headless run: add --headless" '' GAME --save-dir SAVE --frames 30
row 2 none "--seconds ends a headless run: add --headless" '' GAME --save-dir SAVE --seconds 1
row 2 none "--log-level takes debug" '' GAME --headless --save-dir SAVE --log-level loud
row 2 none "option --save-dir needs a value" '' GAME --headless --save-dir
row 2 none "--save-dir needs a folder" '' GAME --headless --save-dir ""
row 2 none "option --screenshot needs a value" '' GAME --headless --save-dir SAVE --screenshot
row 2 none "cannot read the script '$work/none.txt': there is no such file" '' GAME --headless --save-dir SAVE --script "$work/none.txt"
row 2 none "cannot read the script '$work/a-folder': it is a folder, not a file" '' GAME --headless --save-dir SAVE --script "$work/a-folder"
row 2 none "script line 2: unknown command 'fly'" 'wait 1\nfly away\n' GAME --headless --save-dir SAVE --script SCRIPT
for bad in -1 nan inf 1e308 "$too_long"; do
  row 2 none "script line 1: '$bad' is not a number of seconds from 0 to 31536000 (a year)" "wait $bad\n" GAME --headless --save-dir SAVE --script SCRIPT
  row 2 none "script line 2: '$bad' is not a number of seconds from 0 to 31536000 (a year)" "frames 1\nbackground $bad\n" GAME --headless --save-dir SAVE --script SCRIPT
done
for bad in -1 1.5 946080001 99999999999999999999; do
  row 2 none "script line 1: '$bad' is not a whole number of frames from 0 to 946080000 (a year)" "frames $bad\n" GAME --headless --save-dir SAVE --script SCRIPT
done
for bad in "-1 0 0 0" "1081 0 0 0" "0 1920.5 0 0" "0 0 nan 0" "0 0 0 1e308"; do
  row 2 none "'drag' takes X1 Y1 X2 Y2 in pixels of the 1080 x 1920 screen from its top-left corner" "drag $bad\n" GAME --headless --save-dir SAVE --script SCRIPT
done
row 2 none "'drag' takes 4 arguments" 'drag 1 2 3\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 none "script line 1: unknown form 'NoSuchForm'" 'tap NoSuchForm/Button\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 none "expected 'completed' or 'failed', got 'maybe'" 'video maybe\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 none "'save' takes 0 arguments, got 1" 'save now\n' GAME --headless --save-dir SAVE --script SCRIPT
# ... or a script command that fails while the game runs, naming its line.
row 2 any "script line 1 (tap): form 'SettingForm' is not open" 'tap SettingForm/BtnClose\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 any "script line 2 (tap): form 'SettingForm' has no part 'NoSuchButton'" 'open SettingForm\ntap SettingForm/NoSuchButton\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 any "script line 1 (video): no rewarded video was asked for" 'video completed\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 any "script line 1 (tapobject): there is no active scene object 'Nobody Here'" 'tapobject Nobody Here\n' GAME --headless --save-dir SAVE --script SCRIPT
row 2 any "the screenshot $work/plain-file/shot.png could not be written" "frames 2\nscreenshot $work/plain-file/shot.png\n" GAME --headless --save-dir SAVE --script SCRIPT

# ---- 3: the game cannot start
row 3 any "Assets/Game/DataTables/Arena.txt" '' BROKEN --headless --frames 300 --save-dir SAVE

# ---- 4: no window can be opened; only --headless runs without one
row 4 none "the display ':987' cannot be reached" '' env -u WAYLAND_DISPLAY DISPLAY=:987 GAME --save-dir SAVE
row 4 none "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)" '' env -u DISPLAY -u WAYLAND_DISPLAY GAME --save-dir SAVE
row 4 none "SDL_VIDEODRIVER=dummy shows no window" '' env SDL_VIDEODRIVER=dummy GAME --save-dir SAVE
row 4 none "the display ':987' cannot be reached" 'save\n' env -u WAYLAND_DISPLAY DISPLAY=:987 GAME --save-dir SAVE --script SCRIPT
echo "$cases cases"

# ---- A window that cannot be opened leaves an existing save exactly as it was.
save="$work/kept"
"$game" --headless --save-dir "$save" --frames 60 --log-level error
(cd "$save" && sha256sum -- * > "$work/kept.sums")
rc=0
env -u WAYLAND_DISPLAY DISPLAY=:987 "$game" --save-dir "$save" --log-level error 2>/dev/null || rc=$?
[[ $rc -eq 4 ]] || fail "a window on a missing display ended with $rc, not 4"
(cd "$save" && sha256sum -- *) | cmp -s - "$work/kept.sums" || fail "a start without a window changed the save"

# ---- The README's exit codes are the ones above.
readme_codes="$(sed -n '/^| exit code |/,/^$/p' "$src/README.md" | grep -oE '^\| [0-9]+ \|' | grep -oE '[0-9]+' | sort -u | tr '\n' ' ')"
test_codes="$(printf '%s\n' "${used_codes[@]}" | sort -u | tr '\n' ' ')"
[[ -n "$readme_codes" ]] || fail "the README has no table of exit codes"
[[ "$readme_codes" == "$test_codes" ]] || fail "the README's exit codes ($readme_codes) are not the tested ones ($test_codes)"
echo "ok"
