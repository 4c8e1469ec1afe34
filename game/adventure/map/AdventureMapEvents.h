#pragma once

#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

class DRAdventureMap;

// A map chosen in the map list; the map form shows it.
class AdventureChapterSelectEventArgs : public framework::GameEventArgsOf<AdventureChapterSelectEventArgs>
{
public:
    const DRAdventureMap* AdventureMap = nullptr;

    static AdventureChapterSelectEventArgs* Fill(const DRAdventureMap* adventureMap)
    {
        auto* e = framework::ReferencePool::Acquire<AdventureChapterSelectEventArgs>();
        e->AdventureMap = adventureMap;
        return e;
    }

    void Clear() override { AdventureMap = nullptr; }
};

} // namespace Pavondel2
