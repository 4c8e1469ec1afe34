#!/usr/bin/env bash
# The adventure map, played by taps. The main screen's adventure button opens club 1's first map on
# its first node; the picker steps within the pool and the requirement (3 force trainees of 5), the
# panel's win rate follows it, and start runs the chapter (seed 8 wins it with 3 of 3). Back in the
# club the map shows the node passed and the next one selected. On a map whose first three chapters
# are passed, the chest in the way opens its popup and saves its axe, the axe clears the tree after it,
# and the chest of the side branch gives its buff. On a map played through, the map list opens the
# next map, which becomes the current one in the save, and the main screen's adventure tip goes; the
# help button's pointer goes once it is used.
# KEEP_SHOTS=DIR keeps the screenshots.
set -euo pipefail
source "$(dirname "$0")/lib/run.sh" "$@"

new_save_at_step 20
put InnerTraineeCount_1_Force int 5
cp -r "$save" "$work/fresh"
probe_screenshots

[[ "$(cell Chapter 101 8)" == 3 && "$(cell Chapter 101 15)" == 0.8,0.95,1 ]] ||
    fail "chapter 101 is not the one this run expects"
[[ "$(cell Chapter 106 5)" == 2 && "$(cell Chapter 106 8)" == 1 && "$(cell Chapter 107 8)" == 8 ]] ||
    fail "chapters 106 and 107 are not the chest with the axe and the tree"

# $1 the prepared save, $2 the seed, $3 the script; prints the log.
run() {
    rm -rf "$save"
    cp -r "$1" "$save"
    printf '%s\n' "$3" >"$work/run.txt"
    "$game" --headless --save-dir "$save" --seed "$2" --clock "2026-04-01 09:00:00" --script "$work/run.txt" \
        --log-level info 2>&1 || fail "the run failed: $(cat "$work/run.txt")"
}
# The saved progress of map $1 as Python sees it, with $2 an expression of `info`.
saved() { get "AdventureInfo_$1" | python3 -c "import json,sys; info=json.load(sys.stdin); print($2)"; }
# The picker lines of the log $1, one "count/total rate" a line.
picker() { sed -n 's/.*Adventure picker at \([0-9]*\/[0-9]*\), win rate \([0-9?]*%\).*/\1 \2/p' <<<"$1" | tr '\n' ' '; }

# ---- The first chapter from the main screen, the picker, the run and the map after it.
log="$(run "$work/fresh" 8 "wait 3
tap GameForm/BtnAdventure
wait 0.5
$(shot map.png 540x960)
$(shot map_full.png)
tap AdventureMapForm/Node_1-1
tap AdventureMapForm/BtnMinus
tap AdventureMapForm/BtnPlus
tap AdventureMapForm/BtnPlus
tap AdventureMapForm/BtnPlus
wait 0.5
tap AdventureMapForm/BtnMinus
tap AdventureMapForm/BtnMinus
tap AdventureMapForm/BtnMinus
$(shot panel.png 540x960)
tap AdventureMapForm/BtnStart
wait 30
tap AdventureForm/PanelResult/Frame/BtnClaim
wait 5
tap GameForm/BtnAdventure
wait 0.5
$(shot after.png 540x960)
quit")"
expect_clean_log "$log" "the first chapter" warning
grep -q "Adventure map 1 shown with 10 nodes" <<<"$log" || fail "the adventure button did not open map 1"
[[ "$(grep -m1 "node .* selected" <<<"$log")" == *"Node_1-1 selected"* ]] || fail "the first node was not selected"
# Minus at the requirement and plus at the pool change nothing; plus at the pool says so once more.
[[ "$(picker "$log")" == "4/5 85% 5/5 90% 5/5 90% 4/5 85% 3/5 80% " ]] || fail "the picker went $(picker "$log")"
grep -q "chapter 101 started with 3 adventurers at a win rate of 0.8" <<<"$log" ||
    fail "the run was not started with the picker's count and rate: $(grep -m1 'started with' <<<"$log")"
grep -q "chapter 101 passed after .* with 3 of 3" <<<"$log" || fail "seed 8 did not pass: $(grep -m2 'adventure run' <<<"$log")"
[[ "$(saved 1 'info["ChapterInfos"][0]["Passed"]')" == True ]] || fail "the pass was not saved: $(get AdventureInfo_1)"
[[ "$(get InnerTraineeCount_1_Force)" == 2 ]] || fail "the pool kept $(get InnerTraineeCount_1_Force) force trainees"
[[ "$(grep "node .* selected" <<<"$log" | tail -1)" == *"Node_2-1 selected"* ]] ||
    fail "back in the club the map did not select chapter 2: $(grep "selected" <<<"$log" | tail -1)"

