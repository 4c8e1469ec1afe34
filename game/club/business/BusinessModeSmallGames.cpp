/*
 * Runs a club's two small games by turns: a wave of robbers and a kick challenge. CheckSmallGames
 * is the per-frame entry; it lets the club's current game collect waiting time in the settings
 * until the game starts, and a running game holds its debuffs until it ends. Taps, hearts, find
 * requests and the challenger's leaving arrive as events. A finished game goes through
 * ResetSmallGameInfo, which clears memory and settings and picks the next game. On entering a club
 * the Init methods restore an unfinished game, with saved robbers waiting for the scene to exist.
 */
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/BusinessMode.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/GameScene.h"
#include "game/club/business/GameSceneConfigs.h"
#include "game/club/robbers/Robber.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/club/robbers/SmallGameRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRRobber.h"
#include "game/data/rows/DRRobberLayout.h"
#include "game/data/rows/DRRobberSkill.h"
#include "game/frame/BICamera.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/UIFormId.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

#include <string>

namespace Pavondel2
{

namespace
{
// Must match the 10 that CheckSmallGameKick adds to the saved debuff time per step; changing one
// alone would make the saved time run at a different pace from the clock.
constexpr float kChallengeStepSeconds = 10.0f;
// The comparison is strict: at step 16 the kick game is still locked, at 17 it can open.
constexpr int kKickStep = 16;
// Also compared strictly, so a find request restarts the hint countdown from step 11 on.
constexpr int kFindRestartStep = 10;

// Without a club the id is 0, which lets callers address the settings without checking the pointer
// themselves.
int CurrentClub(const ClubInfo* club)
{
    return club != nullptr ? club->Id : 0;
}

// Picks the arena count a club needs. With {3, 5}, club 1 needs 3 and clubs 2, 3 and later need 5;
// with {3} alone, 3 holds for each club. An empty list gives 0, but both callers refuse an empty
// list before they ask.
int UnlockFor(const std::vector<int>& unlock, int clubId)
{
    if (unlock.empty())
    {
        return 0;
    }
    return clubId < 2 || unlock.size() < 2 ? unlock[0] : unlock[1];
}
} // namespace

// ---- Events ----

void BusinessMode::SubscribeSmallGameEvents()
{
    // The flag lets repeated calls pass without registering the handlers a second time.
    if (m_SmallGameSubscribed)
    {
        return;
    }
    m_SmallGameSubscribed = true;
    GameEntry::Event->Subscribe(AttackRobberEventArgs::EventId(), this,
                                [this](const void* sender, const framework::GameEventArgs&)
                                {
                                    // The sender is the tapped robber; only robbers fire it.
                                    auto* robber = static_cast<Robber*>(const_cast<void*>(sender));
                                    // The cast from a void pointer neither checks nor adjusts
                                    // anything, so the event has to be fired with the Robber
                                    // pointer itself, not with a pointer to one of its bases.
                                    if (robber != nullptr)
                                    {
                                        OnAttackRobber(*robber);
                                    }
                                });
    GameEntry::Event->Subscribe(HeartRobberEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { OnHeartRobber(); });
    GameEntry::Event->Subscribe(FindRobberEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { OnFindRobber(); });
    GameEntry::Event->Subscribe(ChallengerGoneArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs&) { OnChallengerGone(); });
}

