#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/data/records/StatueInfo.h"

namespace Pavondel2
{

class DRSculptureUpgrade;

// A sculpture bonus rose one level (already saved in SculptureInfo); the listeners that keep a bonus
// refresh it.
class SculptureUpgradeEventArgs : public framework::GameEventArgsOf<SculptureUpgradeEventArgs>
{
public:
    static SculptureUpgradeEventArgs* Fill(const DRSculptureUpgrade* upgrade, const StatueInfo* sculptureInfo)
    {
        auto* e = framework::ReferencePool::Acquire<SculptureUpgradeEventArgs>();
        e->Upgrade = upgrade;
        // A copy: the event is delivered a frame later, when the sender's record may be gone.
        e->m_Info = sculptureInfo != nullptr ? *sculptureInfo : StatueInfo{};
        e->SculptureInfo = sculptureInfo != nullptr ? &e->m_Info : nullptr;
        return e;
    }

    const DRSculptureUpgrade* Upgrade = nullptr;
    // The record after the raise.
    const StatueInfo* SculptureInfo = nullptr;

    void Clear() override
    {
        Upgrade = nullptr;
        SculptureInfo = nullptr;
        m_Info = StatueInfo{};
    }

private:
    StatueInfo m_Info;
};

} // namespace Pavondel2
