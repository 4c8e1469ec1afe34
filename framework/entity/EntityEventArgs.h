#pragma once

#include "framework/event/GameEventArgs.h"

#include <any>
#include <string>

namespace framework
{

class EntityGroup;
class EntityLogic;

// An entity was shown.
class ShowEntitySuccessEventArgs : public GameEventArgsOf<ShowEntitySuccessEventArgs>
{
public:
    EntityLogic* Entity = nullptr;
    // Seconds the template took to load.
    float Duration = 0.0f;
    std::any UserData;

    void Clear() override
    {
        Entity = nullptr;
        Duration = 0.0f;
        UserData.reset();
    }
};

// An entity could not be shown (its template is missing or could not be made).
class ShowEntityFailureEventArgs : public GameEventArgsOf<ShowEntityFailureEventArgs>
{
public:
    int EntityId = 0;
    std::string EntityAssetName;
    std::string EntityGroupName;
    std::string ErrorMessage;
    std::any UserData;

    void Clear() override
    {
        EntityId = 0;
        EntityAssetName.clear();
        EntityGroupName.clear();
        ErrorMessage.clear();
        UserData.reset();
    }
};

// A shown entity was hidden. The group pointer stays valid for the run.
class HideEntityCompleteEventArgs : public GameEventArgsOf<HideEntityCompleteEventArgs>
{
public:
    int EntityId = 0;
    std::string EntityAssetName;
    EntityGroup* Group = nullptr;
    std::any UserData;

    void Clear() override
    {
        EntityId = 0;
        EntityAssetName.clear();
        Group = nullptr;
        UserData.reset();
    }
};

} // namespace framework