void BusinessMode::UnsubscribeSmallGameEvents()
{
    // Clearing the flag together with the handlers allows a later subscribe to register them
    // again.
    if (!m_SmallGameSubscribed)
    {
        return;
    }
    m_SmallGameSubscribed = false;
    GameEntry::Event->Unsubscribe(AttackRobberEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(HeartRobberEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(FindRobberEventArgs::EventId(), this);
    GameEntry::Event->Unsubscribe(ChallengerGoneArgs::EventId(), this);
}

// ---- Unlocks ----

bool BusinessMode::IsSmallGameRobberUnlock() const
{
    // A missing unlock list keeps the game locked; without this check UnlockFor would return 0 and
    // open it for a club with no arenas.
    if (m_ClubInfo == nullptr || m_RobberUnlock.empty())
    {
        return false;
    }
    return static_cast<int>(m_ClubInfo->Arenas.size()) >= UnlockFor(m_RobberUnlock, m_ClubInfo->Id);
}

// Needs both enough arenas and a saved step beyond kKickStep, so a club can have robbers unlocked
// while the kick game is still closed.
bool BusinessMode::IsSmallGameKickUnlock() const
{
    if (m_ClubInfo == nullptr || m_ChallengeUnlock.empty())
    {
        return false;
    }
    return static_cast<int>(m_ClubInfo->Arenas.size()) >= UnlockFor(m_ChallengeUnlock, m_ClubInfo->Id) &&
           SettingExtension::GetStepId() > kKickStep;
}

// ---- Restoring ----

void BusinessMode::InitRobberInfo(int clubId)
{
    m_RobberInfo = SettingExtension::GetRobberInfo(clubId);
    // Cleared first, so that a club without a layout row does not go on with the previous club's
    // layout.
    m_RobberLayout = nullptr;
    if (const auto* layouts = GameEntry::DataTable->GetDataTable<DRRobberLayout>())
    {
        const auto rows =
            layouts->GetDataRows([clubId](const DRRobberLayout& row) { return row.Scene() == clubId; });
        m_RobberLayout = rows.empty() ? nullptr : rows.front();
    }
    if (m_RobberLayout == nullptr)
    {
        framework::Log::Warning("Club '{0}' has no RobberLayout row; no robbers come there.", clubId);
    }
    // The base damage has to be set before UpdateCurrentRobberDamage below, which only raises the
    // value and would keep a higher one from an earlier wave.
    m_CurrentRobberDamage = m_RobberDamage.empty() ? 1 : m_RobberDamage.front();
    // A saved wave is restored only together with a layout, since debuff, sort order and damage
    // growth come from there.
    if (m_RobberInfo != nullptr && m_RobberLayout != nullptr)
    {
        m_DebuffReduceRecruitSpeed = m_RobberLayout->Debuff();
        m_DebuffReduceReceptionRate = m_RobberLayout->Debuff();
        // The club scene may not exist yet, so the robbers are only marked here; CheckSmallGames
        // shows them once m_GameScene is set.
        m_ShouldShowSavedRobbers = true;
    }
    else
    {
        // Drops the wave from memory only; its saved record is not erased here.
        m_RobberInfo.reset();
    }
    // Works out the damage again from the robbers already beaten. No tip is wanted, as the player
    // gained nothing new by loading.
    UpdateCurrentRobberDamage(false);
    StartRobberTipIfWaiting();
}

// Restores a running challenge from the settings. The map comes as a parameter because m_Map may
// still belong to the club being left; without a map the challenge stays on but no debuff is set.
void BusinessMode::InitChallengeInfo(const DRMap* map)
{
    InChallenge = m_ClubInfo != nullptr && SettingExtension::InChallenge(m_ClubInfo->Id);
    if (InChallenge && map != nullptr)
    {
        m_DebuffReduceBusinessIncome = map->ChallengeDebuff();
    }
}

void BusinessMode::StartRobberTipIfWaiting()
{
    m_RobberTipRunning = false;
    // A timer below the interval means the countdown was cut off and goes on from its saved value,
    // while one equal to the interval has finished. A negative timer passes this test too, but
    // UpdateRobberTip stops it on its next call.
    if (m_RobberInfo != nullptr && SettingExtension::GetRobberTipTimer(CurrentClub(m_ClubInfo)) <
                                       static_cast<float>(m_RobberTipInterval))
    {
        CreateRobberTipTask();
    }
}

// Returns 0 while the scene or its configs are missing, which makes CheckSmallGameRobber hold a
// due wave back.
int BusinessMode::RobberSpotCount() const
{
    return m_GameScene != nullptr && m_GameScene->Configs() != nullptr
               ? static_cast<int>(m_GameScene->Configs()->RobberPositions.size())
               : 0;
}

// Only puts the robbers back on screen; the wave is neither changed nor saved.
void BusinessMode::ShowSavedRobbers()
{
    if (m_RobberInfo == nullptr)
    {
        return;
    }
    for (const RobberDetail& detail : m_RobberInfo->Robbers)
    {
        ShowRobber(detail);
    }
    if (m_GameForm != nullptr)
    {
        m_GameForm->UpdateBtnRobberStatus(m_RobberInfo.get());
    }
}

void BusinessMode::ShowRobber(const RobberDetail& detail)
{
    if (m_GameScene == nullptr || m_GameScene->Configs() == nullptr || m_RobberLayout == nullptr)
    {
        return;
    }
    const auto& spots = m_GameScene->Configs()->RobberPositions;
    // The position can come from a saved record and need not fit the present scene. The range is
    // tested before the element is read, so the order of these conditions matters.
    if (detail.Position < 0 || detail.Position >= static_cast<int>(spots.size()) ||
        spots[detail.Position] == nullptr)
    {
        framework::Log::Warning("Robber spot '{0}' is not in the club scene; the robber is not shown.",
                                detail.Position);
        return;
    }
    engine::Transform* anchor = spots[detail.Position];
    std::string path = anchor->GetSceneObject()->name();
    // The path is given relative to the scene and names at most one parent. An anchor P1 under
    // Spots gives Spots/P1; an anchor directly under the scene's own transform gives just P1.
    if (engine::Transform* parent = anchor->Parent();
        parent != nullptr && parent != m_GameScene->GetTransform())
    {
        path = parent->GetSceneObject()->name() + "/" + path;
    }
    Robber::Show(*GameEntry::Entity,
                 std::make_shared<RobberData>(EntityExtension::GenerateSerialId(), m_GameScene->Id(), path,
                                              detail, m_RobberLayout->SortOrder()));
}

// The sign of health tells the two uses apart: OnAttackRobber passes the damage as a negative
// number, the Recover skill passes its heal as a positive one.
void BusinessMode::ShowRobberHealthEffect(const engine::Vector3& position, int health, int fontSize)
{
    RobberHealthEffect::Show(*GameEntry::Entity, position, health, fontSize);
}

// ---- Frame ----

void BusinessMode::CheckSmallGames(float elapsed)
{
    // The flag is cleared before the robbers are shown, so a restored wave is placed once and not
    // on every frame.
    if (m_ShouldShowSavedRobbers && m_GameScene != nullptr)
    {
        m_ShouldShowSavedRobbers = false;
        ShowSavedRobbers();
    }
    // Runs whichever game is current; it returns at once when no countdown is on.
    UpdateRobberTip(elapsed);
    const int game = SettingExtension::GetCurrentSmallGame(CurrentClub(m_ClubInfo));
    if (game == Constant::Configs::SmallGameKick)
    {
        CheckSmallGameKick(elapsed);
    }
    else if (game == Constant::Configs::SmallGameRobber)
    {
        CheckSmallGameRobber(elapsed);
    }
}

// Collects waiting time only while no wave is on, the game is unlocked and the club has a layout;
// otherwise the saved time stands still.
void BusinessMode::CheckSmallGameRobber(float elapsed)
{
    if (m_RobberInfo != nullptr || !IsSmallGameRobberUnlock() || m_RobberLayout == nullptr)
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    const float seconds = SettingExtension::GetSmallGameRefreshSeconds(club) + elapsed;
    SettingExtension::SetSmallGameRefreshDuration(club, seconds);
    // Without robber spots the time keeps growing past the interval, and the wave then starts on
    // the first frame that has them.
    if (seconds >= static_cast<float>(m_SmallGameInterval) && RobberSpotCount() > 0)
    {
        StartRobberWave();
    }
}

void BusinessMode::StartRobberWave()
{
    const auto* robbers = GameEntry::DataTable->GetDataTable<DRRobber>();
    if (robbers == nullptr || m_RobberLayout == nullptr)
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    // Each wave begins at base damage; what was gained by beating robbers in the last wave does
    // not carry over.
    m_CurrentRobberDamage = m_RobberDamage.empty() ? 1 : m_RobberDamage.front();
    SettingExtension::SetRobberStartTime(club, engine::Clock::Now());
    m_RobberInfo = std::make_unique<RobberInfo>(
        SmallGameRules::CreateWave(*m_RobberLayout, *robbers, RobberSpotCount(), engine::Random::Shared()));
    for (const RobberDetail& detail : m_RobberInfo->Robbers)
    {
        ShowRobber(detail);
    }
    m_RobberInfo->Save(club);
    m_DebuffReduceRecruitSpeed = m_RobberLayout->Debuff();
    m_DebuffReduceReceptionRate = m_RobberLayout->Debuff();
    // Must be reset before the countdown starts: ResetSmallGameInfo leaves the timer at -1, and
    // UpdateRobberTip would take that as a reason to stop.
    SettingExtension::SetRobberTipTimer(club, 0.0f);
    CreateRobberTipTask();
    framework::Log::Info("A robber wave of {0} arrives in club {1}.", m_RobberInfo->Total, club);
    // Fired last, when the wave is saved and its debuffs are set, so listeners find a complete
    // state.
    GameEntry::Event->Fire(this, ShowRobbersEventArgs::Fill(m_RobberInfo.get()));
}

void BusinessMode::CheckSmallGameKick(float elapsed)
{
    const int club = CurrentClub(m_ClubInfo);
    // During a challenge only its own time is counted; the early return keeps the waiting time for
    // the next game from growing.
    if (InChallenge)
    {
        ChallengeCheckInterval += elapsed;
        // The debuff time is written once per step rather than on each frame, so time in an
        // unfinished step is not in the settings.
        if (ChallengeCheckInterval > kChallengeStepSeconds)
        {
            ChallengeCheckInterval = 0.0f;
            SettingExtension::SetChallengeDebuffTime(club,
                                                     SettingExtension::GetChallengeDebuffTime(club) + 10);
        }
        return;
    }
    if (!IsSmallGameKickUnlock())
    {
        return;
    }
    const float seconds = SettingExtension::GetSmallGameRefreshSeconds(club) + elapsed;
    SettingExtension::SetSmallGameRefreshDuration(club, seconds);
    if (seconds >= static_cast<float>(m_SmallGameInterval))
    {
        StartChallenge();
    }
}

// Checks neither unlock nor waiting time; CheckSmallGameKick does that beforehand, and
// ShowKickForGuide relies on being able to skip it.
void BusinessMode::StartChallenge()
{
    const int club = CurrentClub(m_ClubInfo);
    InChallenge = true;
    if (m_Map != nullptr)
    {
        m_DebuffReduceBusinessIncome = m_Map->ChallengeDebuff();
    }
    // Stored at once, so that InitChallengeInfo can bring the challenge back when the club is
    // entered again.
    SettingExtension::SetInChallenge(club, true);
    framework::Log::Info("A challenger arrives in club {0}.", club);
    GameEntry::Event->Fire(this, ShowKickEventArgs::Fill());
}

// ---- Robbers ----

void BusinessMode::UpdateCurrentRobberDamage(bool showTip)
{
    if (m_RobberInfo == nullptr || m_RobberLayout == nullptr)
    {
        return;
    }
    // Beaten robbers are not counted anywhere but derived: a total of 5 with 3 left gives 2. The
    // lower bound of 0 covers a list longer than the total.
    const int beaten = std::max(0, m_RobberInfo->Total - static_cast<int>(m_RobberInfo->Robbers.size()));
    const int blow = SmallGameRules::BlowFor(m_RobberDamage, m_RobberLayout->Kill(), beaten);
    // Damage never falls through this method. An equal value returns as well, so the tip appears
    // only on a real increase.
    if (blow <= m_CurrentRobberDamage)
    {
        return;
    }
    m_CurrentRobberDamage = blow;
    // After the last robber no tip is opened, because OnAttackRobber goes on to show the kill
    // form.
    if (showTip && !m_RobberInfo->Robbers.empty())
    {
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::TargetTipForm, std::string("Robber_Critical"));
    }
}

// Handles one tap: count it, take off health, then either remove the robber or give its skill a
// chance. While robbers remain, the wave is saved and the method ends; the last robber's fall ends
// the game.
void BusinessMode::OnAttackRobber(Robber& robber)
{
    RobberDetail* detail = m_RobberInfo != nullptr ? m_RobberInfo->FindRobber(robber.Spot()) : nullptr;
    // A robber without a record, or one already at zero health, ignores further taps.
    if (detail == nullptr || detail->Health <= 0)
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    // Counted before the skill check on purpose: HandleRobberSkills stores this number as the mark
    // of a used skill, and it must be above 0 for that.
    detail->TouchTimes += 1;
    robber.OnTapped(*detail);
    // Limits the blow to the health left: damage 5 against health 3 takes 3, and the number on
    // screen shows 3 too. The font size below still follows the full damage.
    const int damage = std::min(m_CurrentRobberDamage, detail->Health);
    m_RobberInfo->DamageRobber(*detail, damage, false);
    robber.UpdateHealth(detail->Health);
    if (damage > 0)
    {
        const int base = m_RobberDamage.empty() ? 1 : m_RobberDamage.front();
        ShowRobberHealthEffect(robber.GetTransform()->position(), -damage,
                               SmallGameRules::FontSizeFor(m_CurrentRobberDamage, base));
    }
    if (detail->Health <= 0)
    {
        // From here on detail must not be used, as its record has left the list.
        m_RobberInfo->RemoveRobber(*detail, false);
        robber.Dead(static_cast<int>(m_RobberInfo->Robbers.size()));
        // Has to follow the removal, so that the robber just beaten already counts towards the
        // damage.
        UpdateCurrentRobberDamage(true);
        if (m_GameForm != nullptr)
        {
            m_GameForm->UpdateBtnRobberStatus(m_RobberInfo.get());
        }
    }
    else
    {
        HandleRobberSkills(robber, *detail);
    }
    // Saves on each tap, because the touch count and health changed even if no skill was
    // triggered.
    if (!m_RobberInfo->Robbers.empty())
    {
        m_RobberInfo->Save(club);
        return;
    }
    GameEntry::MobileSDK->SendEvent_Robber(1);
    const DRRobberLayout* layout = m_RobberLayout;
    // Destroys m_RobberInfo and may switch the current game; nothing below may reach for the wave
    // any more.
    ResetSmallGameInfo(true);
    if (club == 1)
    {
        SettingExtension::Set1stSceneCompletedRobberTimes(
            SettingExtension::Get1stSceneCompletedRobberTimes() + 1);
    }
    framework::Log::Info("The last robber of club {0} is beaten.", club);
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::RobberKillForm, layout);
}

