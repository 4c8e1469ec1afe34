#pragma once

#include "engine/sequence/Sequence.h"
#include "game/frame/ui/BaseAnimateForm.h"
#include "game/frame/ui/TaskSourceData.h"
#include "game/frame/ui/UGuiForm.h"

#include <any>
#include <memory>

namespace engine
{
class Component;
class SceneObject;
class Transform;
} // namespace engine

namespace Pavondel2
{

class DRTask;

// What the two quest-guided form bases share: the quest that opened the form and the pointing hand
// it made (kept for reuse while the form lives).
class TaskGuide
{
public:
    // Takes the quest from the opener's data (std::shared_ptr<TaskSourceData>); anything else clears it.
    void SetData(const std::any& userData);
    const std::shared_ptr<TaskSourceData>& Data() const { return m_Data; }
    const DRTask* Task() const { return m_Data != nullptr ? m_Data->Task : nullptr; }
    bool IsTaskValid() const;

    // Starts the pointing sequence on form (when the quest is valid).
    void ShowGuideHand(engine::Component& form, engine::Transform& parent);
    // Moves the hand back under the form and hides it.
    void HideGuideHand(engine::Component& form);
    // The form is being destroyed.
    void DestroyGuideHand();

    engine::SceneObject* GuideHand() const { return m_GuideHand; }

private:
    engine::Sequence PointAt(engine::Component& form, engine::Transform* parent, int taskId);

    std::shared_ptr<TaskSourceData> m_Data;
    engine::SceneObject* m_GuideHand = nullptr;
};

// A plain form that may be opened from a quest: it points a hand at the button that fulfils the
// quest until the quest's target is reached.
class HasTaskForm : public UGuiForm
{
public:
    const DRTask* Task() const { return m_Guide.Task(); }
    bool IsTaskValid() const { return m_Guide.IsTaskValid(); }
    void ShowGuideHand(engine::Transform& parent) { m_Guide.ShowGuideHand(*this, parent); }
    void HideGuideHand() { m_Guide.HideGuideHand(*this); }
    engine::SceneObject* GuideHand() const { return m_Guide.GuideHand(); }

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

protected:
    void OnDestroy() override;

    TaskGuide m_Guide;
};

// The animated twin of HasTaskForm.
class HasTaskAnimateForm : public BaseAnimateForm
{
public:
    const DRTask* Task() const { return m_Guide.Task(); }
    bool IsTaskValid() const { return m_Guide.IsTaskValid(); }
    void ShowGuideHand(engine::Transform& parent) { m_Guide.ShowGuideHand(*this, parent); }
    void HideGuideHand() { m_Guide.HideGuideHand(*this); }
    engine::SceneObject* GuideHand() const { return m_Guide.GuideHand(); }

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

protected:
    void OnDestroy() override;

    TaskGuide m_Guide;
};

} // namespace Pavondel2
