#pragma once

#include "framework/core/FrameworkComponent.h"
#include "framework/ui/IUIGroupHelper.h"
#include "framework/ui/UIForm.h"
#include "framework/ui/UIFormLogic.h"
#include "framework/ui/UIGroup.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class SceneObject;
class Template;
class Transform;
} // namespace engine

namespace framework
{

// Makes the helper of a new UI group on the group's object (typically by adding a component that
// implements IUIGroupHelper); null leaves the group without a helper.
using UIGroupHelperFactory = std::function<IUIGroupHelper*(engine::SceneObject& groupObject)>;

// UI forms opened in groups with depths.
//
// A form is a template asset (loaded through the resource service) whose root carries a UIFormLogic
// component; the service adds a UIForm next to it. OpenUIForm hands out a serial id at once and the
// form opens in a later framework update: with the template's load, or at the next update when the
// template is cached or a pooled instance is free. Closed instances stay pooled per asset (hidden)
// and are reused: OnInit runs once per instance, OnOpen at every opening. Several instances of one
// asset may be open at once; refusing a second one is the caller's rule.
//
// Forms live under the instance root: one child object per group ("UI Group - {name}"), forms under
// their group's object. Success, failure and close events go out through the event service when
// there is one.
class UIComponent : public FrameworkComponent
{
public:
    UIComponent();
    ~UIComponent() override;

    int Priority() const override { return UpdatePriority::UI; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Forgets every form without touching scene objects (the world may already be gone).
    void Shutdown() override;

    // The object group objects are made under; without one, a root object "UI Form Instances" is made
    // in the current world at the first group, with a RectTransform and a Canvas when those component
    // types are registered.
    void SetInstanceRoot(engine::Transform* root);
    engine::Transform* InstanceRoot() const { return m_InstanceRoot; }
    void SetUIGroupHelperFactory(UIGroupHelperFactory factory);

    // False (with a warning) for an empty or taken name.
    bool AddUIGroup(const std::string& uiGroupName, int uiGroupDepth = 0);
    bool HasUIGroup(const std::string& uiGroupName) const;
    UIGroup* GetUIGroup(const std::string& uiGroupName) const;
    std::vector<UIGroup*> GetAllUIGroups() const;
    int UIGroupCount() const { return static_cast<int>(m_Groups.size()); }

    // The serial id of the opening; nothing (with a warning) for an empty asset name or an unknown
    // group. priority: the template load's priority.
    std::optional<int> OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                                  int priority = 0, bool pauseCoveredUIForm = false, std::any userData = {});

    // A loading form is dropped: its template may still arrive, but nothing opens. False with a
    // warning for a serial id that is neither open nor loading.
    bool CloseUIForm(int serialId, std::any userData = {});
    bool CloseUIForm(UIForm* uiForm, std::any userData = {});
    void CloseAllLoadedUIForms(std::any userData = {});
    void CloseAllLoadingUIForms();

    // Open forms only.
    bool HasUIForm(int serialId) const;
    bool HasUIForm(const std::string& uiFormAssetName) const;
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(const std::string& uiFormAssetName) const;
    std::vector<UIForm*> GetUIForms(const std::string& uiFormAssetName) const;
    // Open forms, group by group in the order the groups were added, bottom first in each.
    std::vector<UIForm*> GetAllLoadedUIForms() const;

    bool IsLoadingUIForm(int serialId) const;
    bool IsLoadingUIForm(const std::string& uiFormAssetName) const;
    std::vector<int> GetAllLoadingUIFormSerialIds() const;

    // Open and not being closed.
    bool IsValidUIForm(const UIForm* uiForm) const;
    // Moves an open form to the top of its group and calls its OnRefocus.
    void RefocusUIForm(UIForm* uiForm, std::any userData = {});

    // Closed instances kept for reuse, all assets together.
    int PooledInstanceCount() const;

private:
    friend class UIForm;
    class Anchor;

    struct LoadingForm
    {
        int SerialId = 0;
        std::string AssetName;
        std::string GroupName;
        bool PauseCoveredUIForm = false;
        std::any UserData;
        int RequestedFrame = 0;
        // Set when the template or a pooled instance is ready but the open waits for the next update.
        bool Ready = false;
        std::shared_ptr<const engine::Template> Template;
        float Duration = 0.0f;
        // Set when the open can only fail; reported at the next update.
        std::string Error;
    };

    void OnTemplateLoaded(int serialId, std::shared_ptr<const engine::Template> source, float duration);
    void OnTemplateFailed(int serialId, const std::string& message);
    void FinishOpen(LoadingForm loading);
    void OpenInstance(UIForm* form, bool isNewInstance, const LoadingForm& loading);
    void Fail(const LoadingForm& loading, const std::string& message);
    UIForm* TakePooled(const std::string& assetName);
    LoadingForm* FindLoading(int serialId);
    const LoadingForm* FindLoading(int serialId) const;
    void OnFormDestroyed(UIForm* form);
    void OnObjectDestroyed(Anchor* anchor);
    engine::Transform* EnsureInstanceRoot();

    engine::Transform* m_InstanceRoot = nullptr;
    // On the instance root and the group objects: they tell the service when the world destroys them.
    std::vector<Anchor*> m_Anchors;
    UIGroupHelperFactory m_HelperFactory;
    // In the order added.
    std::vector<std::unique_ptr<UIGroup>> m_Groups;
    // The groups an update walks, kept between frames so a frame allocates nothing.
    std::vector<UIGroup*> m_UpdateGroups;
    std::vector<LoadingForm> m_Loading;
    std::map<std::string, std::vector<UIForm*>> m_Pool;
    // Forms being closed: a second close of the same form in its own close is ignored.
    std::vector<UIForm*> m_Closing;
    int m_Serial = 0;
};

} // namespace framework