// Triggers a robber's skill at most once, when its health has dropped below the skill's threshold.
// A skill that could not act leaves SkillTriggerTimes untouched and is tried again on the next
// tap.
void BusinessMode::HandleRobberSkills(Robber& robber, RobberDetail& detail)
{
    const DRRobber* row = robber.Row();
    const auto* skills = GameEntry::DataTable->GetDataTable<DRRobberSkill>();
    const DRRobberSkill* skill =
        row != nullptr && row->Skill() > 0 && skills != nullptr ? skills->GetDataRow(row->Skill()) : nullptr;
    // A positive SkillTriggerTimes marks the skill as used. The test on full health also keeps the
    // division below from dividing by zero.
    if (skill == nullptr || detail.SkillTriggerTimes > 0 || row->Hp() <= 0)
    {
        return;
    }
    // The share of full health left, capped at 1: 30 of 100 gives 0.3. With a threshold of 0.3
    // nothing happens yet, as the share must be strictly below it.
    const float share = std::min(static_cast<float>(detail.Health) / static_cast<float>(row->Hp()), 1.0f);
    if (share >= skill->TriggerPara())
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    const int spots = RobberSpotCount();
    switch (skill->Type())
    {
    case DRRobberSkill::SkillType::Transposition:
    {
        std::vector<int> used;
        for (const RobberDetail& other : m_RobberInfo->Robbers)
        {
            used.push_back(other.Position);
        }
        const int spot = SmallGameRules::FindFreeSpot(spots, used, engine::Random::Shared());
        // With every spot taken the robber stays put and keeps its skill for a later tap.
        if (spot < 0)
        {
            return;
        }
        detail.SkillTriggerTimes = detail.TouchTimes;
        // The record and the robber on screen have to move to the same spot, because
        // OnAttackRobber finds the record through the robber's spot.
        detail.Position = spot;
        m_RobberInfo->Save(club);
        robber.Transposition(spot, m_GameScene->Configs()->RobberPositions[spot]);
        return;
    }
    case DRRobberSkill::SkillType::Summon:
    {
        std::vector<int> range;
        try
        {
            range = skill->GetIntArrayValue();
        }
        catch (const std::exception& error)
        {
            framework::Log::Warning("RobberSkill '{0}' has a broken SkillPara: {1}", skill->Id(),
                                    error.what());
            return;
        }
        const auto* robbers = GameEntry::DataTable->GetDataTable<DRRobber>();
        if (range.empty() || robbers == nullptr)
        {
            return;
        }
        // The summoner's record may move when bandits join: keep its spot to find it again.
        const int summoner = detail.Position;
        // The first and last entries are the bounds handed over: {1, 3} gives 1 and 3, while {2}
        // gives 2 for both. After this call detail may no longer be valid.
        const std::vector<int> placed = SmallGameRules::Summon(*m_RobberInfo, *robbers, range[0],
                                                               range.back(), spots, engine::Random::Shared());
        if (!placed.empty())
        {
            // Looked up anew by spot for that reason; the skill counts as used only if at least
            // one robber was placed.
            RobberDetail* self = m_RobberInfo->FindRobber(summoner);
            if (self != nullptr)
            {
                self->SkillTriggerTimes = self->TouchTimes;
            }
            for (int spot : placed)
            {
                if (const RobberDetail* added = m_RobberInfo->FindRobber(spot))
                {
                    ShowRobber(*added);
                    robber.PlayAnimationCall();
                }
            }
            m_RobberInfo->Save(club);
        }
        // Sent even when nobody could be placed; listeners get the wave as it stands.
        GameEntry::Event->Fire(this, ShowRobbersEventArgs::Fill(m_RobberInfo.get()));
        if (m_GameForm != nullptr)
        {
            m_GameForm->UpdateBtnRobberStatus(m_RobberInfo.get());
        }
        return;
    }
    case DRRobberSkill::SkillType::Recover:
    {
        float fraction = 0.0f;
        try
        {
            fraction = skill->GetFloatValue();
        }
        catch (const std::exception& error)
        {
            framework::Log::Warning("RobberSkill '{0}' has a broken SkillPara: {1}", skill->Id(),
                                    error.what());
            return;
        }
        // The heal is worked out from the full health in the robber's row, not from what is left.
        const int heal = SmallGameRules::RecoverAmount(fraction, row->Hp());
        ShowRobberHealthEffect(robber.GetTransform()->position(), heal, 48);
        robber.PlayEffectRecover();
        // A heal may lift the robber above its full health.
        detail.Health += heal;
        // Without this mark the robber would heal again each time its health fell below the
        // threshold.
        detail.SkillTriggerTimes = detail.TouchTimes;
        m_RobberInfo->Save(club);
        robber.UpdateHealth(detail.Health);
        return;
    }
    }
}

