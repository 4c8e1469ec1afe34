#!/usr/bin/env bash
# The settings form, driven by a script: music off and traditional Chinese are saved, and the next
# start comes up muted in that language.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"
# Past the opening story and the first tutorial steps, whose forms would lie over the settings.
new_save_at_step 5

cat > "$work/settings.txt" <<'SCRIPT'
open SettingForm
tap SettingForm/BtnMusicOff
wait 0.2
tap SettingForm/LanguageButton
wait 0.2
tap SettingForm/LangItem1
wait 0.5
screenshot SHOT
quit
SCRIPT
sed -i "s|SHOT|$work/settings.png|" "$work/settings.txt"
"$game" --headless --save-dir "$save" --script "$work/settings.txt" --log-level error || fail "the settings script failed"
[[ "$(get Setting.MusicMuted)" == "1" ]] || fail "Setting.MusicMuted is '$(get Setting.MusicMuted)'"
[[ "$(get Setting.Language)" == "Chinese Traditional" ]] || fail "Setting.Language is '$(get Setting.Language)'"
[[ -s "$work/settings.png" ]] || fail "no screenshot"

# The next start restores both and writes them back unchanged.
printf 'open SettingForm\nquit\n' > "$work/again.txt"
"$game" --headless --save-dir "$save" --script "$work/again.txt" --log-level error || fail "the second run failed"
[[ "$(get Setting.MusicMuted)" == "1" ]] || fail "the second start unmuted the music"
[[ "$(get Setting.Language)" == "Chinese Traditional" ]] || fail "the second start changed the language"

# A part that is not there stops the run with exit code 2 and says which.
printf 'open SettingForm\ntap SettingForm/NoSuchButton\n' > "$work/bad.txt"
rc=0
out="$("$game" --headless --save-dir "$save" --script "$work/bad.txt" --log-level error 2>&1)" || rc=$?
[[ $rc -eq 2 ]] || fail "a missing part ended with $rc"
grep -q "NoSuchButton" <<<"$out" || fail "the message does not name the part: $out"
echo "ok"
