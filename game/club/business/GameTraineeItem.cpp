/*
 * Shows how full one inner pool is and slides the counter out and back. Updates and taps both end
 * in Expand, which does the moving, while m_Manual records that the player opened the counter and
 * keeps an update below capacity from closing it. OnInit has to run first, since it stores the
 * rest position and finds the button and tweens; OnHide puts the state back for the next showing.
 */
#include "game/club/business/GameTraineeItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/LocalizationExtension.h"

#include <string>

namespace Pavondel2
{

void GameTraineeItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    m_Type = static_cast<AdventureType>(fields.value("type", 0));
    refs.Bind(fields, "TxtCount", TxtCount);
    refs.Bind(fields, "TxtFull", TxtFull);
}

void GameTraineeItem::OnInit()
{
    m_CachedTransform = GetTransform();
    // Taken before the first slide, so OnHide can return the counter to its place whether it was
    // open or closed.
    m_OriginalPosition = m_CachedTransform->localPosition();
    m_MainButton = GetSceneObject()->GetComponent<engine::Button>();
    if (m_MainButton != nullptr)
    {
        m_MainButton->onClick().AddListener([this] { OnTap(); });
    }
    if (TxtCount != nullptr)
    {
        m_AnimationCountFade = engine::TweenAnimation::Find(*TxtCount->GetSceneObject(), "Fade");
    }
    if (TxtFull != nullptr)
    {
        m_AnimationFullShow = engine::TweenAnimation::Find(*TxtFull->GetSceneObject(), "Show");
    }
}

void GameTraineeItem::OnShow()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club != nullptr)
    {
        UpdateCount(SettingExtension::GetInnerCapacity(club->Id, m_Type),
                    SettingExtension::GetInnerTraineeCount(club->Id, m_Type));
    }
}

void GameTraineeItem::OnHide()
{
    if (m_CachedTransform != nullptr)
    {
        m_CachedTransform->SetLocalPosition(m_OriginalPosition);
    }
    m_Expanded = false;
    m_Manual = false;
    m_Animating = false;
    RewindAnimations();
}

void GameTraineeItem::UpdateCount(int capacity, int count)
{
    // Without capacity there is nothing to count against, so the text and the slide stay as they
    // are.
    if (capacity == 0)
    {
        return;
    }
    LocalizationExtension::SetPlainText(TxtCount, std::to_string(count) + "/" + std::to_string(capacity));
    if (count == capacity)
    {
        if (m_AnimationCountFade != nullptr)
        {
            m_AnimationCountFade->DORestart();
        }
        // Expand ignores a state already reached, so repeated updates at 5/5 do not push the
        // counter further out.
        Expand(true, true);
    }
    else
    {
        if (!m_Manual)
        {
            Expand(false, true);
        }
        RewindAnimations();
    }
}

void GameTraineeItem::Expand(bool value, bool animated)
{
    if (m_Expanded == value || m_CachedTransform == nullptr)
    {
        return;
    }
    m_Expanded = value;
    m_Animating = animated;
    const float direction = value ? -1.0f : 1.0f;
    // The target is relative to the present position: from x = 100 opening goes to 15, and closing
    // from there returns to 100.
    const float to = m_CachedTransform->localPosition().x + direction * MoveOffset;
    if (animated)
    {
        engine::DOLocalMoveX(m_CachedTransform, to, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] { m_Animating = false; });
    }
    else
    {
        engine::Vector3 position = m_CachedTransform->localPosition();
        position.x = to;
        m_CachedTransform->SetLocalPosition(position);
    }
}

void GameTraineeItem::RewindAnimations()
{
    // The tweens below this object are paused first, inactive ones included; then the two known
    // ones are set back to their start.
    for (engine::TweenAnimation* tween :
         GetSceneObject()->GetComponentsInChildren<engine::TweenAnimation>(true))
    {
        tween->DOPause();
    }
    if (m_AnimationCountFade != nullptr)
    {
        m_AnimationCountFade->DORewind();
    }
    if (m_AnimationFullShow != nullptr)
    {
        m_AnimationFullShow->DORewind();
    }
}

void GameTraineeItem::OnTap()
{
    // A tap during a slide is dropped, because Expand would measure its step from a halfway
    // position.
    if (m_Animating)
    {
        return;
    }
    // Read before Expand flips the state: opening by hand sets the mark, closing clears it. A full
    // counter closed by hand opens again at the next update that still finds it full.
    m_Manual = !m_Expanded;
    Expand(!m_Expanded, true);
}

} // namespace Pavondel2