// Ends the whole wave at once, whatever health the robbers have left. It shares the reset and the
// first club's counter with a beaten wave, but opens its own form.
void BusinessMode::OnHeartRobber()
{
    if (m_RobberInfo == nullptr)
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    if (m_GameScene != nullptr)
    {
        m_GameScene->HideAllRobbers();
    }
    GameEntry::MobileSDK->SendEvent_Robber(2);
    if (club == 1)
    {
        SettingExtension::Set1stSceneCompletedRobberTimes(
            SettingExtension::Get1stSceneCompletedRobberTimes() + 1);
    }
    const DRRobberLayout* layout = m_RobberLayout;
    ResetSmallGameInfo(true);
    if (m_GameForm != nullptr)
    {
        // The wave is gone after the reset, so the button gets a null pointer.
        m_GameForm->UpdateBtnRobberStatus(nullptr);
    }
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::RobberHeartForm, layout);
}

// Moves the camera to a robber of the running wave and starts the hint countdown again. The
// countdown restarts even if the scene finds no robber to show.
void BusinessMode::OnFindRobber()
{
    if (m_RobberInfo == nullptr || m_GameScene == nullptr)
    {
        return;
    }
    if (Robber* robber = m_GameScene->FindRobber(*m_RobberInfo))
    {
        const engine::Vector3 at = robber->GetTransform()->position();
        // The camera keeps its own depth: at the scene's depth it would show nothing.
        const float depth = GameEntry::MoveCamera->GetTransform()->position().z;
        GameEntry::MoveCamera->SetPosition({at.x, at.y, depth});
        if (RobberDetail* detail = m_RobberInfo->FindRobber(robber->Spot()))
        {
            // Being found counts as a touch in the saved record, though it takes no health.
            detail->TouchTimes += 1;
            m_RobberInfo->Save(CurrentClub(m_ClubInfo));
        }
        robber->BeFound();
    }
    if (SettingExtension::GetStepId() > kFindRestartStep)
    {
        SettingExtension::SetRobberTipTimer(CurrentClub(m_ClubInfo), 0.0f);
        CreateRobberTipTask();
    }
}

