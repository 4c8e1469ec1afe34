#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"

namespace Pavondel2
{

class DRMap;

// Asks the business mode to switch to another club; Unlock when that club was just unlocked.
class ChangeGameSceneEventArgs : public framework::GameEventArgsOf<ChangeGameSceneEventArgs>
{
public:
    static ChangeGameSceneEventArgs* Fill(const DRMap* map, bool unlock)
    {
        auto* e = framework::ReferencePool::Acquire<ChangeGameSceneEventArgs>();
        e->Map = map;
        e->Unlock = unlock;
        return e;
    }

    const DRMap* Map = nullptr;
    bool Unlock = false;

    void Clear() override
    {
        Map = nullptr;
        Unlock = false;
    }
};

} // namespace Pavondel2
