#pragma once

#include "framework/event/GameEventArgs.h"

#include <any>
#include <string>

namespace framework
{

// Fired (queued) when a table read by DataTableComponent::ReadData has been parsed.
class LoadDataTableSuccessEventArgs : public GameEventArgsOf<LoadDataTableSuccessEventArgs>
{
public:
    static LoadDataTableSuccessEventArgs* Create(std::string dataTableAssetName, float duration,
                                                 std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadDataTableSuccessEventArgs>();
        e->m_DataTableAssetName = std::move(dataTableAssetName);
        e->m_Duration = duration;
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& DataTableAssetName() const { return m_DataTableAssetName; }
    // Seconds of real time from the request to the parsed table.
    float Duration() const { return m_Duration; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_DataTableAssetName.clear();
        m_Duration = 0.0f;
        m_UserData.reset();
    }

private:
    std::string m_DataTableAssetName;
    float m_Duration = 0.0f;
    std::any m_UserData;
};

// Fired (queued) when a table could not be loaded or one of its lines did not parse.
class LoadDataTableFailureEventArgs : public GameEventArgsOf<LoadDataTableFailureEventArgs>
{
public:
    static LoadDataTableFailureEventArgs* Create(std::string dataTableAssetName, std::string errorMessage,
                                                 std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadDataTableFailureEventArgs>();
        e->m_DataTableAssetName = std::move(dataTableAssetName);
        e->m_ErrorMessage = std::move(errorMessage);
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& DataTableAssetName() const { return m_DataTableAssetName; }
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_DataTableAssetName.clear();
        m_ErrorMessage.clear();
        m_UserData.reset();
    }

private:
    std::string m_DataTableAssetName;
    std::string m_ErrorMessage;
    std::any m_UserData;
};

} // namespace framework
