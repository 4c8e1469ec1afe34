/*
 * Draws one room of trainees from the saved club values and keeps it in step with conversion,
 * capacity and consumption events. OnInit captures the unlocked look, OnShow subscribes and
 * applies the lock state, and OnHide undoes both. Figures are requested as entities through
 * ShowInnerTrainee but enter m_Trainees only through AddInnerTrainee, so code that needs them must
 * wait for the list to grow. The saved counts are the truth for the texts, while m_Trainees holds
 * at most a sample of them for display. The progress bar is recomputed from the saved start time
 * while the room is unlocked.
 */
#include "game/club/people/InnerTraineeArea.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/adventure/SamplingAlgorithm.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/people/InnerPool.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TraineeData.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{

// Upper bound of the random number that DrawRole reduces modulo the number of matching rows.
constexpr int LookDraws = 10000;
constexpr float StandingRadius = 0.5f;
constexpr int StandingTries = 30;

// The list gets its full size before an element is handed to BindPath, so no later growth moves a
// slot that was already passed on. Entries that are not strings keep their place as null, and a
// missing or non-array field leaves the list as it was.
void BindList(const engine::JsonValue& fields, engine::TemplateReferences& refs, const char* key, auto& list)
{
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array())
    {
        return;
    }
    list.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        if ((*it)[i].is_string())
        {
            refs.BindPath((*it)[i].template get<std::string>(), key, list[i]);
        }
    }
}

} // namespace

void InnerTraineeArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    m_AdventureType = static_cast<Pavondel2::AdventureType>(fields.value("adventureType", 0));
    refs.Bind(fields, "imgFlag", ImgFlag);
    BindList(fields, refs, "imgAreas", ImgAreas);
    BindList(fields, refs, "clothTrans", ClothTrans);
    refs.Bind(fields, "txtLock", TxtLock);
    LockAreaSprite = fields.value("lockAreaSprite", std::string());
    LockFlagSprite = fields.value("lockFlagSprite", std::string());
    refs.Bind(fields, "waitPosition", WaitPosition);
    // Anything but an array of exactly two entries leaves the default size from the header in
    // place.
    if (const auto it = fields.find("adventurerAreaSize");
        it != fields.end() && it->is_array() && it->size() == 2)
    {
        AdventurerAreaSize = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    refs.Bind(fields, "panelCount", PanelCount);
    refs.Bind(fields, "txtCount", TxtCount);
    refs.Bind(fields, "txtTotal", TxtTotal);
    refs.Bind(fields, "progress", Progress);
}

float InnerTraineeArea::SculptureAddition() const
{
    return InnerPool::SculptureAddition();
}

void InnerTraineeArea::OnInit()
{
    // Both sprites must be captured before the first ChangeLockState, which overwrites them with
    // the locked look. The first area stands for all of them: unlocking gives each area this one
    // sprite.
    m_OriginalAreaSprite = SpriteRef::Of(ImgAreas.empty() ? nullptr : ImgAreas.front());
    m_OriginalFlagSprite = SpriteRef::Of(ImgFlag);
    // The base duration is read once here, whereas the sculpture bonus is read again on each fill
    // computation.
    m_TransformDuration = InnerPool::SwitchTime();
    if (TxtLock != nullptr)
    {
        LocalizationExtension::SetTerm(*TxtLock, "Building_LockTip");
    }
    if (TxtCount != nullptr)
    {
        m_AnimationCountLight = engine::TweenAnimation::Find(*TxtCount->GetSceneObject(), "Light");
    }
}

void InnerTraineeArea::OnShow()
{
    // The flag keeps a second OnShow without an OnHide between from registering the handlers
    // twice.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(ConvertTraineeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnConvertTrainees(e); });
        GameEntry::Event->Subscribe(AddInnerCapacityEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnAddInnerCapacity(e); });
        GameEntry::Event->Subscribe(ConsumeInnerTraineeEventArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e)
                                    { OnConsumeInnerTrainee(e); });
    }
    ChangeLockState(
        !SettingExtension::IsInnerAreaUnlock(GameController::Instance().CurrentClubId(), m_AdventureType));
}

void InnerTraineeArea::OnHide()
{
    // A ChangeClothSequence may still be waiting for the form or for figures; it has to end before
    // m_Trainees is emptied below.
    StopAllSequences();
    // Also run when the scene is dropped after the services shut down.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(ConvertTraineeEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(AddInnerCapacityEventArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(ConsumeInnerTraineeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    // Puts the captured sprites and the cloth objects back, so a locked look does not outlive the
    // visit.
    ChangeLockState(false);
    // With no points left, the next position request samples a new set.
    m_AdventurerPositions.clear();
    m_Trainees.clear();
}

