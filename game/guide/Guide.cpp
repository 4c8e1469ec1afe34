/*
 * Leads the player through the tutorial as a table of steps indexed by the saved step id. When
 * nothing runs, Update either advances the current row at once or starts RunStep, which loads the
 * hand template, waits for the row's entry conditions and then runs the step's own sequence. The
 * story step comes in from the side, through OnEnter or an upgrade event, and replaces a running
 * numbered step; both kinds share m_StepSequence and m_Guiding, so one runs at a time. Pointing
 * hands move between a pool and an in-use list, and a marker on the hand removes it from both when
 * it is destroyed elsewhere. OnEnter must come before any step can run, and OnLeave returns the
 * controller to idle.
 */
#include "game/guide/Guide.h"

#include "engine/assets/Instantiate.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/HoleMask.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/guide/GuideStep.h"
#include "game/guide/GuideSteps.h"

#include <algorithm>

namespace Pavondel2
{

namespace
{
// Marks a hand the guide made, so a hand that goes with the form it was under is forgotten.
class GuideHandMarker final : public engine::Component
{
public:
    // Two checks are needed because the hand can outlive the guide: the lock fails once m_Alive is
    // gone, and a null inside it means the guide's destructor has already begun.
    ~GuideHandMarker() override
    {
        const std::shared_ptr<Guide*> owner = Owner.lock();
        if (owner && *owner != nullptr)
        {
            (*owner)->ForgetHand(GetSceneObject());
        }
    }

    // Weak, so a hand never keeps the guide's shared pointer alive.
    std::weak_ptr<Guide*> Owner;
};

// Lets a table row name just the conditions it needs; the rest keep GuideEntry's defaults, which
// ask for nothing.
GuideEntry Entry(std::function<void(GuideEntry&)> fill)
{
    GuideEntry entry;
    fill(entry);
    return entry;
}

// Compares pointers without following them, so it also works for an object that is being
// destroyed. An object not in the list changes nothing.
void Erase(std::vector<engine::SceneObject*>& list, engine::SceneObject* object)
{
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
} // namespace

// A row's position must equal its StepId, because Update and the setters index by step id. The
// guide works on its own copy, m_Steps, so replacing a row there leaves this table as it is.
const std::array<GuideStepRow, Guide::StepCount>& Guide::StepTable()
{
    // The sequences slot in as the steps are written; until then a step is left alone.
    static const std::array<GuideStepRow, StepCount> table = {
        GuideStepRow{0, "Step1Cor", {}, false, Step1Cor},
        GuideStepRow{1, "Step2Cor", Entry([](GuideEntry& e) { e.ClubScenePresent = true; }), false, Step2Cor},
        GuideStepRow{2, "Step3Cor", Entry([](GuideEntry& e) { e.OverlayClosed = true; }), false, Step3Cor},
        GuideStepRow{3, "Step4Cor", Entry([](GuideEntry& e) { e.OverlayClosed = true; }), false, Step4Cor},
        GuideStepRow{4, "StepTaskCor", {}, false, StepTaskCor},
        GuideStepRow{5, "Step5Cor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.MinArenas = 2;
                             e.NoneBuilding = true;
                             e.OverlayClosed = true;
                         }),
                     false, Step5Cor},
        GuideStepRow{6, "Step6Cor", Entry([](GuideEntry& e) { e.OverlayClosed = true; }), false, Step6Cor},
        GuideStepRow{7, "Step7Cor", Entry([](GuideEntry& e) { e.OverlayClosed = true; }), false, Step7Cor},
        GuideStepRow{8, "Step8Cor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.OverlayClosed = true;
                             e.ModeReady = true;
                             e.ClubScenePresent = true;
                             e.NoLoadingForm = true;
                         }),
                     false, Step8Cor},
        GuideStepRow{9, "", {}, true, {}},
        GuideStepRow{10, "StepRobberCor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.ClubId = 1;
                             e.MinArenas = 3;
                             e.NoneBuilding = true;
                         }),
                     false, StepRobberCor},
        GuideStepRow{11, "Step10Cor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.MinArenas = 3;
                             e.NoneBuilding = true;
                             e.OverlayClosed = true;
                         }),
                     false, Step10Cor},
        GuideStepRow{12, "StepUnlockTutorCor", Entry([](GuideEntry& e) { e.ClubId = 2; }), false,
                     StepUnlockTutorCor},
        GuideStepRow{13, "StepBattleCor", Entry([](GuideEntry& e) { e.ClubId = 2; }), false, StepBattleCor},
        GuideStepRow{14, "StepExcerciseCor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.ClubId = 2;
                             e.ModeReady = true;
                             e.NoLoadingForm = true;
                         }),
                     false, StepExcerciseCor},
        GuideStepRow{15, "StepUpgradeTutorCor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.ClubId = 2;
                             e.ModeReady = true;
                         }),
                     false, StepUpgradeTutorCor},
        GuideStepRow{16, "StepKickCor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.ClubId = 2;
                             // Widens the club test: with ClubId 2, a player already in club 3
                             // still gets this step, whereas row 13 with the same id needs club 2
                             // exactly.
                             e.ClubOrLater = true;
                             e.MinArenas = 2;
                             e.NoneBuilding = true;
                         }),
                     false, StepKickCor},
        GuideStepRow{17, "StepWriteCor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.ClubId = 3;
                             e.ClubScenePresent = true;
                         }),
                     false, StepWriteCor},
        GuideStepRow{18, "StepCombineCor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.MainScreenPresent = true;
                             e.OverlayClosed = true;
                         }),
                     false, StepCombineCor},
        GuideStepRow{19, "Step11Cor",
                     Entry(
                         [](GuideEntry& e)
                         {
                             e.ClubId = 4;
                             e.MinArenas = 1;
                             e.NoneBuilding = true;
                         }),
                     false, Step11Cor},
    };
    return table;
}

