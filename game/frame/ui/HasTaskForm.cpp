/*
 * Lets a form opened from a quest point a hand at one of its buttons. TaskGuide keeps the quest
 * and the hand, and the two form bases forward their open, close and destroy calls to it. Showing
 * the hand starts a sequence on the form that loads the hand if there is none, places it and waits
 * for the quest's target. Closing the form ends that wait and parks the hand for the next opening.
 */
#include "game/frame/ui/HasTaskForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "framework/core/Log.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRTask.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

void TaskGuide::SetData(const std::any& userData)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing.
    const auto* data = std::any_cast<std::shared_ptr<TaskSourceData>>(&userData);
    m_Data = data != nullptr ? *data : nullptr;
}

bool TaskGuide::IsTaskValid() const
{
    const DRTask* task = Task();
    return task != nullptr && !SettingExtension::IsTaskFinished(task->Id());
}

void TaskGuide::ShowGuideHand(engine::Component& form, engine::Transform& parent)
{
    if (!IsTaskValid())
    {
        return;
    }
    // IsTaskValid has already ruled out a null Task(). The sequence takes only the id, so a later
    // SetData does not disturb its wait.
    form.StartSequence(PointAt(form, &parent, Task()->Id()));
}

void TaskGuide::HideGuideHand(engine::Component& form)
{
    if (m_GuideHand == nullptr)
    {
        return;
    }
    m_GuideHand->GetTransform()->SetParent(form.GetTransform());
    m_GuideHand->SetActive(false);
}

void TaskGuide::DestroyGuideHand()
{
    // The hand hangs under another object while it points, so it may already have been destroyed.
    if (m_GuideHand != nullptr && !m_GuideHand->IsDestroyed())
    {
        engine::World::Destroy(m_GuideHand);
    }
    m_GuideHand = nullptr;
}

engine::Sequence TaskGuide::PointAt(engine::Component& form, engine::Transform* parent, int taskId)
{
    if (m_GuideHand == nullptr)
    {
        co_await UIExtension::LoadGuideHand();
    }
    // The form may have made its hand in another opening while this one waited.
    m_GuideHand = UIExtension::PlaceGuideHand(m_GuideHand, *parent);
    if (m_GuideHand == nullptr)
    {
        co_return;
    }

    co_await engine::WaitUntil([taskId] { return SettingExtension::IsTaskTargetReached(taskId); });
    HideGuideHand(form);
}

void HasTaskForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    m_Guide.SetData(userData);
}

void HasTaskForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    // Stopped before the hand is hidden, so a PointAt still waiting cannot place it again on a
    // closed form.
    StopAllSequences();
    m_Guide.HideGuideHand(*this);
}

void HasTaskForm::OnDestroy()
{
    m_Guide.DestroyGuideHand();
    UGuiForm::OnDestroy();
}

void HasTaskAnimateForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    m_Guide.SetData(userData);
}

void HasTaskAnimateForm::OnClose(bool isShutdown, const std::any& userData)
{
    BaseAnimateForm::OnClose(isShutdown, userData);
    // The same order as in HasTaskForm::OnClose, for the same reason.
    StopAllSequences();
    m_Guide.HideGuideHand(*this);
}

void HasTaskAnimateForm::OnDestroy()
{
    m_Guide.DestroyGuideHand();
    BaseAnimateForm::OnDestroy();
}

} // namespace Pavondel2