// Switches sprites, cloth, lock text and count panel together. The counts are refreshed only when
// unlocking, since the panel is hidden otherwise.
void InnerTraineeArea::ChangeLockState(bool locked)
{
    for (engine::SpriteRenderer* area : ImgAreas)
    {
        if (locked)
        {
            SpriteRef{SceneAtlasName, LockAreaSprite}.ApplyTo(area);
        }
        else
        {
            m_OriginalAreaSprite.ApplyTo(area);
        }
    }
    if (locked)
    {
        SpriteRef{SceneAtlasName, LockFlagSprite}.ApplyTo(ImgFlag);
    }
    else
    {
        m_OriginalFlagSprite.ApplyTo(ImgFlag);
    }
    for (engine::SceneObject* cloth : ClothTrans)
    {
        if (cloth != nullptr)
        {
            cloth->SetActive(!locked);
        }
    }
    if (TxtLock != nullptr)
    {
        TxtLock->GetSceneObject()->SetActive(locked);
    }
    if (PanelCount != nullptr)
    {
        PanelCount->SetActive(!locked);
    }
    if (!locked)
    {
        UpdateInnerTraineeCount();
    }
    if (Progress != nullptr)
    {
        // Sets the bar's first state from the number of waiting orders; in an unlocked room
        // OnUpdate then decides it each frame from the saved start time.
        Progress->GetSceneObject()->SetActive(
            !locked && SettingExtension::GetToBeConvertedCount(GameController::Instance().CurrentClubId(),
                                                               m_AdventureType) > 0);
    }
}

void InnerTraineeArea::UpdateInnerTraineeCount()
{
    const int club = GameController::Instance().CurrentClubId();
    if (TxtCount != nullptr)
    {
        TxtCount->SetText(std::to_string(SettingExtension::GetInnerTraineeCount(club, m_AdventureType)));
    }
    if (TxtTotal != nullptr)
    {
        TxtTotal->SetText(std::to_string(SettingExtension::GetInnerCapacity(club, m_AdventureType)));
    }
}

// The fill is elapsed time over the base duration stretched by the bonus. With 15 seconds and a
// bonus of -0.2 a conversion takes 12 seconds, so 3 seconds after the start the fill is 0.25. The
// minimum date marks that nothing runs.
std::optional<float> InnerTraineeArea::ConversionFill() const
{
    const engine::DateTime start =
        SettingExtension::GetToBeConvertedTime(GameController::Instance().CurrentClubId(), m_AdventureType);
    if (start == engine::DateTime::MinValue())
    {
        return std::nullopt;
    }
    const double duration = static_cast<double>(m_TransformDuration) * (1.0 + SculptureAddition());
    // A bonus of -1 or lower leaves no time to wait; the bar is full and the division below is
    // avoided.
    if (duration <= 0.0)
    {
        return 1.0f;
    }
    const double seconds = (engine::Clock::Now() - start).TotalSeconds();
    // The clamp also covers a clock set back, where the elapsed time is negative and the fill
    // stays 0.
    return static_cast<float>(std::clamp(seconds / duration, 0.0, 1.0));
}

void InnerTraineeArea::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/)
{
    if (Progress != nullptr &&
        SettingExtension::IsInnerAreaUnlock(GameController::Instance().CurrentClubId(), m_AdventureType))
    {
        const std::optional<float> fill = ConversionFill();
        Progress->GetSceneObject()->SetActive(fill.has_value());
        if (fill)
        {
            Progress->UpdateProgress(*fill);
        }
    }
    // The idle timer stands still while the room has no figures.
    if (m_Trainees.empty())
    {
        return;
    }
    // The frame that brings the timer to the interval only adds its time; the figures act on the
    // following frame, all of them together.
    if (m_Current < m_Interval)
    {
        m_Current += elapseSeconds;
        return;
    }
    m_Current = 0.0f;
    for (Trainee* trainee : m_Trainees)
    {
        trainee->PlayInnerAction();
    }
}

