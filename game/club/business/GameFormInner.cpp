// The main screen's inner-pool counters: one per pool, the advanced kinds' only once their room is open.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameTraineeItem.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"

namespace Pavondel2
{

namespace
{

// Vertical step between neighbouring visible counters, in the local units that LayoutInnerItems
// works in.
constexpr float CounterSpacing = 90.0f;

} // namespace

void GameForm::BindInnerItems(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    const auto it = fields.find("InnerTraineeItems");
    if (it == fields.end() || !it->is_array())
    {
        return;
    }
    // The list gets its full size before binding because each slot is handed to BindPath on its
    // own; growing it inside the loop could move slots already handed over. Entries that are not
    // strings stay null.
    m_InnerTraineeItems.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        if ((*it)[i].is_string())
        {
            refs.BindPath((*it)[i].get<std::string>(), "InnerTraineeItems", m_InnerTraineeItems[i]);
        }
    }
}

void GameForm::InitInnerItems()
{
    // Removes the slots that were left or bound as null, so the later loops can use each item
    // without a check. This has to run before layout, refresh or hide.
    std::erase(m_InnerTraineeItems, nullptr);
    for (GameTraineeItem* item : m_InnerTraineeItems)
    {
        item->OnInit();
    }
}

// Stacks the visible counters upwards from the last item in the list, and a hidden one takes no
// step. With y0 at 100 and the second item from the back hidden, the others land at 100, 190 and
// 280. The last item is either left alone or put back at its own height, so repeated calls do not
// drift.
void GameForm::LayoutInnerItems()
{
    if (m_InnerTraineeItems.empty())
    {
        return;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const float y0 = m_InnerTraineeItems.back()->CachedTransform()->localPosition().y;
    int shown = 0;
    for (auto it = m_InnerTraineeItems.rbegin(); it != m_InnerTraineeItems.rend(); ++it)
    {
        GameTraineeItem* item = *it;
        // The None counter needs no unlock and shows even without a club; the other kinds need
        // both a club and an open room.
        const bool visible = item->Type() == AdventureType::None ||
                             (club != nullptr && SettingExtension::IsInnerAreaUnlock(club->Id, item->Type()));
        if (visible)
        {
            engine::Transform* transform = item->CachedTransform();
            engine::Vector3 position = transform->localPosition();
            position.y = y0 + CounterSpacing * static_cast<float>(shown);
            transform->SetLocalPosition(position);
            ++shown;
        }
        item->GetSceneObject()->SetActive(visible);
    }
    // OnShow runs for hidden items too, and only after each position and active state is settled.
    for (GameTraineeItem* item : m_InnerTraineeItems)
    {
        item->OnShow();
    }
}

void GameForm::HideInnerItems()
{
    for (GameTraineeItem* item : m_InnerTraineeItems)
    {
        item->OnHide();
    }
}

void GameForm::RefreshInnerCount()
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    for (AdventureType type :
         {AdventureType::None, AdventureType::Force, AdventureType::Agility, AdventureType::Skill})
    {
        UpdateInnerCount(type, club);
    }
}

// Without a club the counters keep their last numbers. Only the first item of the given type is
// updated, and a type with no counter is ignored.
void GameForm::UpdateInnerCount(AdventureType type, const ClubInfo* clubInfo)
{
    if (clubInfo == nullptr)
    {
        return;
    }
    for (GameTraineeItem* item : m_InnerTraineeItems)
    {
        if (item->Type() == type)
        {
            item->UpdateCount(SettingExtension::GetInnerCapacity(clubInfo->Id, type),
                              SettingExtension::GetInnerTraineeCount(clubInfo->Id, type));
            return;
        }
    }
}

// The handlers capture this form, so UnsubscribeInnerEvents must run before it goes away. They
// look up the club when the event arrives, not when subscribing, so a change of club needs no new
// subscription.
void GameForm::SubscribeInnerEvents()
{
    GameEntry::Event->Subscribe(
        ChangeAbleToConvertEventArgs::EventId(), this,
        [this](const void*, const framework::GameEventArgs&)
        { UpdateInnerCount(AdventureType::None, GameController::Instance().GetClubInfo()); });
    GameEntry::Event->Subscribe(ConsumeInnerTraineeEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e)
                                {
                                    UpdateInnerCount(static_cast<const ConsumeInnerTraineeEventArgs&>(e).Type,
                                                     GameController::Instance().GetClubInfo());
                                });
}

void GameForm::UnsubscribeInnerEvents()
{
    GameEntry::Event->Unsubscribe(ChangeAbleToConvertEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(ConsumeInnerTraineeEventArgs::EventId(), this);
}

} // namespace Pavondel2
