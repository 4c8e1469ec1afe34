#!/usr/bin/env bash
# Screenshots are written headless, with no display; scripted drags and screenshots run in order and
# share their coordinates; bad arguments stop the run with exit code 2 and say what is wrong.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

# No display is needed: --screenshot writes the last frame, into a folder it makes.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless --frames 30 --save-dir "$work/s1" \
  --screenshot "$work/shots/last.png" 2>&1)" || fail "the run failed: $out"
grep -q "Screenshot written to $work/shots/last.png" <<<"$out" || fail "the run did not say where: $out"
expect_png "$work/shots/last.png"

printf 'frames 10\nscreenshot %s\ndrag 540 600 540 1200\ndrag 100.5 100 900 1800\nscreenshot %s\n' \
  "$work/a.png" "$work/b.png" > "$work/shots.txt"
"$game" --headless --save-dir "$work/s2" --script "$work/shots.txt" --log-level warning \
  || fail "a script with drags and screenshots failed"
expect_png "$work/a.png"
expect_png "$work/b.png"

# A size after the file gives a screen of that size, as a window would show the frame.
printf 'frames 5\nscreenshot %s 540x960\n' "$work/small.png" > "$work/small.txt"
"$game" --headless --save-dir "$work/s5" --script "$work/small.txt" --log-level warning || fail "a sized screenshot failed"
expect_png "$work/small.png" 540x960

# A drag counts from the top-left corner, as screenshots do: pressed and lifted on the settings form's
# music-off toggle (the form's frame is 40 px above the screen's middle, the music row 260 px above
# that, the toggle 260 px right of the middle: 800, 1920 - 1260 from the top-left), it mutes the music.
# The opening story and the first tutorial steps are past, or they would lie over the settings and
# take the touch.
"$game" --headless --save-dir "$work/s4" --frames 5 --log-level error || fail "the first start failed"
sqlite3 "$work/s4/prefs.db" "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('Story_1', 'int', 1)"
sqlite3 "$work/s4/prefs.db" "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('StepId', 'int', 5)"
printf 'open SettingForm\nwait 0.5\ndrag 800 660 800 660\nwait 0.2\nquit\n' > "$work/drag.txt"
"$game" --headless --save-dir "$work/s4" --script "$work/drag.txt" --log-level warning || fail "the drag script failed"
muted="$(sqlite3 "$work/s4/prefs.db" "SELECT value FROM prefs WHERE key = 'Setting.MusicMuted'")"
[[ "$muted" == "1" ]] || fail "a drag on the music-off toggle did not mute the music (Setting.MusicMuted '$muted')"

expect_exit_2() {
  local pattern="$1" script="$2" out rc=0
  printf '%b' "$script" > "$work/bad.txt"
  out="$("$game" --headless --save-dir "$work/s3" --script "$work/bad.txt" 2>&1)" || rc=$?
  [[ $rc -eq 2 ]] || fail "'$script' exited with $rc, not 2: $out"
  grep -q -- "$pattern" <<<"$out" || fail "'$script' did not say '$pattern': $out"
}
expect_exit_2 "'drag' takes 4 arguments" 'drag 1 2 3\n'
expect_exit_2 "takes X1 Y1 X2 Y2" 'drag 1 2 3 north\n'
expect_exit_2 "screenshot" 'screenshot\n'
expect_exit_2 "takes its size as WxH" 'screenshot a.png 540by960\n'
expect_exit_2 "takes its size as WxH" 'screenshot a.png 0x960\n'
touch "$work/plain-file"
expect_exit_2 "could not be written" "frames 2\nscreenshot $work/plain-file/shot.png\n"

# The main screen of a player well into the tutorial, in both languages: every button of the bottom
# bar shows a drawn icon (a circle of one colour would give one or two), and the labels under them
# are written in the chosen language.
for language in "Chinese-Simplified" "Chinese Traditional"; do
  save="$work/main-${language// /_}"
  "$game" --headless --save-dir "$save" --frames 90 --log-level error || fail "the first start failed"
  put StepId int 20
  put Story_1 int 1
  put Setting.Language string "$language"
  "$game" --headless --save-dir "$save" --frames 60 --seed 7 --clock "2026-04-01 09:00:00" \
    --screenshot "$work/main-${language// /_}.png" --log-level error || fail "the $language run failed"
  expect_png "$work/main-${language// /_}.png"
done
python3 - "$work/main-Chinese-Simplified.png" "$work/main-Chinese_Traditional.png" <<'PY' || fail "the main screen's buttons"
import sys
from pngpixels import pixels

shots = [pixels(path) for path in sys.argv[1:]]
# The six buttons: 140 px circles 180 px apart, centred 153 px above the bottom edge.
for i in range(6):
    cx, cy = 90 + 180 * i, 1920 - 153
    for at in shots:
        seen = {}
        for y in range(cy - 45, cy + 45, 3):
            for x in range(cx - 45, cx + 45, 3):
                seen[at(x, y)] = seen.get(at(x, y), 0) + 1
        colours = [c for c, n in seen.items() if n >= 10]
        if len(colours) < 4:
            sys.exit(f"button {i} shows {len(colours)} colours: no icon")
# The labels are written in the chosen language: some of them differ between the two scripts.
differ = sum(
    any(shots[0](x, y) != shots[1](x, y) for y in range(1920 - 80, 1920 - 20) for x in range(cx - 70, cx + 70))
    for cx in (90 + 180 * i for i in range(6)))
if differ == 0:
    sys.exit("the labels of the bottom bar are the same in both languages")
PY

# --screenshot needs a file.
rc=0
out="$("$game" --headless --screenshot 2>&1)" || rc=$?
[[ $rc -eq 2 ]] || fail "--screenshot without a file exited with $rc"
echo "ok"