# ---- Chest, obstacle and side chest on a map whose first three chapters are passed.
rm -rf "$save"
cp -r "$work/fresh" "$save"
put AdventureInfo_1 string "$(python3 -c '
import json
cells = [(1, 1, [], True), (2, 1, [(1, 2), (2, 1)], True), (3, 1, [], True), (4, 2, [], False),
         (5, 3, [], False), (6, 1, [], False), (7, 1, [], False), (8, 1, [], False)]
node = lambda i, t, p: {"Id": i, "Passed": p, "Type": t, "SubChapterInfos": []}
infos = [dict(node(i, t, p), SubChapterInfos=[node(s, st, False) for s, st in subs]) for i, t, subs, p in cells]
print(json.dumps({"AdventureMapId": 1, "ChapterInfos": infos, "ItemInfos": []}, separators=(",", ":")))')"
cp -r "$save" "$work/middle"
log="$(run "$work/middle" 3 "wait 3
tap GameForm/BtnAdventure
wait 1.5
$(shot reward.png 540x960)
$(shot reward_full.png)
tap AdventureMapRewardForm/BtnConfirm
wait 1
$(shot obstacle.png 540x960)
$(shot obstacle_full.png)
tap AdventureMapForm/BtnUse
wait 1.5
$(shot cleared.png 540x960)
tap AdventureMapForm/Node_2-1-2
wait 1.5
tap AdventureMapRewardForm/BtnConfirm
wait 1
$(shot buff.png 540x960)
quit")"
expect_clean_log "$log" "the chests and the obstacle" warning
# The current node is the chest: selecting it on opening takes it.
grep -q "chest 106 opened, item 1 collected" <<<"$log" || fail "the chest in the way was not opened"
grep -q "obstacle 5 cleared with item 1" <<<"$log" || fail "the axe did not clear the tree"
[[ "$(grep "node .* selected" <<<"$log" | sed -n 3p)" == *"Node_6-1 selected"* ]] ||
    fail "after the tree the map did not move on to chapter 6: $(grep "selected" <<<"$log")"
grep -q "chest 103 opened, item 4 collected" <<<"$log" || fail "the side branch's chest was not opened"
[[ "$(saved 1 '[c["Passed"] for c in info["ChapterInfos"][3:5]] + [info["ChapterInfos"][1]["SubChapterInfos"][0]["Passed"]]')" == "[True, True, True]" ]] ||
    fail "chests and obstacle were not saved passed: $(get AdventureInfo_1)"
# The axe is used up; the buff stays.
[[ "$(saved 1 '[i["Id"] for i in info["ItemInfos"]]')" == "[4]" ]] || fail "the items saved: $(get AdventureInfo_1)"

# ---- The map list on a map played through: the next map opens and becomes the current one.
put AdventureInfo_1 string "$(get AdventureInfo_1 | sed 's/"Passed":false/"Passed":true/g')"
cp -r "$save" "$work/done"
log="$(run "$work/done" 3 "wait 3
$(shot main_tip.png 540x960)
tap GameForm/BtnAdventure
wait 0.5
$(shot done.png 540x960)
tap AdventureMapForm/BtnInfo
wait 1
$(shot help.png 540x960)
tap AdventureMapInfoForm/BtnClose
wait 1
tap AdventureMapForm/BtnChapter
wait 1
$(shot list.png 540x960)
$(shot list_full.png)
tap AdventureChapterForm/Map1
wait 1
$(shot map2.png 540x960)
tap AdventureMapForm/BtnBack
wait 0.5
$(shot main_after.png 540x960)
save
quit")"
expect_clean_log "$log" "the map list" warning
[[ "$(get AdventureMapInfoTipTimes)" == 1 ]] || fail "the help button's pointer was not put away for good"
grep -q "Adventure map 2 chosen" <<<"$log" || fail "map 2 was not chosen from the list"
[[ "$(get CurrentAdvenureMapId)" == 2 ]] || fail "the current map saved is $(get CurrentAdvenureMapId)"
[[ "$(saved 2 'len(info["ChapterInfos"])')" -gt 0 ]] || fail "map 2 has no saved progress"
# Its first node is playable: the map form compares map ids with the controller's record.
[[ "$(grep "node .* selected" <<<"$log" | tail -1)" == *"Node_1-1 selected"* ]] || fail "map 2 did not select its first node"

keep_shots
if ((shots)); then
    for f in map panel after reward obstacle cleared buff main_tip done help list map2 main_after; do expect_png "$work/$f.png" 540x960; done
    for f in map_full reward_full obstacle_full list_full; do expect_png "$work/$f.png"; done
fi
echo "ok: map opened, picker bounded, chapter run and passed, chests opened, tree cleared, map 2 chosen"
