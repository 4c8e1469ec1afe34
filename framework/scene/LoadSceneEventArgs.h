#pragma once

#include "framework/event/GameEventArgs.h"

#include <any>
#include <string>

namespace framework
{

// Fired (queued) when a scene has been loaded and its root objects made.
class LoadSceneSuccessEventArgs : public GameEventArgsOf<LoadSceneSuccessEventArgs>
{
public:
    static LoadSceneSuccessEventArgs* Create(std::string sceneAssetName, float duration, std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
        e->m_SceneAssetName = std::move(sceneAssetName);
        e->m_Duration = duration;
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& SceneAssetName() const { return m_SceneAssetName; }
    float Duration() const { return m_Duration; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_SceneAssetName.clear();
        m_Duration = 0.0f;
        m_UserData.reset();
    }

private:
    std::string m_SceneAssetName;
    float m_Duration = 0.0f;
    std::any m_UserData;
};

// Fired (queued) each time more of a scene load is done: once its file is read, then after each of
// its dependency assets; Progress runs up to 1, reached just before the success.
class LoadSceneUpdateEventArgs : public GameEventArgsOf<LoadSceneUpdateEventArgs>
{
public:
    static LoadSceneUpdateEventArgs* Create(std::string sceneAssetName, float progress, std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
        e->m_SceneAssetName = std::move(sceneAssetName);
        e->m_Progress = progress;
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& SceneAssetName() const { return m_SceneAssetName; }
    // 0..1: the share of the scene file and its dependency assets that is loaded.
    float Progress() const { return m_Progress; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_SceneAssetName.clear();
        m_Progress = 0.0f;
        m_UserData.reset();
    }

private:
    std::string m_SceneAssetName;
    float m_Progress = 0.0f;
    std::any m_UserData;
};

// Fired (queued) when one of the assets a scene needs before it is made (a sprite atlas its images
// draw from) has come, whether it could be had or not: the LoadedCount-th of TotalCount.
class LoadSceneDependencyAssetEventArgs : public GameEventArgsOf<LoadSceneDependencyAssetEventArgs>
{
public:
    static LoadSceneDependencyAssetEventArgs* Create(std::string sceneAssetName,
                                                     std::string dependencyAssetName, int loadedCount,
                                                     int totalCount, std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadSceneDependencyAssetEventArgs>();
        e->m_SceneAssetName = std::move(sceneAssetName);
        e->m_DependencyAssetName = std::move(dependencyAssetName);
        e->m_LoadedCount = loadedCount;
        e->m_TotalCount = totalCount;
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& SceneAssetName() const { return m_SceneAssetName; }
    const std::string& DependencyAssetName() const { return m_DependencyAssetName; }
    int LoadedCount() const { return m_LoadedCount; }
    int TotalCount() const { return m_TotalCount; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_SceneAssetName.clear();
        m_DependencyAssetName.clear();
        m_LoadedCount = 0;
        m_TotalCount = 0;
        m_UserData.reset();
    }

private:
    std::string m_SceneAssetName;
    std::string m_DependencyAssetName;
    int m_LoadedCount = 0;
    int m_TotalCount = 0;
    std::any m_UserData;
};

// Fired (queued) when a scene could not be loaded; nothing of it was made.
class LoadSceneFailureEventArgs : public GameEventArgsOf<LoadSceneFailureEventArgs>
{
public:
    static LoadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage,
                                             std::any userData)
    {
        auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
        e->m_SceneAssetName = std::move(sceneAssetName);
        e->m_ErrorMessage = std::move(errorMessage);
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& SceneAssetName() const { return m_SceneAssetName; }
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_SceneAssetName.clear();
        m_ErrorMessage.clear();
        m_UserData.reset();
    }

private:
    std::string m_SceneAssetName;
    std::string m_ErrorMessage;
    std::any m_UserData;
};

// Fired (queued) when a scene has been unloaded and its root objects destroyed.
class UnloadSceneSuccessEventArgs : public GameEventArgsOf<UnloadSceneSuccessEventArgs>
{
public:
    static UnloadSceneSuccessEventArgs* Create(std::string sceneAssetName, std::any userData)
    {
        auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
        e->m_SceneAssetName = std::move(sceneAssetName);
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& SceneAssetName() const { return m_SceneAssetName; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_SceneAssetName.clear();
        m_UserData.reset();
    }

private:
    std::string m_SceneAssetName;
    std::any m_UserData;
};

// The failure of an unload. An unload of a loaded scene cannot fail today (destroying its objects
// always succeeds), so nothing fires it yet; listeners may still subscribe as they do for loads.
class UnloadSceneFailureEventArgs : public GameEventArgsOf<UnloadSceneFailureEventArgs>
{
public:
    static UnloadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage,
                                               std::any userData)
    {
        auto* e = ReferencePool::Acquire<UnloadSceneFailureEventArgs>();
        e->m_SceneAssetName = std::move(sceneAssetName);
        e->m_ErrorMessage = std::move(errorMessage);
        e->m_UserData = std::move(userData);
        return e;
    }

    const std::string& SceneAssetName() const { return m_SceneAssetName; }
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    const std::any& UserData() const { return m_UserData; }

    void Clear() override
    {
        m_SceneAssetName.clear();
        m_ErrorMessage.clear();
        m_UserData.reset();
    }

private:
    std::string m_SceneAssetName;
    std::string m_ErrorMessage;
    std::any m_UserData;
};

} // namespace framework