// The challenge is over, so the club moves on to its next game; the panel is hidden after the
// state has been cleared.
void BusinessMode::OnChallengerGone()
{
    ResetSmallGameInfo(true);
    if (m_GameForm != nullptr)
    {
        m_GameForm->HideKickPanel();
    }
}

// ---- Ending ----

void BusinessMode::ResetSmallGameInfo(bool shouldChangeSmallGame)
{
    // Clears the running game in memory and in the settings alike; clearing only one would let it
    // return on the next entry or go on until then.
    const int club = CurrentClub(m_ClubInfo);
    m_RobberInfo.reset();
    InChallenge = false;
    SettingExtension::SetInChallenge(club, false);
    SettingExtension::SetRobberInfo(club, nullptr);
    SettingExtension::SetSmallGameRefreshDuration(club, 0.0f);
    // A negative timer means that no countdown belongs to this club; 0 would read as one just
    // begun.
    SettingExtension::SetRobberTipTimer(club, -1.0f);
    m_RobberTipRunning = false;
    m_DebuffReduceRecruitSpeed.reset();
    m_DebuffReduceReceptionRate.reset();
    m_DebuffReduceBusinessIncome.reset();
    m_CurrentRobberDamage = m_RobberDamage.empty() ? 1 : m_RobberDamage.front();
    // Without a change of game the same one starts waiting again from zero.
    if (!shouldChangeSmallGame)
    {
        return;
    }
    // The games alternate, but only to one that is unlocked. After a challenge come robbers if the
    // club has them, otherwise another challenge; after a wave the same holds the other way round.
    if (SettingExtension::GetCurrentSmallGame(club) == Constant::Configs::SmallGameKick)
    {
        SettingExtension::SetCurrentSmallGame(club, IsSmallGameRobberUnlock()
                                                        ? Constant::Configs::SmallGameRobber
                                                        : Constant::Configs::SmallGameKick);
        ChallengeCheckInterval = 0.0f;
    }
    else
    {
        SettingExtension::SetRobberTipFlag(club, 0);
        SettingExtension::SetCurrentSmallGame(club, IsSmallGameKickUnlock()
                                                        ? Constant::Configs::SmallGameKick
                                                        : Constant::Configs::SmallGameRobber);
    }
}