// The body runs before the members are destroyed, so a marker that goes from here on finds null
// and leaves the hand lists alone.
Guide::~Guide()
{
    *m_Alive = nullptr;
}

// Without a current world it returns null and remembers nothing, so a later call tries again.
// Callers must be ready for null.
Guide* Guide::Instance()
{
    if (s_Instance == nullptr)
    {
        engine::World* world = engine::World::Current();
        if (world == nullptr)
        {
            return nullptr;
        }
        engine::SceneObject* object = world->CreateObject("Guide");
        object->GetTransform()->SetLocalPosition(engine::Vector3(9999.0f, 9999.0f, 0.0f));
        s_Instance = object->AddComponent<Guide>();
    }
    return s_Instance;
}

// A negative or too large id throws from at(), since -1 becomes a huge index. RunStep holds its
// own copy of the function, so a step already running finishes with the old one. An empty function
// makes Update leave the step alone.
void Guide::SetStepSequence(int stepId, GuideStepSequence run)
{
    m_Steps.at(static_cast<size_t>(stepId)).Run = std::move(run);
}

void Guide::SetStepEntry(int stepId, const GuideEntry& entry)
{
    m_Steps.at(static_cast<size_t>(stepId)).Entry = entry;
}

void Guide::OnEnter()
{
    // Entering twice without leaving must not register the handler twice, or one upgrade would be
    // handled two times.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(UpgradeEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnUpgrade(sender, e); });
        m_Subscribed = true;
    }
    m_StepId = SettingExtension::GetStepId();
    m_Guiding = false;
    m_StepFailed = false;
    m_RetryAt = 0.0f;
    // The upgrade that made the story step due may have happened before this subscription, in
    // which case no event will announce it.
    if (CheckStoryStep())
    {
        StartStoryStep();
    }
}

