/*
 * Opens, closes, pools and updates UI forms held in named groups. OpenUIForm queues a request in
 * m_Loading, which waits for a template from the resource service or for a pooled instance.
 * FinishOpen then puts a form under the group's object, and OpenInstance runs its hooks and fires
 * the success event. CloseUIForm takes the form out of its group, fires the completion event and
 * stores the instance in m_Pool, where later opens of the same asset look first. The world can
 * destroy these objects at its own time, so Anchor and OnFormDestroyed remove the raw pointers
 * kept here.
 */
#include "framework/ui/UIComponent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/Log.h"
#include "framework/core/PendingLoads.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/EngineAssetLoaders.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/ui/UIFormEventArgs.h"

#include <algorithm>

namespace framework
{

// Sits on the objects the service made so that it hears when the world destroys them.
class UIComponent::Anchor : public engine::Component
{
public:
    UIComponent* Owner = nullptr;

protected:
    void OnDestroy() override
    {
        // Shutdown clears Owner on anchors that are still alive, so an object destroyed after the
        // service is gone reports to nobody.
        if (Owner != nullptr)
        {
            Owner->OnObjectDestroyed(this);
        }
    }
};

namespace
{
// Takes over args, which come from the reference pool: they go to the event service, or straight
// back to the pool when there is none. Callers must not touch them afterwards.
template <class T> void FireEvent(const void* sender, T* args)
{
    EventComponent* events = FrameworkEntry::GetComponent<EventComponent>();
    if (events == nullptr)
    {
        ReferencePool::Release(args);
        return;
    }
    events->Fire(sender, args);
}
} // namespace

UIComponent::UIComponent() = default;

// Runs the same cleanup as an explicit shutdown, so that surviving anchors and forms do not keep a
// pointer to a freed service. After an earlier Shutdown the lists are empty and this does nothing
// more.
UIComponent::~UIComponent()
{
    Shutdown();
}

// A root passed in here gets no Anchor, so the service does not hear of its destruction. It has to
// stay alive while it is set. Groups made earlier stay under the root they were created with.
void UIComponent::SetInstanceRoot(engine::Transform* root)
{
    m_InstanceRoot = root;
}

void UIComponent::SetUIGroupHelperFactory(UIGroupHelperFactory factory)
{
    m_HelperFactory = std::move(factory);
}

// Returns the root that was set or made before, and otherwise creates one in the current world.
// Null means there is no world, which callers have to handle.
engine::Transform* UIComponent::EnsureInstanceRoot()
{
    if (m_InstanceRoot != nullptr)
    {
        return m_InstanceRoot;
    }
    engine::World* world = engine::World::Current();
    if (world == nullptr)
    {
        Log::Error("There is no world to hold the UI forms.");
        return nullptr;
    }
    engine::SceneObject* root = world->CreateObject("UI Form Instances");
    // Forms are drawn under a root canvas; the UI toolkit supplies it when its types are registered.
    for (const char* type : {"RectTransform", "Canvas"})
    {
        // The types are looked up by name, so one that is not registered is simply left out and
        // the root is still created.
        if (const engine::ComponentTypeEntry* entry = engine::ComponentRegistry::Find(type))
        {
            entry->Add(*root);
        }
    }
    Anchor* anchor = root->AddComponent<Anchor>();
    anchor->Owner = this;
    // Remembered so that Shutdown can cut the link from the anchor back to this service.
    m_Anchors.push_back(anchor);
    m_InstanceRoot = root->GetTransform();
    return m_InstanceRoot;
}

bool UIComponent::AddUIGroup(const std::string& uiGroupName, int uiGroupDepth)
{
    if (uiGroupName.empty())
    {
        Log::Warning("UI group name is invalid.");
        return false;
    }
    if (HasUIGroup(uiGroupName))
    {
        Log::Warning("UI group '{0}' is already exist.", uiGroupName);
        return false;
    }
    // Without a world both pointers stay null and the group is still registered. FinishOpen fails
    // any open into a group that has no object.
    engine::SceneObject* object = nullptr;
    IUIGroupHelper* helper = nullptr;
    if (engine::Transform* root = EnsureInstanceRoot())
    {
        object = root->GetSceneObject()->GetWorld()->CreateObject("UI Group - " + uiGroupName, root);
        Anchor* anchor = object->AddComponent<Anchor>();
        anchor->Owner = this;
        m_Anchors.push_back(anchor);
        if (m_HelperFactory)
        {
            helper = m_HelperFactory(*object);
        }
    }
    // Groups are held by pointer so that their addresses stay put when the vector grows, since
    // forms and callers keep raw UIGroup pointers.
    m_Groups.push_back(std::make_unique<UIGroup>(uiGroupName, uiGroupDepth, object, helper));
    return true;
}

bool UIComponent::HasUIGroup(const std::string& uiGroupName) const
{
    return GetUIGroup(uiGroupName) != nullptr;
}

// The first match is the only one, because AddUIGroup refuses a name already in use.
UIGroup* UIComponent::GetUIGroup(const std::string& uiGroupName) const
{
    for (const auto& group : m_Groups)
    {
        if (group->Name() == uiGroupName)
        {
            return group.get();
        }
    }
    return nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const
{
    std::vector<UIGroup*> groups;
    for (const auto& group : m_Groups)
    {
        groups.push_back(group.get());
    }
    return groups;
}

// The returned id names the request while it loads and the form once it is open, so CloseUIForm
// accepts it in both stages. Nothing is returned only for an empty asset name or an unknown group.
// Later failures arrive as an event carrying the id.
std::optional<int> UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                                           int priority, bool pauseCoveredUIForm, std::any userData)
{
    if (uiFormAssetName.empty())
    {
        Log::Warning("UI form asset name is invalid.");
        return std::nullopt;
    }
    if (GetUIGroup(uiGroupName) == nullptr)
    {
        Log::Warning("UI group '{0}' is not exist.", uiGroupName);
        return std::nullopt;
    }

    const int serialId = ++m_Serial;
    LoadingForm loading;
    loading.SerialId = serialId;
    loading.AssetName = uiFormAssetName;
    loading.GroupName = uiGroupName;
    loading.PauseCoveredUIForm = pauseCoveredUIForm;
    loading.UserData = std::move(userData);
    loading.RequestedFrame = FrameworkEntry::FrameCount();

    auto pooled = m_Pool.find(uiFormAssetName);
    if (pooled != m_Pool.end() && !pooled->second.empty())
    {
        // Ready without a template means that a pooled instance is expected. It is not reserved
        // here, so another open may take it first, a case FinishOpen handles.
        loading.Ready = true;
        m_Loading.push_back(std::move(loading));
        return serialId;
    }

    ResourceComponent* resource = FrameworkEntry::GetComponent<ResourceComponent>();
    if (resource == nullptr)
    {
        loading.Ready = true;
        // The error is stored for the next update instead of being reported here, so the caller
        // already has the serial id when the failure event is fired.
        loading.Error = "there is no resource service to load it";
        m_Loading.push_back(std::move(loading));
        return serialId;
    }
    // The request has to be in the list before LoadAsset is called, because the callback may run
    // inside that call and looks the request up by id.
    m_Loading.push_back(std::move(loading));
    // A cached template answers inside this call; the open still waits for the next update.
    resource->LoadAsset(uiFormAssetName, priority,
                        LoadAssetCallbacks(
                            [this, serialId](const std::string& assetName, std::shared_ptr<const Asset> asset,
                                             float duration, const std::any&)
                            {
                                // AssetAs gives null when the loaded asset is of another kind.
                                // That counts as a failed open even though the load itself
                                // succeeded.
                                auto source = AssetAs<engine::Template>(asset);
                                if (source == nullptr)
                                {
                                    OnTemplateFailed(serialId, "'" + assetName + "' is not a template");
                                    return;
                                }
                                OnTemplateLoaded(serialId, std::move(source), duration);
                            },
                            [this, serialId](const std::string&, LoadResourceStatus,
                                             const std::string& errorMessage, const std::any&)
                            { OnTemplateFailed(serialId, errorMessage); }));
    return serialId;
}

UIComponent::LoadingForm* UIComponent::FindLoading(int serialId)
{
    return FindPending(m_Loading, &LoadingForm::SerialId, serialId);
}

const UIComponent::LoadingForm* UIComponent::FindLoading(int serialId) const
{
    return FindPending(m_Loading, &LoadingForm::SerialId, serialId);
}

void UIComponent::OnTemplateLoaded(int serialId, std::shared_ptr<const engine::Template> source,
                                   float duration)
{
    // A request closed while loading is gone from the list and hears nothing.
    if (auto ready =
            TakeAnswered(m_Loading, &LoadingForm::SerialId, serialId, std::move(source), duration, nullptr))
    {
        FinishOpen(std::move(*ready));
    }
}

void UIComponent::OnTemplateFailed(int serialId, const std::string& message)
{
    if (auto failed = TakeAnswered(m_Loading, &LoadingForm::SerialId, serialId, nullptr, 0.0f, &message))
    {
        Fail(*failed, message);
    }
}

// Ends an open that already has a serial id, with a log line and a failure event. Callers pass a
// request already taken off m_Loading, so nothing is removed here.
void UIComponent::Fail(const LoadingForm& loading, const std::string& message)
{
    Log::Warning("Open UI form failure, asset name '{0}', UI group name '{1}', error message '{2}'.",
                 loading.AssetName, loading.GroupName, message);
    auto* args = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
    args->SerialId = loading.SerialId;
    args->UIFormAssetName = loading.AssetName;
    args->UIGroupName = loading.GroupName;
    args->PauseCoveredUIForm = loading.PauseCoveredUIForm;
    args->ErrorMessage = message;
    args->UserData = loading.UserData;
    FireEvent(this, args);
}

UIForm* UIComponent::TakePooled(const std::string& assetName)
{
    auto it = m_Pool.find(assetName);
    // Taking the last instance leaves an empty list under the name, so finding the key does not
    // prove that there is a form.
    if (it == m_Pool.end() || it->second.empty())
    {
        return nullptr;
    }
    // The most recently closed instance first.
    UIForm* form = it->second.back();
    // An instance leaves the pool while it is in use, so two opens cannot receive the same form.
    it->second.pop_back();
    return form;
}

// Takes the request by value, so the form hooks and handlers that run from here can add or remove
// entries in m_Loading without disturbing it.
void UIComponent::FinishOpen(LoadingForm loading)
{
    UIGroup* group = GetUIGroup(loading.GroupName);
    // OpenUIForm checked the group, but its object may have been destroyed while the template was
    // loading, or never made for lack of a world.
    if (group == nullptr || group->GroupObject() == nullptr)
    {
        Fail(loading, "the UI group '" + loading.GroupName + "' has no object to hold its forms");
        return;
    }
    engine::Transform* parent = group->GroupObject()->GetTransform();

    bool isNewInstance = false;
    UIForm* form = TakePooled(loading.AssetName);
    if (form == nullptr)
    {
        // Suppose one instance of an asset is pooled and two opens for it come in the same frame.
        // Both are marked ready, the first takes the instance, and the second arrives here with
        // neither form nor template.
        if (loading.Template == nullptr)
        {
            // The pooled instance was taken by an earlier open of this update: load the template.
            loading.Ready = false;
            // Dated one frame back, so the renewed request does not look like one made in the
            // current frame.
            loading.RequestedFrame = FrameworkEntry::FrameCount() - 1;
            ResourceComponent* resource = FrameworkEntry::GetComponent<ResourceComponent>();
            if (resource == nullptr)
            {
                Fail(loading, "there is no resource service to load it");
                return;
            }
            // The id and the name are copied out because the request is moved into the list before
            // they are used.
            const int serialId = loading.SerialId;
            const std::string assetName = loading.AssetName;
            // Queued again under the same serial id, so the caller can still close it or ask
            // whether it is loading. As in OpenUIForm, this has to come before LoadAsset.
            m_Loading.push_back(std::move(loading));
            // OpenUIForm does not store the caller's priority in the request, so this second load
            // runs with 0.
            resource->LoadAsset(
                assetName, 0,
                LoadAssetCallbacks(
                    [this, serialId](const std::string& name, std::shared_ptr<const Asset> asset,
                                     float duration, const std::any&)
                    {
                        auto source = AssetAs<engine::Template>(asset);
                        if (source == nullptr)
                        {
                            OnTemplateFailed(serialId, "'" + name + "' is not a template");
                        }
                        else
                        {
                            OnTemplateLoaded(serialId, std::move(source), duration);
                        }
                    },
                    [this, serialId](const std::string&, LoadResourceStatus, const std::string& errorMessage,
                                     const std::any&) { OnTemplateFailed(serialId, errorMessage); }));
            return;
        }
        engine::SceneObject* object = engine::Instantiate(*loading.Template, parent);
        if (object == nullptr)
        {
            Fail(loading, "the template could not be instantiated");
            return;
        }
        UIFormLogic* logic = object->GetComponent<UIFormLogic>();
        if (logic == nullptr)
        {
            // The new object is already under the group, so it has to be removed or a failed open
            // would leave it in the scene.
            engine::World::Destroy(object);
            Fail(loading, "the template's root has no form logic component");
            return;
        }
        // Added once for each instance. A pooled form keeps this component and its logic pointer,
        // so only new instances pass through here.
        form = object->AddComponent<UIForm>();
        form->m_Owner = this;
        form->m_Logic = logic;
        isNewInstance = true;
    }
    else if (form->GetTransform()->Parent() != parent)
    {
        // The pool is keyed by asset and not by group, so a reused form may still sit under the
        // group it was last open in.
        form->GetTransform()->SetParent(parent);
    }
    // A reused form would otherwise keep its old place among the siblings instead of coming after
    // the forms opened since.
    form->GetTransform()->SetAsLastSibling();
    OpenInstance(form, isNewInstance, loading);
}

// The order of calls matters. OnInit gives the form its serial id and group before the group takes
// it in, and OnOpen runs before Refresh, so the group is brought up to date with a form that is
// already open. The event comes last, when the form is in place.
void UIComponent::OpenInstance(UIForm* form, bool isNewInstance, const LoadingForm& loading)
{
    UIGroup* group = GetUIGroup(loading.GroupName);
    form->OnInit(loading.SerialId, loading.AssetName, group, loading.PauseCoveredUIForm, isNewInstance,
                 loading.UserData);
    group->AddUIForm(form);
    form->OnOpen(loading.UserData);
    group->Refresh();

    auto* args = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    args->Form = form;
    args->Duration = loading.Duration;
    args->UserData = loading.UserData;
    FireEvent(this, args);
}

void UIComponent::Update(float elapseSeconds, float realElapseSeconds)
{
    // Opens that were ready before this update; each may start or end others, so take them one by one.
    while (std::optional<LoadingForm> due = TakeDue(m_Loading))
    {
        // An error stored with the request, such as the missing resource service in OpenUIForm, is
        // reported here, one update later.
        if (!due->Error.empty())
        {
            Fail(*due, due->Error);
        }
        else
        {
            FinishOpen(std::move(*due));
        }
    }

    // Taken while in use, so an update run from within a group's update gets its own list.
    std::vector<UIGroup*> groups = std::move(m_UpdateGroups);
    groups.clear();
    for (const auto& group : m_Groups)
    {
        groups.push_back(group.get());
    }
    // The loop runs over a copy of the pointers, so a group added by a form during its update does
    // not upset it. That group is first updated on the next call.
    for (UIGroup* group : groups)
    {
        group->Update(elapseSeconds, realElapseSeconds);
    }
    // Handing the list back keeps its memory, so the next update need not allocate again.
    m_UpdateGroups = std::move(groups);
}

bool UIComponent::CloseUIForm(int serialId, std::any userData)
{
    auto loading = std::find_if(m_Loading.begin(), m_Loading.end(),
                                [serialId](const LoadingForm& l) { return l.SerialId == serialId; });
    if (loading != m_Loading.end())
    {
        // Closing a request that is still loading only drops it: no close hook runs and no event
        // is fired. The load itself carries on, and its answer finds no request with this id.
        m_Loading.erase(loading);
        return true;
    }
    UIForm* form = GetUIForm(serialId);
    if (form == nullptr)
    {
        Log::Warning("Can not find UI form '{0}'.", serialId);
        return false;
    }
    return CloseUIForm(form, std::move(userData));
}

bool UIComponent::CloseUIForm(UIForm* uiForm, std::any userData)
{
    if (uiForm == nullptr)
    {
        Log::Warning("UI form is invalid.");
        return false;
    }
    // This test has to come before IsValidUIForm, which also rejects closing forms and would lead
    // to a warning for a harmless repeat.
    if (std::find(m_Closing.begin(), m_Closing.end(), uiForm) != m_Closing.end())
    {
        return false; // closed again from its own close
    }
    if (!IsValidUIForm(uiForm))
    {
        Log::Warning("UI form '{0}' (serial id {1}) is not open.", uiForm->UIFormAssetName(),
                     uiForm->SerialId());
        return false;
    }
    UIGroup* group = uiForm->GetUIGroup();
    // From here until the entry is removed, IsValidUIForm is false for this form, so hooks and
    // handlers cannot close or refocus it again.
    m_Closing.push_back(uiForm);
    // The form leaves the group before OnClose, so lookups made from the hook no longer find it.
    // Refresh then works on the forms that remain.
    group->RemoveUIForm(uiForm);
    uiForm->OnClose(false, userData);
    group->Refresh();

    auto* args = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
    args->SerialId = uiForm->SerialId();
    args->UIFormAssetName = uiForm->UIFormAssetName();
    // The event carries the id, name and group but not the form, which may be pooled or open again
    // by the time a handler reads it.
    args->Group = group;
    args->UserData = userData;
    FireEvent(this, args);

    m_Closing.erase(std::find(m_Closing.begin(), m_Closing.end(), uiForm));
    // The close hooks may have destroyed the object.
    if (uiForm->IsDestroyed())
    {
        return true;
    }
    uiForm->OnRecycle();
    // The asset name is the pool key and is read after OnRecycle, so OnRecycle has to leave it as
    // it is. TakePooled looks under the same name.
    m_Pool[uiForm->UIFormAssetName()].push_back(uiForm);
    return true;
}

// Works through a list made beforehand, since each close changes the groups. Requests that are
// still loading are not touched.
void UIComponent::CloseAllLoadedUIForms(std::any userData)
{
    for (UIForm* form : GetAllLoadedUIForms())
    {
        // Closing one form may close others through its hooks, so each is checked again to avoid a
        // warning for one already closed.
        if (IsValidUIForm(form))
        {
            // The user data is copied and not moved, because the next form needs it too.
            CloseUIForm(form, userData);
        }
    }
}

// Drops the requests without failure events. Answers that arrive later find no matching id and are
// ignored.
void UIComponent::CloseAllLoadingUIForms()
{
    m_Loading.clear();
}

bool UIComponent::HasUIForm(int serialId) const
{
    return GetUIForm(serialId) != nullptr;
}

bool UIComponent::HasUIForm(const std::string& uiFormAssetName) const
{
    return GetUIForm(uiFormAssetName) != nullptr;
}

UIForm* UIComponent::GetUIForm(int serialId) const
{
    for (const auto& group : m_Groups)
    {
        if (UIForm* form = group->GetUIForm(serialId))
        {
            return form;
        }
    }
    return nullptr;
}

// With several open forms of one asset, the group added first wins. GetUIForms returns them all.
UIForm* UIComponent::GetUIForm(const std::string& uiFormAssetName) const
{
    for (const auto& group : m_Groups)
    {
        if (UIForm* form = group->GetUIForm(uiFormAssetName))
        {
            return form;
        }
    }
    return nullptr;
}

std::vector<UIForm*> UIComponent::GetUIForms(const std::string& uiFormAssetName) const
{
    std::vector<UIForm*> forms;
    for (const auto& group : m_Groups)
    {
        for (UIForm* form : group->GetUIForms(uiFormAssetName))
        {
            forms.push_back(form);
        }
    }
    return forms;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const
{
    std::vector<UIForm*> forms;
    for (const auto& group : m_Groups)
    {
        for (UIForm* form : group->GetAllUIForms())
        {
            forms.push_back(form);
        }
    }
    return forms;
}

bool UIComponent::IsLoadingUIForm(int serialId) const
{
    return FindLoading(serialId) != nullptr;
}

bool UIComponent::IsLoadingUIForm(const std::string& uiFormAssetName) const
{
    return std::any_of(m_Loading.begin(), m_Loading.end(),
                       [&](const LoadingForm& l) { return l.AssetName == uiFormAssetName; });
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const
{
    std::vector<int> ids;
    for (const LoadingForm& loading : m_Loading)
    {
        ids.push_back(loading.SerialId);
    }
    return ids;
}

// True only for a form that is open in a group of this service and not being closed. The form's
// fields are read, so the pointer has to refer to a form that still exists.
bool UIComponent::IsValidUIForm(const UIForm* uiForm) const
{
    if (uiForm == nullptr || uiForm->GetUIGroup() == nullptr)
    {
        return false;
    }
    if (std::find(m_Closing.begin(), m_Closing.end(), uiForm) != m_Closing.end())
    {
        return false;
    }
    for (const auto& group : m_Groups)
    {
        // The form's group pointer is compared with the groups held here before it is used, as it
        // may belong to a group that is gone.
        if (group.get() == uiForm->GetUIGroup())
        {
            // Asking the group for the serial id catches a pooled form that still carries its
            // former group and id, because the group no longer lists it.
            return group->GetUIForm(uiForm->SerialId()) == uiForm;
        }
    }
    return false;
}

void UIComponent::RefocusUIForm(UIForm* uiForm, std::any userData)
{
    if (!IsValidUIForm(uiForm))
    {
        Log::Warning("UI form is invalid.");
        return;
    }
    UIGroup* group = uiForm->GetUIGroup();
    // The group's own order and the sibling order are changed together so that they agree.
    // OnRefocus comes after Refresh, so the hook sees the group already updated.
    group->RefocusUIForm(uiForm);
    uiForm->GetTransform()->SetAsLastSibling();
    group->Refresh();
    uiForm->OnRefocus(userData);
}

// Counts closed instances waiting for reuse. Open forms are not included, since TakePooled removes
// them from the lists.
int UIComponent::PooledInstanceCount() const
{
    int count = 0;
    for (const auto& [name, forms] : m_Pool)
    {
        count += static_cast<int>(forms.size());
    }
    return count;
}

// Removes each pointer to the form that is kept here, whether it was open, pooled or in the middle
// of closing. No close hook runs and no close event is fired.
void UIComponent::OnFormDestroyed(UIForm* form)
{
    for (const auto& group : m_Groups)
    {
        auto& infos = group->m_Forms;
        infos.erase(std::remove_if(infos.begin(), infos.end(),
                                   [form](const UIGroup::FormInfo& i) { return i.Form == form; }),
                    infos.end());
    }
    for (auto& [name, forms] : m_Pool)
    {
        forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
    }
    m_Closing.erase(std::remove(m_Closing.begin(), m_Closing.end(), form), m_Closing.end());
    // A success event still on its way must not hand the form out once it is gone.
    if (auto* events = FrameworkEntry::GetComponent<EventComponent>())
    {
        events->ForEachWaiting(OpenUIFormSuccessEventArgs::EventId(),
                               [form](GameEventArgs& e)
                               {
                                   auto& opened = static_cast<OpenUIFormSuccessEventArgs&>(e);
                                   if (opened.Form == form)
                                   {
                                       // The event is still delivered, so handlers of the success
                                       // event have to expect a null Form.
                                       opened.Form = nullptr;
                                   }
                               });
    }
}

// Called by an anchor while its object is being destroyed. The group itself stays registered, so
// its name remains taken and its depth is kept.
void UIComponent::OnObjectDestroyed(Anchor* anchor)
{
    engine::SceneObject* object = anchor->GetSceneObject();
    for (const auto& group : m_Groups)
    {
        if (group->GroupObject() == object)
        {
            group->ForgetObject();
        }
    }
    if (m_InstanceRoot != nullptr && m_InstanceRoot->GetSceneObject() == object)
    {
        // With the root cleared, the next AddUIGroup makes a new one through EnsureInstanceRoot.
        m_InstanceRoot = nullptr;
    }
    // Shutdown writes to each anchor in this list, so a destroyed one must not stay in it.
    m_Anchors.erase(std::remove(m_Anchors.begin(), m_Anchors.end(), anchor), m_Anchors.end());
}

void UIComponent::Shutdown()
{
    // Objects still alive outlive the service; they must not call back into it.
    for (Anchor* anchor : m_Anchors)
    {
        anchor->Owner = nullptr;
    }
    m_Anchors.clear();
    for (const auto& group : m_Groups)
    {
        for (const UIGroup::FormInfo& info : group->m_Forms)
        {
            // The links are cut before the lists are cleared, because the groups and the pool are
            // the only way to reach the forms from here. The form objects themselves are not
            // destroyed.
            info.Form->m_Owner = nullptr;
        }
    }
    for (auto& [name, forms] : m_Pool)
    {
        for (UIForm* form : forms)
        {
            form->m_Owner = nullptr;
        }
    }
    // UIGroup pointers handed out earlier are dead from here on, including those a surviving form
    // still holds.
    m_Groups.clear();
    m_Pool.clear();
    m_Loading.clear();
    m_Closing.clear();
    m_InstanceRoot = nullptr;
}

} // namespace framework
