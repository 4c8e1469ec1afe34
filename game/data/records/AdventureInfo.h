#pragma once

#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/data/records/AdventureItemInfo.h"
#include "game/data/records/ChapterInfo.h"

#include <vector>

namespace Pavondel2
{

class DRAdventureMap;
class DRChapter;

// The progress on one adventure map, saved under "AdventureInfo_{0}" (the map id): its chapters as a
// two-level tree (main-line nodes, some with a row of sub-nodes) and the items collected on it.
// Node and item pointers handed out stay valid until nodes or items are added to or removed from the
// list that holds them.
class AdventureInfo
{
public:
    int AdventureMapId = 0;
    // The main-line nodes in layout order.
    std::vector<ChapterInfo> ChapterInfos;
    // Collected items and buffs, in the order collected.
    std::vector<AdventureItemInfo> ItemInfos;

    // The record of a map entered for the first time: one node per non-empty layout cell, each with
    // its non-empty sub-cells, none passed. Saved before it is returned.
    static AdventureInfo Create(const DRAdventureMap& adventureMap);

    void Save() const;

    // Appends a main-line node unless one with the same Id and Type is there.
    void AddChapterInfo(const ChapterInfo& info);
    // parentId 0: the main-line node with that Id and Type. Otherwise that sub-node of the first
    // main-line node numbered parentId that has sub-nodes. Null when not found.
    ChapterInfo* GetChapterInfo(int id, ChapterType type, int parentId);
    // The node of a chapter row: a main-line node for SubChapter 0 or less, else the sub-node.
    ChapterInfo* GetChapterInfo(const DRChapter& chapter);
    ChapterInfo* GetChapterInfoIgnoreType(int id, int parentId);
    // Position of that very node object among the main-line nodes, or -1.
    int IndexOfChapterInfo(const ChapterInfo* info) const;

    // Sets the node's Passed; saves when asked; when asked fires AdventureChapterPassEventArgs with the
    // node and its parent (null for a main-line node) and this record as the sender.
    void PassChapter(ChapterInfo* chapterInfo, ChapterInfo* parentChapter, bool passed, bool saveImmediately,
                     bool firePassEvent);
    // The main-line node to play next: the last one once it is passed, else the first unpassed node
    // after a passed one, else the first. Null for a map without nodes.
    ChapterInfo* GetCurrentChapterInfo();
    // With a parent: the sub-node before info, or the parent for the first sub-node. Without: the
    // main-line node before info, or null for the first.
    ChapterInfo* GetPreviousChapterInfo(ChapterInfo* info, ChapterInfo* parentInfo);
    // The node to go to after chaperInfo; chaperInfo itself at the end of the map and in place of a
    // reward node, which is never walked into.
    ChapterInfo* GetNextChapterInfo(ChapterInfo* chaperInfo, ChapterInfo* parentChapterInfo);

    // Appends the item and saves when asked; an item whose Id is already held changes and saves nothing.
    void AddItemInfo(const AdventureItemInfo& info, bool saveImmediately);
    // Removes that very item (one of ItemInfos); saves when asked, even when nothing was removed.
    void RemoveItemInfo(const AdventureItemInfo& info, bool saveImmediately);
    AdventureItemInfo* GetAdventureItemInfo(int id);
    AdventureItemInfo* GetAdventureItemInfo(DRAdventureMapInfo::ItemType type);

    // Every node and sub-node is passed (true for a map without nodes).
    bool IsPassed() const;
    // Every main-line node without sub-nodes that comes before the chapter's number is passed.
    bool IsAllPreviousChapterPassed(const DRChapter& chapter) const;

    bool operator==(const AdventureInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);

private:
    ChapterInfo* FindParent(int parentId);
};

} // namespace Pavondel2