void Guide::OnLeave()
{
    m_Guiding = false;
    // A negative id keeps Update idle and CheckStoryStep false until OnEnter reads the saved step
    // again.
    m_StepId = -1;
    // At shutdown the event service may already be gone.
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    m_StepFailed = false;
    m_StoryRunning = false;
    // The step it points to is a local of the sequence stopped just below, so the pointer must not
    // outlast it.
    m_CurrentStep = nullptr;
    StopAllSequences();
    for (engine::SceneObject* hand : m_AvailableGuideHands)
    {
        engine::World::Destroy(hand);
    }
    m_AvailableGuideHands.clear();
    // Walks a copy because destroying a hand runs its marker, which erases the hand from
    // m_HandsInUse through ForgetHand.
    for (engine::SceneObject* hand : std::vector<engine::SceneObject*>(m_HandsInUse))
    {
        if (!hand->IsDestroyed())
        {
            engine::World::Destroy(hand);
        }
    }
    m_HandsInUse.clear();
}

// Attribute 1 is the arena's places. One arena above level 1 is enough: levels 1 and 1 give false,
// 1 and 2 give true. An arena without the attribute doesn't count, and neither does a missing
// club.
bool Guide::CheckStoryStep() const
{
    if (m_StepId < Constant::Configs::GuideStep::TransformTrainee || SettingExtension::HasGuidedStory())
    {
        return false;
    }
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    if (club == nullptr)
    {
        return false;
    }
    return std::ranges::any_of(club->Arenas,
                               [](const ArenaInfo& arena)
                               {
                                   const AttributeInfo* places = arena.GetAttributeInfo(1);
                                   return places != nullptr && places->Level > 1;
                               });
}

void Guide::OnUpgrade(const void* sender, const framework::GameEventArgs& e)
{
    (void)sender;
    // The cast holds because this handler is subscribed for UpgradeEventArgs' event id alone.
    const auto& upgrade = static_cast<const UpgradeEventArgs&>(e);
    // The type and attribute are tested first, so other upgrades don't cause a search through the
    // arenas. They match what CheckStoryStep reads.
    if (upgrade.UpgradeType == DRUpgradeUI::UpgradeType::Arena && upgrade.Attribute == 1 && CheckStoryStep())
    {
        StartStoryStep();
    }
}

void Guide::StartStoryStep()
{
    if (m_StoryRunning)
    {
        return;
    }
    if (m_CurrentStep != nullptr)
    {
        framework::Log::Info("The story step interrupts step {0}.", m_CurrentStep->StepId());
        // Must come before StopSequence: the step object lives inside that sequence, and it has to
        // give back its overlay and hand while it still exists.
        m_CurrentStep->Release(false);
        m_CurrentStep = nullptr;
    }
    StopSequence(m_StepSequence);
    // A failure reported by the interrupted step in this same frame would otherwise make the next
    // Update stop the story sequence, since both use m_StepSequence.
    m_StepFailed = false;
    m_StoryRunning = true;
    // Keeps Update from starting the numbered step alongside the story. m_StepId stays unchanged,
    // so that step starts over once this flag clears.
    m_Guiding = true;
    m_StepSequence = StartSequence(RunStoryStep());
}

// Unlike RunStep it waits for no entry conditions and leaves m_CurrentStep null; StartStoryStep
// returns early while m_StoryRunning is set, so nothing needs to interrupt this step.
engine::Sequence Guide::RunStoryStep()
{
    GuideStep step(*this, m_StepId);
    co_await LoadGuideHandCor();
    co_await StepStoryCor(step);
    step.Release(false);
    m_StoryRunning = false;
    m_Guiding = false;
}

// With step 4 running and 4 saved, 5 is saved and becomes current. If 7 is already saved, nothing
// is written and the guide jumps to 7. The event carries the resulting id, not the finished one.
// After step 19 the id becomes 20, which Update treats as the end.
void Guide::GoToNextStep()
{
    const int next = m_StepId + 1;
    // Whatever else moved the saved step further keeps it there.
    const int saved = SettingExtension::GetStepId();
    if (next > saved)
    {
        SettingExtension::SetStepId(next);
    }
    m_StepId = std::max(next, saved);
    GameEntry::MobileSDK->SendEvent_Guide(m_StepId);
}