// Points are handed out by index and a new set is sampled whenever the index reaches a multiple of
// the set's size. With 8 points, indexes 0 to 7 share one set and index 8 starts another, so later
// figures do not land exactly on the earlier ones by reusing the same points.
engine::Vector3 InnerTraineeArea::GetAvailableAdventurerPosition(int index)
{
    const engine::Vector2 size = AdventurerAreaSize;
    // The empty test comes first because the modulo would otherwise divide by zero.
    if (m_AdventurerPositions.empty() || index % static_cast<int>(m_AdventurerPositions.size()) == 0)
    {
        SamplingAlgorithm::GeneratePoints(m_AdventurerPositions, StandingRadius, size,
                                          SamplingAlgorithm::Pivot::MiddleCenter, StandingTries);
    }
    const engine::Vector3 centre = WaitPosition != nullptr ? WaitPosition->position() : engine::Vector3{};
    // Sampling may yield nothing; the figure then stands at the centre, and the modulo below never
    // sees an empty list.
    if (m_AdventurerPositions.empty())
    {
        return centre;
    }
    const engine::Vector3& point =
        m_AdventurerPositions[static_cast<std::size_t>(index) % m_AdventurerPositions.size()];
    // Moves the point from corner-based to centred coordinates. With a width of 3.5, a centre at x
    // 10 and a point at x 1, the figure stands at 10 - 1.75 + 1 = 9.25.
    return {centre.x - size.x / 2.0f + point.x, centre.y - size.y / 2.0f + point.y, centre.z + point.z};
}

// The advanced look needs a row of this room's kind, while the plain look accepts trainee rows of
// any kind. Null when the table is missing or no row matches, so callers must check.
const DRRole* InnerTraineeArea::DrawRole(bool advancedLook) const
{
    const auto* roles = ArenaTables::Get<DRRole>();
    if (roles == nullptr)
    {
        return nullptr;
    }
    const Pavondel2::AdventureType kind = m_AdventureType;
    const std::vector<const DRRole*> rows = roles->GetDataRows(
        [kind, advancedLook](const DRRole& r)
        {
            return advancedLook ? r.Type() == DRRole::RoleType::AdvancedTrainee && r.AdventureType() == kind
                                : r.Type() == DRRole::RoleType::Trainee;
        });
    if (rows.empty())
    {
        return nullptr;
    }
    // The draw wraps around the matching rows: 7 with 3 rows picks row 1.
    return rows[static_cast<std::size_t>(engine::Random::Shared().Range(0, LookDraws)) % rows.size()];
}

// Only requests the entity; m_Trainees does not change here. The index chooses the standing point
// and should continue from the figures already present.
void InnerTraineeArea::ShowInnerTrainee(const DRRole& role, int index)
{
    auto data = std::make_shared<TraineeData>(EntityExtension::GenerateSerialId(), role.Id(), role.Prefab(),
                                              m_AdventureType);
    data->SetPosition(GetAvailableAdventurerPosition(index));
    data->SetUseNativeScale(true);
    data->SetStatus(TraineeStatus::Wait);
    EntityExtension::ShowTrainee(*GameEntry::Entity, data);
}

// Fills the room with trainees converted earlier, hence the advanced look from the start. With 40
// saved trainees, 15 figures appear.
void InnerTraineeArea::ShowInnerTrainees()
{
    if (!SettingExtension::IsInnerAreaUnlock(GameController::Instance().CurrentClubId(), m_AdventureType))
    {
        return;
    }
    const int count = std::min(
        SettingExtension::GetInnerTraineeCount(GameController::Instance().CurrentClubId(), m_AdventureType),
        MaxInnerCount);
    framework::Log::Info("Inner room {0} shows {1} figures.", InnerPool::TaskGroupName(m_AdventureType),
                         count);
    for (int i = 0; i < count; ++i)
    {
        if (const DRRole* role = DrawRole(true))
        {
            ShowInnerTrainee(*role, i);
        }
    }
}

void InnerTraineeArea::AddInnerTrainee(Trainee* trainee)
{
    // A figure listed twice would distort the size that ChangeClothSequence waits for and the
    // number OnConsumeInnerTrainee compares.
    if (trainee != nullptr && std::find(m_Trainees.begin(), m_Trainees.end(), trainee) == m_Trainees.end())
    {
        m_Trainees.push_back(trainee);
    }
}

void InnerTraineeArea::RemoveInnerTrainee(const Trainee* trainee)
{
    std::erase(m_Trainees, trainee);
}

