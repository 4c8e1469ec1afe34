#pragma once

#include "framework/event/GameEventArgs.h"

#include <any>
#include <string>

namespace framework
{

class UIForm;
class UIGroup;

// A form finished opening.
class OpenUIFormSuccessEventArgs : public GameEventArgsOf<OpenUIFormSuccessEventArgs>
{
public:
    // Null when the form was destroyed (its world cleared) before the event went out.
    UIForm* Form = nullptr;
    // Seconds the template took to load.
    float Duration = 0.0f;
    std::any UserData;

    void Clear() override
    {
        Form = nullptr;
        Duration = 0.0f;
        UserData.reset();
    }
};

// A form could not be opened (its template is missing or is not a form).
class OpenUIFormFailureEventArgs : public GameEventArgsOf<OpenUIFormFailureEventArgs>
{
public:
    int SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    bool PauseCoveredUIForm = false;
    std::string ErrorMessage;
    std::any UserData;

    void Clear() override
    {
        SerialId = 0;
        UIFormAssetName.clear();
        UIGroupName.clear();
        PauseCoveredUIForm = false;
        ErrorMessage.clear();
        UserData.reset();
    }
};

// A form was closed. The group pointer stays valid for the run (groups are never removed).
class CloseUIFormCompleteEventArgs : public GameEventArgsOf<CloseUIFormCompleteEventArgs>
{
public:
    int SerialId = 0;
    std::string UIFormAssetName;
    UIGroup* Group = nullptr;
    std::any UserData;

    void Clear() override
    {
        SerialId = 0;
        UIFormAssetName.clear();
        Group = nullptr;
        UserData.reset();
    }
};

} // namespace framework