void Guide::Update()
{
    // A failed step is stopped here, outside its own sequence, and never resumes.
    if (m_StepFailed)
    {
        m_StepFailed = false;
        // Covers a failed numbered step as well as a failed story step. The return below means a
        // new start comes in a later frame at the earliest, and for a numbered step not before
        // m_RetryAt.
        StopSequence(m_StepSequence);
        m_CurrentStep = nullptr;
        m_StoryRunning = false;
        m_Guiding = false;
        return;
    }
    // An id of -1 means not entered and 20 means all rows are done; the check also guards the
    // array access below.
    if (m_Guiding || m_StepId < 0 || m_StepId >= StepCount)
    {
        return;
    }
    const GuideStepRow& row = m_Steps[static_cast<size_t>(m_StepId)];
    // Row 9 takes this path: 10 becomes the current step, and its row is looked at in the next
    // frame.
    if (row.AdvanceAtOnce)
    {
        GoToNextStep();
        return;
    }
    // Real time is used, so the retry delay runs on even while game time is stopped.
    if (!row.Run || engine::Time::unscaledTime() < m_RetryAt)
    {
        return;
    }
    // Set before the first wait, so exactly one sequence starts for the step.
    m_Guiding = true;
    m_StepSequence = StartSequence(RunStep(m_StepId, row.Run, row.Entry));
}

// The function and entry are taken by value because the sequence outlives the call and the row may
// be replaced meanwhile. Nothing here advances m_StepId: if the step's own sequence ends without
// doing so, Update starts the same step again.
engine::Sequence Guide::RunStep(int stepId, GuideStepSequence run, GuideEntry entry)
{
    GuideStep step(*this, stepId);
    m_CurrentStep = &step;
    // Loaded ahead of the entry wait, so the step can take a hand at once without waiting in the
    // middle of its actions.
    co_await LoadGuideHandCor();
    co_await step.WaitForEntry(entry);
    co_await run(step);
    // Releases what the step still holds before m_CurrentStep and m_Guiding are cleared, so the
    // next step can't start while this one keeps the overlay or a hand.
    step.Release(false);
    m_CurrentStep = nullptr;
    m_Guiding = false;
}

// Only leaves a note for Update. A failure at 32.5 seconds with a delay of 10 allows the next try
// from 42.5.
void Guide::StepFailed()
{
    m_StepFailed = true;
    m_RetryAt = engine::Time::unscaledTime() + FailedStepRetrySeconds;
}

engine::Sequence Guide::LoadGuideHandCor()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetUIFormAsset(GuideHandAsset);
    // Shared with the load callback, which may still arrive after the sequence has been stopped
    // and its locals are gone.
    auto done = std::make_shared<bool>(cache->HasCachedPrefab(path) || m_HandTemplateMissing);
    const bool* finished = done.get();
    if (*finished)
    {
        co_return;
    }
    cache->LoadPrefab(path,
                      [this, done](const std::string&, std::shared_ptr<const engine::Template> prefab,
                                   const std::string& loadError)
                      {
                          if (prefab == nullptr)
                          {
                              framework::Log::Error("The pointing hand '{0}' could not be loaded: {1}",
                                                    GuideHandAsset, loadError);
                              // Nothing resets this, OnLeave included, so the load is not asked
                              // for again by this guide; steps go on and get null instead of a
                              // hand.
                              m_HandTemplateMissing = true;
                          }
                          *done = true;
                      });
    co_await engine::WaitUntil([finished] { return *finished; });
}