// New trainees get figures while there is room, and the remainder is played on figures already
// standing. With 13 shown and 4 converted, fresh is 2 and target 15, which leaves 2 effects for
// the others.
void InnerTraineeArea::OnConvertTrainees(const framework::GameEventArgs& e)
{
    const auto& converted = static_cast<const ConvertTraineeEventArgs&>(e);
    if (converted.Type != m_AdventureType)
    {
        return;
    }
    UpdateInnerTraineeCount();
    const int shown = static_cast<int>(m_Trainees.size());
    int fresh = 0;
    int target = MaxInnerCount;
    if (shown < MaxInnerCount)
    {
        fresh = std::min(converted.Count, MaxInnerCount - shown);
        target = std::min(shown + fresh, MaxInnerCount);
        framework::Log::Info("Inner room {0} takes {1} new figures.",
                             InnerPool::TaskGroupName(m_AdventureType), fresh);
        for (int i = 0; i < fresh; ++i)
        {
            // New figures arrive in the plain look because their change of clothes is still to be
            // played.
            if (const DRRole* role = DrawRole(false))
            {
                ShowInnerTrainee(*role, shown + i);
            }
        }
    }
    // Also started when the room is full and fresh is 0, so that standing figures show the
    // conversion.
    StartSequence(ChangeClothSequence(target, converted.Count, fresh));
}

engine::Sequence InnerTraineeArea::ChangeClothSequence(int targetCount, int count, int fresh)
{
    // The effects would go unseen behind the conversion form, so they wait until it has closed.
    co_await engine::WaitWhile(
        [] { return UIExtension::HasUIForm(*GameEntry::UI, UIFormId::PersonSwitchForm); });
    // The requested figures join the list through AddInnerTrainee; picking before that would miss
    // them.
    co_await engine::WaitUntil([this, targetCount]
                               { return static_cast<int>(m_Trainees.size()) == targetCount; });
    if (m_AnimationCountLight != nullptr)
    {
        if (m_AnimationCountLight->IsPlaying())
        {
            // A light still running is brought to its end state before it starts over.
            m_AnimationCountLight->DOComplete();
        }
        m_AnimationCountLight->DORestart();
    }
    const int size = static_cast<int>(m_Trainees.size());
    // AddInnerTrainee appends, so the newest figures are the tail of the list. The minimum keeps
    // the iterator inside the list if it holds fewer than fresh.
    std::vector<Trainee*> picked(m_Trainees.end() - std::min(fresh, size), m_Trainees.end());
    const int others = size - fresh;
    engine::Random& random = engine::Random::Shared();
    // Conversions without a new figure draw a standing one, and the same one may be drawn more
    // than once. With 15 figures, count 4 and fresh 2, two draws come from the first 13.
    for (int i = 0; i < count - fresh && size > 0; ++i)
    {
        // When all figures are new, the surplus falls on them: 20 converted into an empty room
        // give 15 new figures and 5 draws from the whole list.
        const int at = others > 0 ? random.Range(0, others) : random.Range(0, size);
        picked.push_back(m_Trainees[static_cast<std::size_t>(at)]);
    }
    for (Trainee* trainee : picked)
    {
        trainee->PlayChangeClothEffect();
    }
}

void InnerTraineeArea::OnAddInnerCapacity(const framework::GameEventArgs& e)
{
    if (static_cast<const AddInnerCapacityEventArgs&>(e).Type == m_AdventureType)
    {
        UpdateInnerTraineeCount();
    }
}

void InnerTraineeArea::OnConsumeInnerTrainee(const framework::GameEventArgs& e)
{
    const auto& consumed = static_cast<const ConsumeInnerTraineeEventArgs&>(e);
    if (consumed.Type != m_AdventureType)
    {
        return;
    }
    UpdateInnerTraineeCount();
    if (m_Trainees.empty())
    {
        return;
    }
    // The number left comes from the saved value and not from the event, so the sender has to save
    // before it announces.
    const int left =
        SettingExtension::GetInnerTraineeCount(GameController::Instance().CurrentClubId(), m_AdventureType);
    // Figures go only once fewer trainees remain than the room can show. From 20 down to 17 all 15
    // stay; from 16 down to 12 three are hidden. A negative saved count is treated as 0.
    while (left<MaxInnerCount&& static_cast<int>(m_Trainees.size())> std::max(left, 0))
    {
        Trainee* last = m_Trainees.back();
        // The figure leaves the list before it is hidden, so the loop advances whether or not
        // hiding leads to RemoveInnerTrainee, which does nothing for a figure already gone.
        m_Trainees.pop_back();
        EntityExtension::HideEntity(*GameEntry::Entity, *last);
    }
}

} // namespace Pavondel2
