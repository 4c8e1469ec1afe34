/*
 * Keeps the player's progress on one adventure map: a main line of chapters, some with
 * sub-chapters, plus a list of items. Create builds the record from the map's layout with nothing
 * passed, and PassChapter and the item methods then change it, saving at once or leaving that to
 * the caller. Lookups return pointers into the vectors held here, and the neighbour and index
 * methods compare addresses, so they need those pointers and not copies. Adding or removing
 * entries can invalidate such pointers. A parent id of 0 stands for the main line throughout.
 */
#include "game/data/records/AdventureInfo.h"

#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/adventure/AdventureChapterPassEventArgs.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRChapter.h"
#include "game/frame/GameEntry.h"

#include <algorithm>
#include <exception>

namespace Pavondel2
{

// Builds a fresh record and saves it under the map's id, replacing progress already saved there.
AdventureInfo AdventureInfo::Create(const DRAdventureMap& adventureMap)
{
    AdventureInfo info;
    info.AdventureMapId = adventureMap.Id();
    std::vector<MapItemInfo> cells;
    try
    {
        adventureMap.ParseLayout(cells);
    }
    catch (const std::exception& e)
    {
        // Loaded rows are checked, so this is a row made by hand; keep what parsed.
        framework::Log::Warning("Adventure map '{0}' has a bad layout: {1}", adventureMap.Id(), e.what());
    }
    for (const MapItemInfo& cell : cells)
    {
        if (cell.Type == ChapterType::Empty)
        {
            continue;
        }
        ChapterInfo chapter = ChapterInfo::Create(cell.Chapter, cell.Type, false);
        for (const MapItemInfo& subCell : cell.SubMapItemInfos)
        {
            if (subCell.Type != ChapterType::Empty)
            {
                // Sub-chapters are attached before the chapter joins the record, because
                // AddChapterInfo stores a copy and later changes to this local would be lost.
                chapter.AddSubChapter(ChapterInfo::Create(subCell.Chapter, subCell.Type, false));
            }
        }
        info.AddChapterInfo(chapter);
    }
    info.Save();
    return info;
}

// Writes the whole record under AdventureMapId, so that id has to be set first.
void AdventureInfo::Save() const
{
    SettingExtension::SetAdventureInfo(AdventureMapId, this);
}

// Id and type together identify a chapter: id 3 may appear twice with different types, but a
// second entry with the same pair is dropped along with its sub-chapters.
void AdventureInfo::AddChapterInfo(const ChapterInfo& info)
{
    for (const ChapterInfo& chapter : ChapterInfos)
    {
        if (chapter.Id == info.Id && chapter.Type == info.Type)
        {
            return;
        }
    }
    ChapterInfos.push_back(info);
}

// Main-line chapters may share an id, so the one that has sub-chapters is taken as the parent. A
// chapter without any is never returned.
ChapterInfo* AdventureInfo::FindParent(int parentId)
{
    for (ChapterInfo& chapter : ChapterInfos)
    {
        if (chapter.Id == parentId && !chapter.SubChapterInfos.empty())
        {
            return &chapter;
        }
    }
    return nullptr;
}

// With a parentId other than 0, id is looked up among that parent's sub-chapters; an unknown
// parent gives null.
ChapterInfo* AdventureInfo::GetChapterInfo(int id, ChapterType type, int parentId)
{
    if (parentId == 0)
    {
        for (ChapterInfo& chapter : ChapterInfos)
        {
            if (chapter.Id == id && chapter.Type == type)
            {
                return &chapter;
            }
        }
        return nullptr;
    }
    ChapterInfo* parent = FindParent(parentId);
    return parent != nullptr ? parent->GetSubChapterInfo(id, type) : nullptr;
}

// A row names its parent in Chapter() and itself in SubChapter(): chapter 4 with sub-chapter 2
// looks for id 2 under parent 4, while sub-chapter 0 looks for id 4 on the main line.
ChapterInfo* AdventureInfo::GetChapterInfo(const DRChapter& chapter)
{
    if (chapter.SubChapter() <= 0)
    {
        return GetChapterInfo(chapter.Chapter(), chapter.Type(), 0);
    }
    ChapterInfo* parent = FindParent(chapter.Chapter());
    return parent != nullptr ? parent->GetSubChapterInfo(chapter.SubChapter(), chapter.Type()) : nullptr;
}

// Where several types share the id on the main line, the first in list order is returned.
ChapterInfo* AdventureInfo::GetChapterInfoIgnoreType(int id, int parentId)
{
    if (parentId == 0)
    {
        for (ChapterInfo& chapter : ChapterInfos)
        {
            if (chapter.Id == id)
            {
                return &chapter;
            }
        }
        return nullptr;
    }
    ChapterInfo* parent = FindParent(parentId);
    return parent != nullptr ? parent->GetSubChapterInfoIgnoreType(id) : nullptr;
}

// Matches by address, so a copy with equal fields gives -1, as does null.
int AdventureInfo::IndexOfChapterInfo(const ChapterInfo* info) const
{
    for (size_t i = 0; i < ChapterInfos.size(); ++i)
    {
        if (&ChapterInfos[i] == info)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Passing false clears the flag again. parentChapter is needed only for the event. Without
// saveImmediately the change stays in memory until something calls Save.
void AdventureInfo::PassChapter(ChapterInfo* chapterInfo, ChapterInfo* parentChapter, bool passed,
                                bool saveImmediately, bool firePassEvent)
{
    if (chapterInfo == nullptr)
    {
        framework::Log::Warning("No chapter to pass on adventure map '{0}'.", AdventureMapId);
        return;
    }
    chapterInfo->Passed = passed;
    if (saveImmediately)
    {
        Save();
    }
    // Fired last, so handlers find the flag set and, if asked for, the record saved.
    if (firePassEvent)
    {
        GameEntry::Event->Fire(this, AdventureChapterPassEventArgs::Fill(chapterInfo, parentChapter));
    }
}

// Finds where the player stands on the main line; sub-chapters are not looked at. With flags
// passed, passed, open, open it returns the third chapter. If the last is passed it returns the
// last, and if no open chapter follows a passed one it returns the first.
ChapterInfo* AdventureInfo::GetCurrentChapterInfo()
{
    if (ChapterInfos.empty())
    {
        return nullptr;
    }
    if (ChapterInfos.back().Passed)
    {
        return &ChapterInfos.back();
    }
    for (size_t i = 1; i < ChapterInfos.size(); ++i)
    {
        if (!ChapterInfos[i].Passed && ChapterInfos[i - 1].Passed)
        {
            return &ChapterInfos[i];
        }
    }
    return &ChapterInfos.front();
}

// Stepping back from the first sub-chapter leads to the parent itself. On the main line the first
// chapter has no predecessor and gives null, as does one that is not found.
ChapterInfo* AdventureInfo::GetPreviousChapterInfo(ChapterInfo* info, ChapterInfo* parentInfo)
{
    if (parentInfo != nullptr)
    {
        const int index = parentInfo->IndexOfChapterInfo(info);
        return index > 0 ? &parentInfo->SubChapterInfos[index - 1] : parentInfo;
    }
    const int index = IndexOfChapterInfo(info);
    return index > 0 ? &ChapterInfos[index - 1] : nullptr;
}

// Handing back the chapter passed in means there is nowhere to go on to. Leaving the last
// sub-chapter, or one that is not found, returns to the main line.
ChapterInfo* AdventureInfo::GetNextChapterInfo(ChapterInfo* chaperInfo, ChapterInfo* parentChapterInfo)
{
    ChapterInfo* candidate = nullptr;
    if (parentChapterInfo != nullptr)
    {
        const int index = parentChapterInfo->IndexOfChapterInfo(chaperInfo);
        // The size is cast before subtracting, so an empty list gives -1 instead of wrapping
        // around.
        const int lastSub = static_cast<int>(parentChapterInfo->SubChapterInfos.size()) - 1;
        if (index >= 0 && index < lastSub)
        {
            candidate = &parentChapterInfo->SubChapterInfos[index + 1];
        }
        else if (!ChapterInfos.empty())
        {
            // Back on the main line, after the furthest node passed (the very last one is not looked at).
            candidate = &ChapterInfos.front();
            // Starting at size - 2 keeps i + 1 in range. With four chapters flagged passed,
            // passed, open, open, the scan stops at index 1 and picks index 2; with none passed
            // the first chapter stays chosen.
            for (int i = static_cast<int>(ChapterInfos.size()) - 2; i >= 0; --i)
            {
                if (ChapterInfos[i].Passed)
                {
                    candidate = &ChapterInfos[i + 1];
                    break;
                }
            }
        }
    }
    else
    {
        const int index = IndexOfChapterInfo(chaperInfo);
        if (index >= 0 && index < static_cast<int>(ChapterInfos.size()) - 1)
        {
            candidate = &ChapterInfos[index + 1];
        }
    }
    // Reward chapters are not offered as a next step, whichever branch chose them.
    if (candidate == nullptr || candidate->Type == ChapterType::Reward)
    {
        return chaperInfo;
    }
    return candidate;
}

// An item whose id is already present is ignored, and then nothing is saved either.
void AdventureInfo::AddItemInfo(const AdventureItemInfo& info, bool saveImmediately)
{
    if (GetAdventureItemInfo(info.Id) != nullptr)
    {
        return;
    }
    ItemInfos.push_back(info);
    if (saveImmediately)
    {
        Save();
    }
}

// Matches by address, so info must refer to an element of ItemInfos; a copy removes nothing,
// though the save still happens if asked for.
void AdventureInfo::RemoveItemInfo(const AdventureItemInfo& info, bool saveImmediately)
{
    const auto it = std::find_if(ItemInfos.begin(), ItemInfos.end(),
                                 [&info](const AdventureItemInfo& item) { return &item == &info; });
    if (it != ItemInfos.end())
    {
        // From here on info no longer refers to the removed item, so it must not be read again.
        ItemInfos.erase(it);
    }
    if (saveImmediately)
    {
        Save();
    }
}

AdventureItemInfo* AdventureInfo::GetAdventureItemInfo(int id)
{
    for (AdventureItemInfo& item : ItemInfos)
    {
        if (item.Id == id)
        {
            return &item;
        }
    }
    return nullptr;
}

// Several items may share a type; the first added of those still listed is returned.
AdventureItemInfo* AdventureInfo::GetAdventureItemInfo(DRAdventureMapInfo::ItemType type)
{
    for (AdventureItemInfo& item : ItemInfos)
    {
        if (item.Type == type)
        {
            return &item;
        }
    }
    return nullptr;
}

// Needs the main line and the sub-chapters passed. A record without chapters counts as passed,
// since all_of is true on an empty range.
bool AdventureInfo::IsPassed() const
{
    return std::all_of(ChapterInfos.begin(), ChapterInfos.end(),
                       [](const ChapterInfo& chapter)
                       {
                           return chapter.Passed &&
                                  std::all_of(chapter.SubChapterInfos.begin(), chapter.SubChapterInfos.end(),
                                              [](const ChapterInfo& sub) { return sub.Passed; });
                       });
}

// Earlier means a lower id, not an earlier position. Chapters with sub-chapters are not required:
// for chapter 5, an open chapter 3 blocks, but an open chapter 4 that has sub-chapters does not.
bool AdventureInfo::IsAllPreviousChapterPassed(const DRChapter& chapter) const
{
    return std::all_of(ChapterInfos.begin(), ChapterInfos.end(),
                       [&chapter](const ChapterInfo& info) {
                           return !info.SubChapterInfos.empty() || info.Id >= chapter.Chapter() ||
                                  info.Passed;
                       });
}

// The member names are the saved format and must match those in ReadJson; renaming one would leave
// existing saves with a name that is no longer looked up.
void AdventureInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "AdventureMapId", AdventureMapId);
    engine::WriteMember(writer, "ChapterInfos", ChapterInfos);
    engine::WriteMember(writer, "ItemInfos", ItemInfos);
}

void AdventureInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "AdventureMapId", AdventureMapId);
    engine::ReadMember(object, "ChapterInfos", ChapterInfos);
    engine::ReadMember(object, "ItemInfos", ItemInfos);
}

} // namespace Pavondel2
