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

// A map of the club opened for the first time (its progress was just made); the main screen's
// adventure tip goes, as nothing new waits in the map list.
class AdventureMapUnlockEventArgs : public framework::GameEventArgsOf<AdventureMapUnlockEventArgs>
{
public:
    const DRAdventureMap* AdventureMap = nullptr;

    static AdventureMapUnlockEventArgs* Fill(const DRAdventureMap* adventureMap)
    {
        auto* e = framework::ReferencePool::Acquire<AdventureMapUnlockEventArgs>();
        e->AdventureMap = adventureMap;
        return e;
    }

    void Clear() override { AdventureMap = nullptr; }
};

} // namespace Pavondel2