// ---- Find hint ----

void BusinessMode::CreateRobberTipTask()
{
    // A second start keeps the one timer; it never counts twice per frame.
    m_RobberTipRunning = true;
}

// Advances the countdown in the settings, so its progress is kept when the club is left. It ends
// either on a negative timer or on reaching the interval.
void BusinessMode::UpdateRobberTip(float elapsed)
{
    if (!m_RobberTipRunning)
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    const float timer = SettingExtension::GetRobberTipTimer(club);
    if (timer < 0.0f)
    {
        m_RobberTipRunning = false;
        return;
    }
    const auto duration = static_cast<float>(m_RobberTipInterval);
    if (timer + elapsed < duration)
    {
        SettingExtension::SetRobberTipTimer(club, timer + elapsed);
        return;
    }
    // Stored as exactly the interval, not beyond: with 60, a timer at 59.9 plus 0.2 becomes 60.
    // StartRobberTipIfWaiting then finds it no longer below the interval and leaves it finished.
    SettingExtension::SetRobberTipTimer(club, duration);
    m_RobberTipRunning = false;
}

// ---- Tutorial ----

void BusinessMode::ShowRobberForGuide()
{
    const auto* robbers = GameEntry::DataTable->GetDataTable<DRRobber>();
    // Everything needed is checked before the first change, so a failed call leaves a running wave
    // as it is.
    if (m_RobberLayout == nullptr || m_RobberLayout->Robber().empty() || robbers == nullptr)
    {
        return;
    }
    const DRRobber* row = robbers->GetDataRow(m_RobberLayout->Robber().front().Id);
    if (row == nullptr)
    {
        return;
    }
    const int club = CurrentClub(m_ClubInfo);
    m_CurrentRobberDamage = m_RobberDamage.empty() ? 1 : m_RobberDamage.front();
    // Replaces any wave in memory with one holding a single robber, the first in the club's
    // layout, without asking for unlock or waiting time.
    m_RobberInfo = std::make_unique<RobberInfo>(RobberInfo::Create());
    m_RobberInfo->AddRobber(2, row->Id(), row->Hp(), false);
    // Total has to match the one robber in the list, so that UpdateCurrentRobberDamage starts from
    // 1 - 1 = 0 beaten.
    m_RobberInfo->Total = 1;
    ShowRobber(m_RobberInfo->Robbers.front());
    m_RobberInfo->Save(club);
    m_DebuffReduceRecruitSpeed = m_RobberLayout->Debuff();
    m_DebuffReduceReceptionRate = m_RobberLayout->Debuff();
    // Set to the full interval, the countdown counts as finished from the start, and unlike in
    // StartRobberWave none is begun.
    SettingExtension::SetRobberTipTimer(club, static_cast<float>(m_RobberTipInterval));
    GameEntry::Event->Fire(this, ShowRobbersEventArgs::Fill(m_RobberInfo.get()));
}

// Starts the challenge directly, past the unlock and waiting time that CheckSmallGameKick would
// ask for.
void BusinessMode::ShowKickForGuide()
{
    StartChallenge();
}

} // namespace Pavondel2
