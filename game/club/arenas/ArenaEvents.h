#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/data/rows/DRUpgradeUI.h"

namespace Pavondel2
{

class DRBuild;
class DRDecorate;

// An arena was bought and placed on plot Index; the plot builds it.
class BuildArenaEventArgs : public framework::GameEventArgsOf<BuildArenaEventArgs>
{
public:
    static BuildArenaEventArgs* Fill(int index, const DRBuild* build)
    {
        auto* e = framework::ReferencePool::Acquire<BuildArenaEventArgs>();
        e->Index = index;
        e->Build = build;
        return e;
    }

    int Index = 0;
    const DRBuild* Build = nullptr;

    void Clear() override
    {
        Index = 0;
        Build = nullptr;
    }
};

// A paid upgrade: a level of an arena, desk or recruiting attribute was saved, or (Add) a desk was
// bought. Index is the plot or desk, -1 for recruiting; Attribute is -1 for a bought desk.
class UpgradeEventArgs : public framework::GameEventArgsOf<UpgradeEventArgs>
{
public:
    static UpgradeEventArgs* Fill(int index, DRUpgradeUI::UpgradeType type, int attribute, bool add)
    {
        auto* e = framework::ReferencePool::Acquire<UpgradeEventArgs>();
        e->Index = index;
        e->UpgradeType = type;
        e->Attribute = attribute;
        e->Add = add;
        return e;
    }

    DRUpgradeUI::UpgradeType UpgradeType = DRUpgradeUI::UpgradeType::Recruit;
    int Index = 0;
    int Attribute = 0;
    bool Add = false;

    // Fill sets every field, so nothing is left over from the last use.
    void Clear() override {}
};

// A decoration was claimed for plot Index (already in the arena's record); the plot and its arena
// show it once the claiming form has closed.
class ApplyDecorationEventArgs : public framework::GameEventArgsOf<ApplyDecorationEventArgs>
{
public:
    static ApplyDecorationEventArgs* Fill(int index, const DRDecorate* decorate)
    {
        auto* e = framework::ReferencePool::Acquire<ApplyDecorationEventArgs>();
        e->Index = index;
        e->Decorate = decorate;
        return e;
    }

    int Index = 0;
    const DRDecorate* Decorate = nullptr;

    void Clear() override { Decorate = nullptr; }
};

} // namespace Pavondel2
