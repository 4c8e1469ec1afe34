/*
 * Adds up the bonuses of the battle chapters passed so far and runs the popups that show them.
 * NewGradeForm expects a chapter row as its open data; confirming it starts a shrink tween and,
 * beside it, a sequence that moves the item to the grade board's place on screen, and each of the
 * two ends by closing the form. The item's resting position is taken at opening and put back at
 * closing, so showings do not build on one another. GradeCollectForm works out the totals afresh
 * at each opening and tints its icons from the same result.
 */
#include "game/battle/GradeForms.h"

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/battle/BattleEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/business/GameScene.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

constexpr int kGradeShowSound = 32;

// Turns a fraction into whole percent. Rounding follows the current mode, by default half to even,
// so 0.125 gives 12.5 and then "12%".
std::string Percent(float value)
{
    return std::to_string(static_cast<int>(std::nearbyint(value * 100.0f))) + "%";
}

// Any title type other than RecruitSpeed gets the second text, matching the split in
// ReachedGrades. A label the template did not bind is skipped.
void SetEffect(engine::Text* text, const DRBattleChap& chap)
{
    if (text == nullptr)
    {
        return;
    }
    LocalizationExtension::SetTerm(*text, chap.TitleType() == TitleType::RecruitSpeed ? "Battle_Effect1"
                                                                                      : "Battle_Effect2");
    LocalizationExtension::SetParameterValue(*text, "0", Percent(chap.RewardValue()));
}

void SetPercent(engine::Text* text, float value)
{
    if (text != nullptr)
    {
        LocalizationExtension::SetParameterValue(*text, "0", Percent(value));
    }
}

} // namespace

// Walks the whole chapter table and adds each reached row's reward to one of two sums, by its
// title type. With chapter 3 passed last and rewards of 0.1 and 0.2 for recruiting and 0.05 of the
// other kind in chapters 1 to 3, the result is 0.3 and 0.05.
GradeTotals ReachedGrades()
{
    GradeTotals totals;
    const DRBattleChap* last = Utilities::GetLastRetrievedChap();
    // With no chapter passed the limit is 0, which leaves out every row with a positive id.
    totals.LastPassedChapter = last != nullptr ? last->Id() : 0;
    const auto* chaps = ArenaTables::Get<DRBattleChap>();
    if (chaps == nullptr)
    {
        // Without the table the last passed chapter is still reported; only the sums stay 0.
        return totals;
    }
    for (const DRBattleChap* chap : chaps->GetAllDataRows())
    {
        // Skips the row instead of ending the loop, so the rows need not be sorted by id.
        if (chap->Id() > totals.LastPassedChapter)
        {
            continue;
        }
        (chap->TitleType() == TitleType::RecruitSpeed ? totals.RecruitSpeed : totals.ApprenticeEarning) +=
            chap->RewardValue();
    }
    return totals;
}

// ---- the new title ----

void NewGradeForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TitleText", TitleText);
    refs.Bind(fields, "GradeIcon", GradeIcon);
    refs.Bind(fields, "DescText", DescText);
    refs.Bind(fields, "ConfirmButton", ConfirmButton);
    refs.Bind(fields, "ItemObject", ItemObject);
}

// Looks up the tweens and adds the callbacks once per form object, not per showing; adding the
// button listener in OnOpen would stack another one at each opening.
void NewGradeForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    engine::SceneObject* root = GetSceneObject();
    m_BgIn = engine::TweenAnimation::Find(*root, "BG_In");
    if (m_BgIn != nullptr)
    {
        // Its authored chain has just restarted the item's entry.
        m_BgIn->SetOnComplete([] { SoundExtension::PlaySound(kGradeShowSound); });
    }
    if (ItemObject != nullptr)
    {
        m_ItemShow = engine::TweenAnimation::Find(*ItemObject, "Item_Show");
        shrinkAnimation = engine::TweenAnimation::Find(*ItemObject, "Shrink");
    }
    if (shrinkAnimation != nullptr)
    {
        shrinkAnimation->SetOnComplete([this] { Close(); });
    }
    if (ConfirmButton != nullptr)
    {
        ConfirmButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // Only the first tap of a showing starts the flight. Later taps still play the
                // sound, but cannot run a second sequence that moves the same item.
                if (!m_Flying)
                {
                    m_Flying = true;
                    if (shrinkAnimation != nullptr)
                    {
                        shrinkAnimation->DORestart();
                    }
                    StartSequence(Flight());
                }
            });
    }
}

void NewGradeForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The cast matches the exact type only: the opener must pass a pointer to const DRBattleChap.
    // Empty data or another type yields null here, not an exception.
    const auto* chap = std::any_cast<const DRBattleChap*>(&userData);
    BattleChapData = chap != nullptr ? *chap : nullptr;
    m_Flying = false;
    if (ItemObject != nullptr)
    {
        // Must be read before the flight moves the item: it is the start of the path and the
        // position OnClose restores.
        ItemOrgPos = ItemObject->GetTransform()->localPosition();
    }
    for (engine::TweenAnimation* tween : {shrinkAnimation, m_ItemShow})
    {
        if (tween != nullptr)
        {
            tween->DORewind();
        }
    }
    if (m_BgIn != nullptr)
    {
        m_BgIn->DORestart();
    }
    else
    {
        // Without the background tween there is no completion to play the sound, so it plays right
        // away.
        SoundExtension::PlaySound(kGradeShowSound);
    }
    if (BattleChapData == nullptr)
    {
        framework::Log::Error("The new title popup was opened without a chapter.");
        return;
    }
    LocalizationExtension::SetTerm(TitleText, BattleChapData->ChapText());
    SetEffect(DescText, *BattleChapData);
    if (GradeIcon != nullptr)
    {
        GradeIcon->SetSprite("UI", BattleChapData->GradeIcon());
    }
}

// Moves the item in a straight line at even speed from its resting place to the board, then
// announces the end and closes. Without an item the loop is skipped and the form closes without
// waiting.
engine::Sequence NewGradeForm::Flight()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    engine::Transform* item = ItemObject != nullptr ? ItemObject->GetTransform() : nullptr;
    auto* parent = item != nullptr ? dynamic_cast<engine::RectTransform*>(item->Parent()) : nullptr;
    GameScene* scene = GameController::Instance().GetGameScene();
    const engine::Camera* camera =
        GameEntry::MoveCamera != nullptr ? GameEntry::MoveCamera->CurrentCamera() : nullptr;
    // Flying to its own start is the fallback: if the parent, scene or camera is absent, the item
    // stays put for the full time and the form still closes.
    engine::Vector3 target = ItemOrgPos;
    float t = 0.0f;
    if (parent != nullptr && scene != nullptr && camera != nullptr)
    {
        // The board lies in the club scene and the item in the UI, so the board's position goes
        // through the screen into the space of the item's parent, the one local positions are
        // measured in.
        const engine::Vector2 local =
            parent->ScreenToLocalPoint(engine::HoleMask::ScreenPointOf(*camera, scene->GetBoardPosition()));
        target = {local.x, local.y, ItemOrgPos.z};
    }
    while (item != nullptr && t < FlightSeconds)
    {
        t += engine::Time::deltaTime();
        // Capped at 1 so that a long last frame cannot overshoot: 0.58 s gives 0.5, half way, and
        // 1.3 s gives 1, exactly the target.
        const float k = std::min(t / FlightSeconds, 1.0f);
        const engine::Vector3 step = target - ItemOrgPos;
        item->SetLocalPosition({ItemOrgPos.x + step.x * k, ItemOrgPos.y + step.y * k, ItemOrgPos.z});
        co_await engine::NextFrame();
    }
    GameEntry::Event->Fire(static_cast<const void*>(this), NewGradeFormCloseArgs::Fill());
    Close();
}

void NewGradeForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Stopped before the position is restored below, or a flight still under way could move the
    // item again.
    StopAllSequences();
    // Rewound, so that a shrink still running cannot close the next showing.
    for (engine::TweenAnimation* tween : {shrinkAnimation, m_ItemShow, m_BgIn})
    {
        if (tween != nullptr)
        {
            tween->DORewind();
        }
    }
    if (ItemObject != nullptr)
    {
        ItemObject->GetTransform()->SetLocalPosition(ItemOrgPos);
    }
    // No event goes out during shutdown or once the event component is gone.
    if (GameEntry::Event != nullptr && !isShutdown)
    {
        GameEntry::Event->Fire(static_cast<const void*>(this), NewGradeFormCloseArgs::Fill());
    }
    m_Flying = false;
    UGuiForm::OnClose(isShutdown, userData);
}

// ---- the overview ----

void GradeCollectForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    // The list gets its full size first, because each binding is given a reference to an existing
    // element. "Grade1" lands at index 0.
    Grades.assign(6, nullptr);
    for (std::size_t i = 0; i < Grades.size(); ++i)
    {
        refs.Bind(fields, "Grade" + std::to_string(i + 1), Grades[i]);
    }
    refs.Bind(fields, "SpeedText", SpeedText);
    refs.Bind(fields, "EarningText", EarningText);
}

void GradeCollectForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    AnimateOpen();
    const GradeTotals totals = ReachedGrades();
    SetPercent(SpeedText, totals.RecruitSpeed);
    SetPercent(EarningText, totals.ApprenticeEarning);
    for (std::size_t j = 0; j < Grades.size(); ++j)
    {
        if (Grades[j] != nullptr)
        {
            // Treats the chapter id as a count of reached grades: with 3 as the last passed
            // chapter, indices 0 to 2 (Grade1 to Grade3) are white and the rest a translucent
            // black.
            Grades[j]->SetColor(static_cast<int>(j) < totals.LastPassedChapter
                                    ? engine::Color::White()
                                    : engine::Color(0.0f, 0.0f, 0.0f, 150.0f / 255.0f));
        }
    }
}

void BattleInfoForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    AnimateOpen();
}

} // namespace Pavondel2
