/*
 * Carries the outcome of a configuration read to event listeners, as one pooled type for success
 * and one for failure. Create takes an object from ReferencePool and fills it, ConfigComponent
 * hands it to the event component, and Clear empties it for the next use.
 */
#pragma once

#include "framework/event/GameEventArgs.h"

#include <any>
#include <string>

namespace framework
{

// Fired (queued) when a configuration read by ConfigComponent::ReadData has been added.
class LoadConfigSuccessEventArgs : public GameEventArgsOf<LoadConfigSuccessEventArgs>
{
public:
    // Strings and user data are taken by value and moved in, so the event owns its own copies. The
    // object belongs to the pool and must go back there, not be deleted.
    static LoadConfigSuccessEventArgs* Create(std::string configAssetName, float duration, std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadConfigSuccessEventArgs>();
        e->m_ConfigAssetName = std::move(configAssetName);
        e->m_Duration = duration;
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& ConfigAssetName() const { return m_ConfigAssetName; }
    float Duration() const { return m_Duration; }
    const std::any& UserData() const { return m_UserData; }

    // Every field must be reset here, or a reused object could show old data. Resetting the
    // std::any also destroys what it held.
    void Clear() override
    {
        m_ConfigAssetName.clear();
        m_Duration = 0.0f;
        m_UserData.reset();
    }

private:
    std::string m_ConfigAssetName;
    float m_Duration = 0.0f;
    std::any m_UserData;
};

// Fired (queued) when a configuration could not be loaded or parsed; nothing of it was added.
class LoadConfigFailureEventArgs : public GameEventArgsOf<LoadConfigFailureEventArgs>
{
public:
    static LoadConfigFailureEventArgs* Create(std::string configAssetName, std::string errorMessage,
                                              std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadConfigFailureEventArgs>();
        e->m_ConfigAssetName = std::move(configAssetName);
        e->m_ErrorMessage = std::move(errorMessage);
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& ConfigAssetName() const { return m_ConfigAssetName; }
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    const std::any& UserData() const { return m_UserData; }

    // A field added to this class needs a line here and in Create.
    void Clear() override
    {
        m_ConfigAssetName.clear();
        m_ErrorMessage.clear();
        m_UserData.reset();
    }

private:
    std::string m_ConfigAssetName;
    std::string m_ErrorMessage;
    std::any m_UserData;
};

} // namespace framework
