/*
 * Manages the sub-nodes of a chapter node and its JSON form. Sub-nodes are held by value in the
 * node's own vector, and the lookups return pointers into it. A sub-node is identified by Id and
 * Type together, while the IgnoreType lookups match the number alone.
 */
#include "game/data/records/ChapterInfo.h"

namespace Pavondel2
{

ChapterInfo ChapterInfo::Create(int id, ChapterType type, bool passed)
{
    ChapterInfo info;
    info.Id = id;
    info.Type = type;
    info.Passed = passed;
    return info;
}

void ChapterInfo::AddSubChapter(const ChapterInfo& chapterInfo)
{
    if (GetSubChapterInfo(chapterInfo.Id, chapterInfo.Type) == nullptr)
    {
        // This stores a copy, so later changes to the caller's node do not reach the tree; fetch
        // the stored one with GetSubChapterInfo to change it.
        SubChapterInfos.push_back(chapterInfo);
    }
}

ChapterInfo* ChapterInfo::GetSubChapterInfo(int id, ChapterType type)
{
    for (ChapterInfo& info : SubChapterInfos)
    {
        if (info.Id == id && info.Type == type)
        {
            return &info;
        }
    }
    return nullptr;
}

const ChapterInfo* ChapterInfo::GetSubChapterInfo(int id, ChapterType type) const
{
    return const_cast<ChapterInfo*>(this)->GetSubChapterInfo(id, type);
}

// Two sub-nodes may share an Id when their Types differ, and then the first one added is returned.
ChapterInfo* ChapterInfo::GetSubChapterInfoIgnoreType(int id)
{
    for (ChapterInfo& info : SubChapterInfos)
    {
        if (info.Id == id)
        {
            return &info;
        }
    }
    return nullptr;
}

const ChapterInfo* ChapterInfo::GetSubChapterInfoIgnoreType(int id) const
{
    return const_cast<ChapterInfo*>(this)->GetSubChapterInfoIgnoreType(id);
}

int ChapterInfo::IndexOfChapterInfo(const ChapterInfo* info) const
{
    for (size_t i = 0; i < SubChapterInfos.size(); ++i)
    {
        // Addresses are compared, not contents, so an equal copy of a sub-node gives -1.
        if (&SubChapterInfos[i] == info)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ChapterInfo::WriteJson(engine::JsonWriter& writer) const
{
    engine::WriteMember(writer, "Id", Id);
    engine::WriteMember(writer, "Passed", Passed);
    engine::WriteMember(writer, "Type", Type);
    // Each sub-node is written as a full node with its own list, and the nesting ends at nodes
    // whose list is empty.
    engine::WriteMember(writer, "SubChapterInfos", SubChapterInfos);
}

void ChapterInfo::ReadJson(const engine::JsonValue& object)
{
    engine::ReadMember(object, "Id", Id);
    engine::ReadMember(object, "Passed", Passed);
    engine::ReadMember(object, "Type", Type);
    engine::ReadMember(object, "SubChapterInfos", SubChapterInfos);
}

} // namespace Pavondel2
