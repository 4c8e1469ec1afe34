#pragma once

#include "engine/text/Json.h"
#include "game/data/Enums.h"

#include <vector>

namespace Pavondel2
{

// One node of an adventure map's chapter tree: a main-line node, or a sub-node of one.
class ChapterInfo
{
public:
    // The chapter number of the layout cell (a sub-node's number counts within its parent).
    int Id = 0;
    bool Passed = false;
    ChapterType Type = ChapterType::Empty;
    // The sub-nodes in layout order; empty for sub-nodes and for main-line nodes without any.
    std::vector<ChapterInfo> SubChapterInfos;

    static ChapterInfo Create(int id, ChapterType type, bool passed);

    // Appends unless a sub-node with the same Id and Type is already there.
    void AddSubChapter(const ChapterInfo& chapterInfo);
    ChapterInfo* GetSubChapterInfo(int id, ChapterType type);
    const ChapterInfo* GetSubChapterInfo(int id, ChapterType type) const;
    ChapterInfo* GetSubChapterInfoIgnoreType(int id);
    const ChapterInfo* GetSubChapterInfoIgnoreType(int id) const;
    // Position of that very node object among the sub-nodes, or -1.
    int IndexOfChapterInfo(const ChapterInfo* info) const;

    bool operator==(const ChapterInfo&) const = default;

    void WriteJson(engine::JsonWriter& writer) const;
    void ReadJson(const engine::JsonValue& object);
};

} // namespace Pavondel2
