#pragma once

#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

class ChapterInfo;

// Fired when a node of an adventure map is passed (by the adventure record, or by the obstacle panel
// once its effect has played). The nodes stay owned by the map's AdventureInfo; the arguments only
// point at them.
class AdventureChapterPassEventArgs : public framework::GameEventArgsOf<AdventureChapterPassEventArgs>
{
public:
    // The node just passed.
    const Pavondel2::ChapterInfo* ChapterInfo = nullptr;
    // Its main-line node for a sub-node; null for a main-line node.
    const Pavondel2::ChapterInfo* ParentChapterInfo = nullptr;

    // A pooled instance; it goes back to the pool once the event has been delivered.
    static AdventureChapterPassEventArgs* Fill(const Pavondel2::ChapterInfo* chapterInfo,
                                               const Pavondel2::ChapterInfo* parentChapterInfo)
    {
        auto* e = framework::ReferencePool::Acquire<AdventureChapterPassEventArgs>();
        e->ChapterInfo = chapterInfo;
        e->ParentChapterInfo = parentChapterInfo;
        return e;
    }

    void Clear() override
    {
        ChapterInfo = nullptr;
        ParentChapterInfo = nullptr;
    }
};

} // namespace Pavondel2
