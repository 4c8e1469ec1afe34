/*
 * Carries the outcome of a dictionary load to event listeners, as one pooled type for success and
 * one for failure. Create takes an object from ReferencePool and fills it, and the object must go
 * back to that pool rather than be deleted. The user data passes through unread, so a listener has
 * to know its type to get it out of the std::any.
 */
#pragma once

#include "framework/event/GameEventArgs.h"

#include <any>
#include <string>

namespace framework
{

// Fired (queued) when a dictionary read by LocalizationComponent::ReadData has been parsed.
class LoadDictionarySuccessEventArgs : public GameEventArgsOf<LoadDictionarySuccessEventArgs>
{
public:
    static LoadDictionarySuccessEventArgs* Create(std::string dictionaryAssetName, float duration,
                                                  std::any userData)
    {
        // A pooled object may have been used before, so Create assigns all three fields and
        // depends on nothing left in them.
        auto* e = ReferencePool::Acquire<LoadDictionarySuccessEventArgs>();
        e->m_DictionaryAssetName = std::move(dictionaryAssetName);
        e->m_Duration = duration;
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& DictionaryAssetName() const { return m_DictionaryAssetName; }
    // Seconds of real time from the request to the parsed dictionary.
    float Duration() const { return m_Duration; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_DictionaryAssetName.clear();
        m_Duration = 0.0f;
        // Destroys the held value, so an idle object in the pool doesn't keep alive something the
        // reader passed, such as a shared_ptr.
        m_UserData.reset();
    }

private:
    std::string m_DictionaryAssetName;
    float m_Duration = 0.0f;
    std::any m_UserData;
};

// Fired (queued) when a dictionary could not be loaded or its text is damaged.
class LoadDictionaryFailureEventArgs : public GameEventArgsOf<LoadDictionaryFailureEventArgs>
{
public:
    static LoadDictionaryFailureEventArgs* Create(std::string dictionaryAssetName, std::string errorMessage,
                                                  std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadDictionaryFailureEventArgs>();
        e->m_DictionaryAssetName = std::move(dictionaryAssetName);
        e->m_ErrorMessage = std::move(errorMessage);
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& DictionaryAssetName() const { return m_DictionaryAssetName; }
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_DictionaryAssetName.clear();
        m_ErrorMessage.clear();
        // As with the success event, user data is let go here and not at the next Create.
        m_UserData.reset();
    }

private:
    std::string m_DictionaryAssetName;
    std::string m_ErrorMessage;
    std::any m_UserData;
};

} // namespace framework
