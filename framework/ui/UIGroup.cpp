/*
 * Keeps a stack of open forms, the last entry on top, and works out from the order which forms are
 * covered or paused. Adding, removing and refocusing leave the other forms' flags alone; Refresh
 * must follow to bring them into line and call the matching hooks. Hooks run game code that may
 * change the stack, so Refresh and Update walk a copy and look each form up again.
 */
#include "framework/ui/UIGroup.h"

#include "framework/ui/UIForm.h"

#include <algorithm>

namespace framework
{

UIGroup::UIGroup(std::string name, int depth, engine::SceneObject* groupObject, IUIGroupHelper* helper)
    : m_Name(std::move(name)), m_Depth(depth), m_GroupObject(groupObject), m_Helper(helper)
{
    if (m_Helper != nullptr)
    {
        m_Helper->SetDepth(m_Depth);
    }
}

void UIGroup::SetDepth(int depth)
{
    if (depth == m_Depth)
    {
        return;
    }
    m_Depth = depth;
    if (m_Helper != nullptr)
    {
        m_Helper->SetDepth(m_Depth);
    }
    Refresh();
}

UIForm* UIGroup::CurrentUIForm() const
{
    return m_Forms.empty() ? nullptr : m_Forms.back().Form;
}

bool UIGroup::HasUIForm(int serialId) const
{
    return GetUIForm(serialId) != nullptr;
}

bool UIGroup::HasUIForm(const std::string& uiFormAssetName) const
{
    return GetUIForm(uiFormAssetName) != nullptr;
}

UIForm* UIGroup::GetUIForm(int serialId) const
{
    for (const FormInfo& info : m_Forms)
    {
        if (info.Form->SerialId() == serialId)
        {
            return info.Form;
        }
    }
    return nullptr;
}

UIForm* UIGroup::GetUIForm(const std::string& uiFormAssetName) const
{
    // With several instances of one asset open, the lowest in the stack is returned.
    for (const FormInfo& info : m_Forms)
    {
        if (info.Form->UIFormAssetName() == uiFormAssetName)
        {
            return info.Form;
        }
    }
    return nullptr;
}

std::vector<UIForm*> UIGroup::GetUIForms(const std::string& uiFormAssetName) const
{
    std::vector<UIForm*> forms;
    for (const FormInfo& info : m_Forms)
    {
        if (info.Form->UIFormAssetName() == uiFormAssetName)
        {
            forms.push_back(info.Form);
        }
    }
    return forms;
}

std::vector<UIForm*> UIGroup::GetAllUIForms() const
{
    std::vector<UIForm*> forms;
    forms.reserve(m_Forms.size());
    for (const FormInfo& info : m_Forms)
    {
        forms.push_back(info.Form);
    }
    return forms;
}

void UIGroup::AddUIForm(UIForm* form)
{
    m_Forms.push_back(FormInfo{form, false, false});
}

void UIGroup::RemoveUIForm(UIForm* form)
{
    auto it =
        std::find_if(m_Forms.begin(), m_Forms.end(), [form](const FormInfo& i) { return i.Form == form; });
    if (it == m_Forms.end())
    {
        return;
    }
    // Copied because erase destroys the entry, and erased before the hooks so that they no longer
    // find the form in the group.
    FormInfo info = *it;
    m_Forms.erase(it);
    // A form leaves the group uncovered and running, as it came in.
    if (info.Covered)
    {
        form->OnReveal();
    }
    if (info.Paused)
    {
        form->OnResume();
    }
}

void UIGroup::RefocusUIForm(UIForm* form)
{
    auto it =
        std::find_if(m_Forms.begin(), m_Forms.end(), [form](const FormInfo& i) { return i.Form == form; });
    if (it == m_Forms.end())
    {
        return;
    }
    // The flags travel with the entry: a covered and paused form keeps both marks on top, and the
    // next Refresh sees them and calls OnResume and OnReveal.
    FormInfo info = *it;
    m_Forms.erase(it);
    m_Forms.push_back(info);
}

// Walks from the top down, since a form's state depends on those above it. With A at the bottom, B
// above it pausing what it covers and C on top, C gets place 2 and is uncovered, B gets place 1
// and is covered but runs, and A gets place 0 and is covered and paused.
void UIGroup::Refresh()
{
    // Hooks may open or close forms; walk a snapshot and skip what has left meanwhile.
    const std::vector<UIForm*> snapshot = GetAllUIForms();
    bool pause = false;
    bool cover = false;
    for (auto rit = snapshot.rbegin(); rit != snapshot.rend(); ++rit)
    {
        UIForm* form = *rit;
        auto find = [this, form]() -> FormInfo*
        {
            for (FormInfo& i : m_Forms)
            {
                if (i.Form == form)
                {
                    return &i;
                }
            }
            return nullptr;
        };
        FormInfo* info = find();
        if (info == nullptr)
        {
            continue;
        }
        const int place = static_cast<int>(info - m_Forms.data());
        form->OnDepthChanged(m_Depth, place);

        if (pause)
        {
            // Looked up anew before each hook because the previous one may have removed the form
            // or moved the entries. The flag is set before the hook, so a nested Refresh does not
            // call it again.
            if ((info = find()) != nullptr && !info->Covered)
            {
                info->Covered = true;
                form->OnCover();
            }
            if ((info = find()) != nullptr && !info->Paused)
            {
                info->Paused = true;
                form->OnPause();
            }
            continue;
        }

        if ((info = find()) != nullptr && info->Paused)
        {
            info->Paused = false;
            form->OnResume();
        }
        if (form->PauseCoveredUIForm())
        {
            pause = true;
        }

        if (cover)
        {
            if ((info = find()) != nullptr && !info->Covered)
            {
                info->Covered = true;
                form->OnCover();
            }
        }
        else
        {
            if ((info = find()) != nullptr && info->Covered)
            {
                info->Covered = false;
                form->OnReveal();
            }
            cover = true;
        }
    }
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds)
{
    // Forms may open or close others in their update: walk a copy, taken while in use.
    std::vector<UIForm*> snapshot = std::move(m_UpdateForms);
    // The kept buffer was moved out, so an Update started from within a hook fills a vector of its
    // own and cannot disturb this walk.
    snapshot.clear();
    for (const FormInfo& info : m_Forms)
    {
        snapshot.push_back(info.Form);
    }
    struct GiveBack
    {
        std::vector<UIForm*>& Snapshot;
        std::vector<UIForm*>& Kept;
        // Runs on every way out, the early break included, and hands the buffer back with its
        // capacity.
        ~GiveBack() { Kept = std::move(Snapshot); }
    } giveBack{snapshot, m_UpdateForms};
    for (auto rit = snapshot.rbegin(); rit != snapshot.rend(); ++rit)
    {
        UIForm* form = *rit;
        // A form closed earlier in this walk is skipped; one opened during it waits for the next
        // update.
        auto it = std::find_if(m_Forms.begin(), m_Forms.end(),
                               [form](const FormInfo& i) { return i.Form == form; });
        if (it == m_Forms.end())
        {
            continue;
        }
        // Everything under a paused form is paused too.
        if (it->Paused)
        {
            break;
        }
        form->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

} // namespace framework
