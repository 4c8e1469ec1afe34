# The start every scripted run shares; source it right after `set -euo pipefail` with the script's
# arguments (the executable, then the source tree, by default the tree this file lies in):
#     source "$(dirname "$0")/lib/run.sh" "$@"
# It sets $game, $src, $tables (the shipped data tables), $work (a folder removed on exit) and $save
# (a save folder in it, made by the first start), and brings in the save helpers of save.sh.
game="$1"
src="${2:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}"
tables="$src/Assets/Game/DataTables"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
save="$work/save"
source "$(dirname "${BASH_SOURCE[0]}")/save.sh"
# The Python checks read screenshots with `from pngpixels import pixels`.
PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONPATH

# Stops the run with the reason.
fail() { echo "FAIL: $*" >&2; exit 1; }

# Fails when the log $1 of the run named $2 holds an error or critical line; with $3 = warning, a
# warning as well.
expect_clean_log() {
    local pattern="\[(error|critical)\]" what="errors"
    if [[ "${3:-}" == warning ]]; then
        pattern="\[(warning|error|critical)\]"
        what="warnings or errors"
    fi
    if grep -qE "$pattern" <<<"$1"; then
        fail "$2 logged $what: $(grep -m3 -E "$pattern" <<<"$1")"
    fi
}

# Sets $shots to 1 when this build writes screenshots, else (a build without SDL) to 0 with a note:
# the run goes on without them then, and checks them only when $shots is 1.
probe_screenshots() {
    local out
    out="$("$game" --headless --save-dir "$work/probe" --frames 1 --screenshot "$work/probe.png" 2>&1 || true)"
    shots=1
    if grep -q "cannot write screenshots" <<<"$out"; then
        echo "note: this build writes no screenshots; the run goes on without them" >&2
        shots=0
    fi
}

# The script line that writes the screenshot $work/$1 (at the size $2, e.g. 540x960), or a comment
# where probe_screenshots found that the build writes none.
shot() {
    if ((shots)); then
        echo "screenshot $work/$1${2:+ $2}"
    else
        echo "# no screenshot $1"
    fi
}

# Puts the program beside its own copy of the assets in the folder $1, for cases that break a table.
install_copy() {
    mkdir -p "$1"
    cp "$game" "$1/pavondel"
    cp -r "$src/Assets" "$1/Assets"
}

# The value of the Param table's row named $1 (from $tables, the shipped tables or a copy's).
param() { awk -F'\t' -v n="$1" '!/^#/ && $3 == n { print $4; exit }' "$tables/Param.txt"; }

# Sets the Param row named $1 to $2 in $tables — a copy's tables (install_copy), never the shipped ones.
set_param() {
    awk -F'\t' -v OFS='\t' -v n="$1" -v v="$2" '!/^#/ && $3 == n { $4 = v } { print }' "$tables/Param.txt" \
        >"$work/Param.txt" && mv "$work/Param.txt" "$tables/Param.txt"
    [[ "$(param "$1")" == "$2" ]] || fail "the copy's parameter $1 is not $2"
}

# Width x height from a PNG's header.
png_size() {
    local a b c d e f g h
    read -r a b c d e f g h <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((a << 24) | (b << 16) | (c << 8) | d))x$(((e << 24) | (f << 16) | (g << 8) | h))"
}

# Fails unless $1 was written as a PNG of the size $2 (by default the whole 1080x1920 screen).
expect_png() {
    local size="${2:-1080x1920}"
    [[ -s "$1" ]] || fail "the screenshot $1 was not written"
    [[ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "$1 is not a PNG"
    [[ "$(png_size "$1")" == "$size" ]] || fail "$1 is $(png_size "$1"), not $size"
}

# With KEEP_SHOTS=DIR, copies the run's screenshots (and the files named, e.g. a log) into
# DIR/<script's name>/ for a look.
keep_shots() {
    [[ -n "${KEEP_SHOTS:-}" ]] || return 0
    local into f
    into="$KEEP_SHOTS/$(basename "$0" .sh)"
    mkdir -p "$into"
    for f in "$work"/*.png "$@"; do
        if [[ -e "$f" && "$f" != "$work/probe.png" ]]; then
            cp "$f" "$into"/
        fi
    done
}