// Creates from the cache only and never loads, so LoadGuideHandCor must have ended first. A pooled
// hand is preferred, the last one returned going out first.
engine::SceneObject* Guide::GetAvailableGuideHand(engine::Transform* parent, const engine::Vector3& position)
{
    engine::SceneObject* hand = nullptr;
    if (!m_AvailableGuideHands.empty())
    {
        hand = m_AvailableGuideHands.back();
        m_AvailableGuideHands.pop_back();
    }
    else
    {
        std::shared_ptr<const engine::Template> prefab =
            GameEntry::ResourceCache->GetCachedPrefab(AssetUtility::GetUIFormAsset(GuideHandAsset));
        hand = prefab != nullptr ? engine::Instantiate(*prefab, GetTransform()) : nullptr;
        if (hand == nullptr)
        {
            return nullptr;
        }
        // Attached once, at creation; a hand reused from the pool already carries it.
        hand->AddComponent<GuideHandMarker>()->Owner = m_Alive;
        // Counts hands ever made and is not lowered when one is destroyed.
        ++m_MadeHands;
    }
    m_HandsInUse.push_back(hand);
    hand->SetActive(true);
    engine::Transform* transform = hand->GetTransform();
    transform->SetLocalScale({1.0f, 1.0f, 1.0f});
    transform->SetParent(parent);
    // A world position, so it is set after the new parent; reparenting afterwards could move the
    // hand.
    transform->SetPosition(position);
    return hand;
}

// Null and destroyed hands are ignored, so a step can return its hand without checking whether a
// form took it along.
void Guide::PushGuideHand(engine::SceneObject* hand)
{
    if (hand == nullptr || hand->IsDestroyed())
    {
        return;
    }
    Erase(m_HandsInUse, hand);
    hand->SetLayer(Constant::Layer::DefaultLayerId());
    hand->SetActive(false);
    // Moved back under the guide so the hand is not destroyed together with the form or object it
    // pointed at.
    hand->GetTransform()->SetParent(GetTransform());
    // Returning a hand twice must not list it twice, or two callers would later be given the same
    // object.
    if (std::find(m_AvailableGuideHands.begin(), m_AvailableGuideHands.end(), hand) ==
        m_AvailableGuideHands.end())
    {
        m_AvailableGuideHands.push_back(hand);
    }
}

void Guide::ForgetHand(engine::SceneObject* hand)
{
    Erase(m_HandsInUse, hand);
    Erase(m_AvailableGuideHands, hand);
}

engine::Vector3 Guide::WorldToScreenPoint(const engine::Vector3& position) const
{
    const engine::Camera* camera = GameEntry::MoveCamera->CurrentCamera();
    // Without a camera the world position comes back unconverted, z included, while the normal
    // result has z 0.
    if (camera == nullptr)
    {
        return position;
    }
    const engine::Vector2 point = engine::HoleMask::ScreenPointOf(*camera, position);
    return {point.x, point.y, 0.0f};
}

engine::Vector3 Guide::GetMoveCameraPosition(const engine::Vector3& position) const
{
    return GetMoveCameraPosition(position.x, position.y);
}

// Only x and y come from the target. With the camera at depth -10, a target at (3, 5) gives (3, 5,
// -10), so the move doesn't change the camera's distance to the scene.
engine::Vector3 Guide::GetMoveCameraPosition(float x, float y) const
{
    const float z = GameEntry::MoveCamera->GetTransform()->position().z;
    return {x, y, z};
}

ArenaInfo* Guide::FirstBuiltArena()
{
    ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->GetArena(0) : nullptr;
}

// The 0 for a missing arena or attribute lets a step compare levels without a null check.
int Guide::FirstBuiltArenaLevel(int attribute)
{
    const ArenaInfo* arena = FirstBuiltArena();
    const AttributeInfo* info = arena != nullptr ? arena->GetAttributeInfo(attribute) : nullptr;
    return info != nullptr ? info->Level : 0;
}

// Repeats the unsubscribe for a guide destroyed without OnLeave, because the handler captures
// this. The instance pointer is cleared only by its owner, and the next Instance call then creates
// a new guide.
void Guide::OnDestroy()
{
    if (m_Subscribed && GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
    }
    if (s_Instance == this)
    {
        s_Instance = nullptr;
    }
}

} // namespace Pavondel2
