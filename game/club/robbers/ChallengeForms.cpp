/*
 * Runs the club duel from the choice of trainees to the reward or the retry. A tapped
 * ChallengeItem fires an event, ChallengeForm takes the choice from it, and the battle button
 * starts BattleCo, a coroutine that repeats exchange and pin until one power is used up.
 * ShowResult then stores the outcome and opens the win or lose form; a rewarded video in the lose
 * form turns the loss into a win. The forms share state through SettingExtension: a stored kind of
 * -1 means that the next opening creates a new challenger, any other kind resumes the old one.
 */
#include "game/club/robbers/ChallengeForms.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "framework/sound/SoundComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/people/InnerPoolEvents.h"
#include "game/club/robbers/RobberEvents.h"
#include "game/club/robbers/SmallGameRules.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRMap.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/UIFormId.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <string>

namespace Pavondel2
{

namespace
{

// At this guide step the duel is of kind 0 and the win form pays without a video.
constexpr int kTutorialStep = Constant::Configs::GuideStep::Kick;
constexpr float kRefreshSeconds = 3.0f;

const char* PersonIcon(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return "U_StrengthPerson";
    case AdventureType::Agility:
        return "U_SpeedPerson";
    case AdventureType::Skill:
        return "U_SkillPerson";
    default:
        return "U_NormalPerson";
    }
}

const char* FighterSprite(AdventureType type)
{
    switch (type)
    {
    case AdventureType::Force:
        return "U_Challenge_Person2";
    case AdventureType::Agility:
        return "U_Challenge_Person3";
    case AdventureType::Skill:
        return "U_Challenge_Person4";
    default:
        return "U_Challenge_Person1";
    }
}

// Takes any fraction: a power below zero or above its full value would otherwise give a fill
// outside 0 to 1.
void SetFill(engine::Image* image, float fill)
{
    if (image != nullptr)
    {
        image->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    }
}

// Asks for the whole hierarchy, so an active object under a hidden parent counts as not shown.
bool Active(const engine::SceneObject* object)
{
    return object != nullptr && object->ActiveInHierarchy();
}

// Takes the id by reference and empties it, so a second call for the same sound, as from OnClose
// after BattleCo has already stopped it, does nothing.
void StopSound(std::optional<int>& serialId)
{
    if (serialId && GameEntry::Sound != nullptr)
    {
        GameEntry::Sound->StopSound(*serialId);
    }
    serialId.reset();
}

int ClubId()
{
    return GameController::Instance().CurrentClubId();
}

} // namespace

// ---- ChallengeItem ----

void ChallengeItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "CheckMark", CheckMark);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "NumText", NumText);
    refs.Bind(fields, "PowerText", PowerText);
    refs.Bind(fields, "SelfButton", SelfButton);
    refs.Bind(fields, "BgIcon", BgIcon);
    refs.Bind(fields, "Tip", Tip);
}

// The tile only announces the tap. The form decides whether the choice counts and sets the check
// marks of all tiles, so two tiles are not left checked together.
void ChallengeItem::Awake()
{
    if (SelfButton != nullptr && !m_Listening)
    {
        m_Listening = true;
        SelfButton->onClick().AddListener(
            [this]
            {
                // A tile short of trainees stays tappable but silent; availability is judged at
                // the tap, not when the listener is added.
                if (!m_Available)
                {
                    return;
                }
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                GameEntry::Event->Fire(this, ChallengeItemSelectedArgs::Fill(m_Data.Index));
            });
    }
}

// Clears the mark whenever the tile is activated again, so a choice from an earlier opening does
// not show.
void ChallengeItem::OnEnable()
{
    SetChecked(false);
}

void ChallengeItem::OnShow(const ChallengeItemData& data)
{
    m_Data = data;
    if (Icon != nullptr)
    {
        Icon->SetSprite("UI", PersonIcon(data.Type));
    }
    LocalizationExtension::SetPlainText(NumText, std::to_string(data.Num));
    LocalizationExtension::SetPlainText(PowerText, std::to_string(data.Power));
    // Having exactly the needed number is enough: 8 trainees serve a tile that asks for 8, 7 do
    // not.
    m_Available = data.HaveNum >= data.Num;
    // Painted here without comparing, because UpdateStatus repaints only on a change and the tile
    // may still carry the look of an earlier opening.
    ApplyAvailability();
    SetChecked(false);
}

// Called by the form's periodic refresh. The board sprite and the tip are touched only when the
// tile crosses its threshold, in either direction; a check mark already set stays.
void ChallengeItem::UpdateStatus(int haveNum)
{
    const bool available = haveNum >= m_Data.Num;
    m_Data.HaveNum = haveNum;
    if (available != m_Available)
    {
        m_Available = available;
        ApplyAvailability();
    }
}

void ChallengeItem::ApplyAvailability()
{
    if (BgIcon != nullptr)
    {
        BgIcon->SetSprite("UI", m_Available ? "U_PeopleBoard" : "U_PeopleBoardGrey");
    }
    engine::SetActiveIfPresent(Tip, !m_Available);
}

void ChallengeItem::SetChecked(bool checked)
{
    engine::SetActiveIfPresent(CheckMark, checked);
}

engine::Vector3 ChallengeItem::GetTouchPosition() const
{
    // UI space is the reference screen: the root canvas's scale factor is 1.
    return UIExtension::GuideHandPosition(SelfButton, {0.5f, 0.0f}, {0.0f, -50.0f});
}

// ---- ChallengeForm ----

void ChallengeForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "BattleButton", BattleButton);
    refs.Bind(fields, "ConfirmButton", ConfirmButton);
    refs.Bind(fields, "PanelChallenge", PanelChallenge);
    refs.Bind(fields, "PanelDispatch", PanelDispatch);
    refs.Bind(fields, "PanelBattle", PanelBattle);
    refs.BindList(fields, "OurPoints", OurPoints);
    refs.BindList(fields, "EnemyPoints", EnemyPoints);
    refs.Bind(fields, "OurPowerSlider", OurPowerSlider);
    refs.Bind(fields, "EnemyPowerSlider", EnemyPowerSlider);
    refs.Bind(fields, "OurPowerText", OurPowerText);
    refs.Bind(fields, "EnemyPowerText", EnemyPowerText);
    refs.Bind(fields, "DebuffText", DebuffText);
    refs.Bind(fields, "PanelStart", PanelStart);
    refs.BindList(fields, "ChallengeItems", ChallengeItems);
    refs.Bind(fields, "BGL", BGL);
    refs.Bind(fields, "BGR", BGR);
    refs.Bind(fields, "OurCountText", OurCountText);
    refs.Bind(fields, "EnemyCountText", EnemyCountText);
    refs.Bind(fields, "BattleText", BattleText);
    refs.Bind(fields, "Our", Our);
    refs.Bind(fields, "Enemy", Enemy);
    refs.Bind(fields, "TextTitle", TextTitle);
    refs.Bind(fields, "MPin", MPin);
    refs.Bind(fields, "MObject", MObject);
    refs.Bind(fields, "PinObject", PinObject);
    refs.Bind(fields, "BubbleObject", BubbleObject);
    refs.Bind(fields, "LObject", LObject);
    refs.Bind(fields, "RObject", RObject);
    refs.Bind(fields, "OperationTimeText", OperationTimeText);
    refs.Bind(fields, "OurDialogText", OurDialogText);
    refs.Bind(fields, "EnemyDialogText", EnemyDialogText);
    refs.Bind(fields, "PanelGuide", PanelGuide);
}

// Loads the tuning values, each with a fallback, and adds the button listeners. Doing the latter
// here and not in OnOpen keeps a reopened form from reacting twice to one tap.
void ChallengeForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    // Entry i is the power of option i. Entry 1 has a second use: it is the base of the
    // challenger's power and the full length of the challenger's bar.
    m_Powers = ArenaTables::ParamIntList("Challenge_Power", {60, 100, 150});
    m_ChallengeWeight = ArenaTables::ParamIntList("Challenge_Weight", {0, 1, 1, 1});
    m_ChildFacs = ArenaTables::ParamFloatList("Challenge_Num", {0.2f, 0.4f, 0.6f});
    m_PinSpeed = ArenaTables::ParamFloat("Challenge_PinSpeed", m_PinSpeed);
    m_BossDamages = ArenaTables::ParamIntList("Challenge_ExtraDamage", {20, 0, 40});
    m_BossOperationTime = ArenaTables::ParamInt("Challenge_ExtraDamageTime", m_BossOperationTime);
    // The table holds the share lost, the field the share kept: 0.1 becomes a factor of 0.9.
    m_LosePowerFac = 1.0f - ArenaTables::ParamFloat("Challenge_LosePower", 0.1f);
    m_NormalDamage = ArenaTables::ParamInt("Challenge_Damage", m_NormalDamage);
    // The rules need two options and three extra-blow values; a short row would index past its end.
    if (m_Powers.size() < 2 || m_ChildFacs.size() < 2 || m_BossDamages.size() < 3)
    {
        framework::Log::Error("Challenge_Power and Challenge_Num need two values and Challenge_ExtraDamage "
                              "three; the defaults are used.");
        m_Powers = {60, 100, 150};
        m_ChildFacs = {0.2f, 0.4f, 0.6f};
        m_BossDamages = {20, 0, 40};
    }
    if (BattleButton != nullptr)
    {
        BattleButton->onClick().AddListener([this] { OnBattleClicked(); });
    }
    if (ConfirmButton != nullptr)
    {
        ConfirmButton->onClick().AddListener([this] { OnConfirmClicked(); });
    }
}

// Resets what the last fight left, then either creates a challenger or restores the stored one,
// and fills the dispatch panel. The order matters: the counts need the kind and the capacity, and
// the tiles and the battle button need the counts.
void ChallengeForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // Kept for the whole opening, so the fight reads and writes the settings of one club from
    // start to end.
    m_Club = ClubId();
    m_CurTimes = 0;
    m_CheckInterval = 0.0f;
    m_HasOption = false;
    m_PinMove = false;
    m_PausePin = false;
    m_PinSweeping = false;
    // Paired with the unsubscribe in OnClose; the flag keeps the subscription single.
    if (!m_Listening)
    {
        m_Listening = true;
        GameEntry::Event->Subscribe(ChallengeItemSelectedArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnItemSelected(sender, e); });
    }
    SetFill(OurPowerSlider, 0.0f);
    LocalizationExtension::SetPlainText(OurPowerText, "0");
    m_OurPower = 0;
    engine::SetActiveIfPresent(BattleButton, true);
    engine::SetActiveIfPresent(BtnClose, true);
    SetFill(EnemyPowerSlider, 1.0f);

    const int attempt = std::max(1, SettingExtension::GetChallengeTimes(m_Club));
    // Read before a newly drawn kind is stored, so that the test of saved further down still tells
    // a new challenger from a resumed one.
    const int saved = SettingExtension::GetPrevChallengeType(m_Club);
    const bool tutorial = SettingExtension::GetStepId() == kTutorialStep;
    // The tutorial fixes kind 0 and leaves the stored kind as it is; otherwise a negative kind
    // leads to a weighted draw, stored at once so that closing and reopening the form cannot draw
    // again.
    int kind = tutorial ? 0 : saved;
    if (!tutorial && saved < 0)
    {
        kind = SmallGameRules::DrawKind(m_ChallengeWeight, engine::Random::Shared());
        SettingExtension::SetPrevChallengeType(m_Club, kind);
    }
    // The clamp keeps a stored or drawn number outside the known kinds from becoming an invalid
    // enum value.
    m_ChildType = static_cast<AdventureType>(std::clamp(kind, 0, static_cast<int>(AdventureType::Skill)));

    int capacity = 0;
    // A new challenger's crowd is the second share of the capacity: with a capacity of 20 and a
    // share of 0.4 it is 8. Crowd and capacity are both stored, for the attempts that follow a
    // defeat.
    if (saved < 0)
    {
        capacity = SettingExtension::GetInnerCapacity(m_Club, m_ChildType);
        m_EnemyCount = SmallGameRules::RoundHalfEven(static_cast<double>(capacity * m_ChildFacs[1]));
        SettingExtension::SetChallengeRestEnemy(m_Club, m_EnemyCount);
        SettingExtension::SetCurChallengeOurCapacity(m_Club, capacity);
    }
    else
    {
        // A resumed duel takes the stored capacity, so the numbers asked of the player stay the
        // same between attempts even if the club's capacity changes. The crowd is what the last
        // defeat left.
        capacity = SettingExtension::GetCurChallengeOurCapacity(m_Club);
        m_EnemyCount = SettingExtension::GetChallengeRestEnemy(m_Club);
        // Zero stands for a capacity not stored yet; it is then read afresh and kept.
        if (capacity == 0)
        {
            capacity = SettingExtension::GetInnerCapacity(m_Club, m_ChildType);
            SettingExtension::SetCurChallengeOurCapacity(m_Club, capacity);
        }
    }
    LocalizationExtension::SetPlainText(EnemyCountText, std::to_string(m_EnemyCount));

    // One trainee count per option. A capacity of 20 with shares 0.2, 0.4 and 0.6 gives 4, 8 and
    // 12.
    m_ChildCounts.clear();
    for (float share : m_ChildFacs)
    {
        m_ChildCounts.push_back(SmallGameRules::RoundHalfEven(static_cast<double>(capacity * share)));
    }
    engine::SetActiveIfPresent(PanelDispatch, true);
    engine::SetActiveIfPresent(PanelBattle, false);
    m_SelItemIndex = -1;
    m_OurCount = SettingExtension::GetInnerTraineeCount(m_Club, m_ChildType);
    LocalizationExtension::SetPlainText(OurCountText, std::to_string(m_OurCount));
    // No fighter of ours stands there until an option is chosen; OnItemSelected brings them up.
    for (engine::Image* point : OurPoints)
    {
        engine::SetActiveIfPresent(point, false);
    }
    for (std::size_t i = 0; i < ChallengeItems.size(); ++i)
    {
        if (ChallengeItems[i] == nullptr)
        {
            continue;
        }
        // A tile needs both a count and a power. With three tiles but only two shares, the third
        // tile is hidden.
        const bool has = i < m_ChildCounts.size() && i < m_Powers.size();
        ChallengeItems[i]->GetSceneObject()->SetActive(has);
        if (has)
        {
            ChallengeItems[i]->OnShow(
                {static_cast<int>(i), m_ChildCounts[i], m_Powers[i], m_OurCount, m_ChildType});
        }
    }

    m_MapData = GameController::Instance().Map();
    if (m_MapData != nullptr && !m_MapData->ChallengeIcon().empty())
    {
        for (engine::Image* bg : {BGL, BGR})
        {
            if (bg != nullptr)
            {
                bg->SetSprite("UI", m_MapData->ChallengeIcon());
            }
        }
    }

    if (!EnemyPoints.empty())
    {
        engine::SetActiveIfPresent(EnemyPoints[0], true);
    }
    if (EnemyPoints.size() > 1)
    {
        // The second opposing figure stands there on the first attempt only.
        engine::SetActiveIfPresent(EnemyPoints[1], attempt == 1);
    }
    m_EnemyPower = SmallGameRules::EnemyPowerAt(m_Powers[1], m_LosePowerFac, attempt);
    LocalizationExtension::SetPlainText(EnemyPowerText, std::to_string(m_EnemyPower));

    // Comes after the counts are known and m_HasOption is cleared, as the label depends on both.
    // True greys the button until a tile is chosen.
    UpdateBattleButton(true);

    if (DebuffText != nullptr && DebuffText->GetSceneObject()->GetTransform()->Parent() != nullptr)
    {
        // BattleCo hides this panel through PanelDebuff, so it has to be brought back for the next
        // opening.
        DebuffText->GetSceneObject()->GetTransform()->Parent()->GetSceneObject()->SetActive(true);
    }
    const float debuff = m_MapData != nullptr ? m_MapData->ChallengeDebuff() : 0.0f;
    // The table holds a fraction: 0.25 is shown as 25%.
    LocalizationExtension::SetPlainText(
        DebuffText,
        std::to_string(SmallGameRules::RoundHalfEven(static_cast<double>(debuff * 100.0f))) + "%");
    // OnClose does not hide these three, so a fight cut off during the start panel or the pin
    // would otherwise leave them showing.
    engine::SetActiveIfPresent(PanelStart, false);
    engine::SetActiveIfPresent(MPin, false);
    engine::SetActiveIfPresent(TextTitle, false);
    framework::Log::Info(
        "The duel opens in club {0}: kind {1}, crowd {2}, attempt {3}, challenger power {4}.", m_Club,
        static_cast<int>(m_ChildType), m_EnemyCount, attempt, m_EnemyPower);
    AnimateOpen();
}

// Sets the label for the time before a choice is made. With changeSprite it also greys and locks
// the button; the periodic refresh passes false, since the button is already grey then.
void ChallengeForm::UpdateBattleButton(bool changeSprite)
{
    if (BattleButton == nullptr)
    {
        return;
    }
    if (changeSprite)
    {
        if (auto* image = BattleButton->GetSceneObject()->GetComponent<engine::Image>())
        {
            image->SetSprite("UI", "U_ButtonGrey");
        }
        BattleButton->SetInteractable(false);
    }
    // The first option's count is the least that allows a duel. If it is 4, then 3 trainees bring
    // the shortage text and 4 the invitation to choose.
    const int least = m_ChildCounts.empty() ? 0 : m_ChildCounts[0];
    if (m_OurCount < least)
    {
        LocalizationExtension::SetTerm(BattleText, "Challenge_NoNumTip");
        m_HasOption = false;
    }
    else if (!m_HasOption)
    {
        LocalizationExtension::SetTerm(BattleText, "Challenge_Tip");
        m_HasOption = true;
    }
}

// Takes over the choice announced by a tile. The cast holds because the handler is subscribed
// under the id of this one event type.
void ChallengeForm::OnItemSelected(const void* /*sender*/, const framework::GameEventArgs& e)
{
    const int index = static_cast<const ChallengeItemSelectedArgs&>(e).Index;
    // Repeated taps on the chosen tile, indices without a power and taps during a fight are
    // dropped; the index is used below to read m_Powers.
    if (index == m_SelItemIndex || index < 0 || index >= static_cast<int>(m_Powers.size()) || Fighting())
    {
        return;
    }
    // Only the first choice of an opening unlocks the button, which is why m_SelItemIndex is
    // updated after this test and not before.
    if (m_SelItemIndex < 0 && BattleButton != nullptr)
    {
        if (auto* image = BattleButton->GetSceneObject()->GetComponent<engine::Image>())
        {
            image->SetSprite("UI", "U_ButtonGreen3");
        }
        BattleButton->SetInteractable(true);
        LocalizationExtension::SetTerm(BattleText, "Challenge_ Button");
    }
    for (ChallengeItem* item : ChallengeItems)
    {
        if (item != nullptr)
        {
            item->SetChecked(item->Data().Index == index);
        }
    }
    m_SelItemIndex = index;
    SetFill(OurPowerSlider, 1.0f);
    m_OurPower = m_Powers[static_cast<std::size_t>(index)];
    LocalizationExtension::SetPlainText(OurPowerText, std::to_string(m_OurPower));
    for (std::size_t i = 0; i < OurPoints.size(); ++i)
    {
        if (OurPoints[i] == nullptr)
        {
            continue;
        }
        // Option i brings up i + 1 fighters, as far as the template has places: index 1 shows
        // places 0 and 1. Choosing a smaller option hides the surplus again.
        const bool shown = static_cast<int>(i) <= index;
        OurPoints[i]->GetSceneObject()->SetActive(shown);
        if (shown)
        {
            OurPoints[i]->SetSprite("UI", FighterSprite(m_ChildType));
        }
    }
}

// Rereads the trainee count every three seconds of real time, so trainees arriving or leaving
// while the form is open change the tiles without an event.
void ChallengeForm::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    BaseAnimateForm::OnUpdate(elapseSeconds, realElapseSeconds);
    m_CheckInterval += realElapseSeconds;
    if (m_CheckInterval < kRefreshSeconds)
    {
        return;
    }
    m_CheckInterval = 0.0f;
    m_OurCount = SettingExtension::GetInnerTraineeCount(m_Club, m_ChildType);
    for (ChallengeItem* item : ChallengeItems)
    {
        if (item != nullptr)
        {
            item->UpdateStatus(m_OurCount);
        }
    }
    // Once a tile is chosen the button carries its battle label, which the refresh must not
    // overwrite; OnBattleClicked checks the count again anyway.
    if (m_SelItemIndex < 0)
    {
        UpdateBattleButton(false);
    }
}

void ChallengeForm::OnBattleClicked()
{
    if (m_SelItemIndex < 0 || Fighting())
    {
        return;
    }
    // The tile may have become short of trainees since it was chosen (another form spent them).
    const int need = m_ChildCounts[static_cast<std::size_t>(m_SelItemIndex)];
    if (SettingExtension::GetInnerTraineeCount(m_Club, m_ChildType) < need)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, std::string("Challenge_NoNumTip"));
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    engine::SetActiveIfPresent(BattleButton, false);
    // The close button stays hidden during the fight; ShowResult brings it back.
    engine::SetActiveIfPresent(BtnClose, false);
    // The handle is kept so that OnClose can stop the fight.
    m_Battle = StartSequence(BattleCo());
}

// Only lowers a flag. The sweep loop in BattleCo reads it once a frame and judges the pin where it
// was last moved to.
void ChallengeForm::OnConfirmClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    m_PinMove = false;
}

// Plays all tweens with this id on the object from their start. Null is accepted, so callers pass
// template references unchecked.
void ChallengeForm::PlayTween(engine::SceneObject* object, const char* id)
{
    if (object == nullptr)
    {
        return;
    }
    // The hit marks rest hidden and show only while they play.
    object->SetActive(true);
    for (engine::TweenAnimation* tween : engine::TweenAnimation::FindAll(*object, id))
    {
        tween->DORestart();
    }
}

void ChallengeForm::RefreshPowers()
{
    LocalizationExtension::SetPlainText(OurPowerText, std::to_string(m_OurPower));
    LocalizationExtension::SetPlainText(EnemyPowerText, std::to_string(m_EnemyPower));
}

// Slides both bars from the given fills to the present powers, then updates the numbers. The
// caller must read the old fills and store the new powers before awaiting it.
engine::Sequence ChallengeForm::MoveBarsCo(float ourFrom, float enemyFrom, float duration)
{
    // Each bar has its own full value: ours the power of the chosen option, the challenger's the
    // second option's power. With 100 as full and 60 left, a bar goes from 1.0 to 0.6 and stands
    // at 0.8 halfway through.
    const int ourFull = m_Powers[static_cast<std::size_t>(std::max(0, m_SelItemIndex))];
    const int enemyFull = m_Powers[1];
    const float ourTo = ourFull > 0 ? static_cast<float>(m_OurPower) / static_cast<float>(ourFull) : 0.0f;
    const float enemyTo =
        enemyFull > 0 ? static_cast<float>(m_EnemyPower) / static_cast<float>(enemyFull) : 0.0f;
    float t = 0.0f;
    while (t < duration)
    {
        co_await engine::NextFrame{};
        // Unscaled time keeps the bars moving even when the game's time scale is zero.
        t += engine::Time::unscaledDeltaTime();
        // The cap keeps a long last frame from carrying the bars past their goal.
        const float k = std::min(1.0f, t / duration);
        SetFill(OurPowerSlider, ourFrom + (ourTo - ourFrom) * k);
        SetFill(EnemyPowerSlider, enemyFrom + (enemyTo - enemyFrom) * k);
    }
    // Sets the exact end values, also for a duration of zero, where the loop does not run at all.
    SetFill(OurPowerSlider, ourTo);
    SetFill(EnemyPowerSlider, enemyTo);
    RefreshPowers();
}

// One pass of the loop is one round: an introduction, an exchange of blows and, if both still
// stand, a pin that gives an extra blow. All waits use real time. What must survive a cut-off,
// such as sound ids and flags, is held in members so that OnClose can clean up.
engine::Sequence ChallengeForm::BattleCo()
{
    for (;;)
    {
        // Raised again in each round, because the end of a sweep or the confirm button has lowered
        // it.
        m_PinMove = true;
        engine::SetActiveIfPresent(PanelBattle, true);
        engine::SetActiveIfPresent(MObject, true);
        engine::SetActiveIfPresent(Our, true);
        engine::SetActiveIfPresent(Enemy, true);
        engine::SetActiveIfPresent(PanelDispatch, false);
        engine::SetActiveIfPresent(TextTitle, false);
        engine::SetActiveIfPresent(MPin, false);
        engine::SceneObject* debuffPanel = PanelDebuff();
        engine::SetActiveIfPresent(debuffPanel, false);
        LocalizationExtension::SetPlainText(OperationTimeText, std::to_string(m_BossOperationTime));

        engine::SetActiveIfPresent(BubbleObject, m_CurTimes > 0);
        engine::SetActiveIfPresent(LObject, false);
        engine::SetActiveIfPresent(RObject, false);
        // The first round opens with the start panel for 4 seconds, later rounds with a line from
        // each side for 2.6 seconds.
        if (m_CurTimes == 0)
        {
            engine::SetActiveIfPresent(PanelStart, true);
            PlayTween(PanelStart, "Show");
            co_await engine::WaitForSecondsRealtime(4.0f);
        }
        else
        {
            PlayTween(BubbleObject, "Bubble_Show");
            OurBubbleTextAnim();
            EnemyBubbleTextAnim();
            co_await engine::WaitForSecondsRealtime(2.6f);
        }
        engine::SetActiveIfPresent(PanelStart, false);
        engine::SetActiveIfPresent(BubbleObject, false);
        // The id is kept in a member, so that OnClose can silence the sound if the form closes
        // during the wait.
        m_FogSoundId = SoundExtension::PlaySound(Constant::Sound::KickFog);
        co_await engine::WaitForSecondsRealtime(1.2f);
        StopSound(m_FogSoundId);
        co_await engine::WaitForSecondsRealtime(1.5f);

        // The exchange.
        const float ourFill = OurPowerSlider != nullptr ? OurPowerSlider->fillAmount() : 1.0f;
        const float enemyFill = EnemyPowerSlider != nullptr ? EnemyPowerSlider->fillAmount() : 1.0f;
        // The fills were read just before, since the bars must start from where they stand while
        // the powers already hold the new values.
        const auto powers = SmallGameRules::Exchange({m_OurPower, m_EnemyPower}, m_CurTimes, m_NormalDamage);
        m_OurPower = powers.Our;
        m_EnemyPower = powers.Enemy;
        GameEntry::MobileSDK->ShortVibrate();
        SoundExtension::PlaySound(Constant::Sound::PowerReduce);
        co_await MoveBarsCo(ourFill, enemyFill, 0.8f);
        framework::Log::Info("Duel exchange {0}: our power {1}, the challenger's {2}.", m_CurTimes + 1,
                             m_OurPower, m_EnemyPower);

        if (!powers.Ended())
        {
            // The pin.
            engine::SetActiveIfPresent(TextTitle, true);
            engine::SetActiveIfPresent(MPin, true);
            engine::SetActiveIfPresent(Our, false);
            engine::SetActiveIfPresent(Enemy, false);
            engine::SetActiveIfPresent(MObject, false);
            SmallGameRules::PinState pin;
            m_PinElapsed = 0.0f;
            if (PinObject != nullptr)
            {
                // Only x is driven by the rules; the height comes from the template.
                PinObject->SetLocalPosition({pin.X, PinObject->localPosition().y, 0.0f});
            }
            SoundExtension::PlaySound(Constant::Sound::KickPin);
            m_PinSweeping = true;
            framework::Log::Info("The pin sweeps for {0} s.", m_BossOperationTime);
            // The sweep ends when the player confirms or the time is up, and both ends are judged
            // alike. The wait stands first, so the flags are read once a frame.
            for (;;)
            {
                co_await engine::NextFrame{};
                if (!m_PinMove || m_PinElapsed >= static_cast<float>(m_BossOperationTime))
                {
                    break;
                }
                // A pause stops the pin and the clock together, since m_PinElapsed is not
                // advanced. The end test comes before it, so confirming works during a pause too.
                if (m_PausePin)
                {
                    continue;
                }
                const float dt = engine::Time::unscaledDeltaTime();
                m_PinElapsed += dt;
                pin = SmallGameRules::MovePin(pin, m_PinSpeed, dt);
                if (PinObject != nullptr)
                {
                    PinObject->SetLocalPosition({pin.X, PinObject->localPosition().y, 0.0f});
                }
                // Seconds left, rounded: with 5 seconds allowed and 1.7 gone, 3.3 shows as 3. The
                // floor at zero below covers a long last frame that runs past the limit.
                const int left = SmallGameRules::RoundHalfEven(
                    static_cast<double>(static_cast<float>(m_BossOperationTime) - m_PinElapsed));
                LocalizationExtension::SetPlainText(OperationTimeText, std::to_string(std::max(0, left)));
            }
            m_PinSweeping = false;
            m_PinMove = false;
            // Judged from the computed state, not from the object on screen, so the verdict does
            // not depend on PinObject being present.
            const SmallGameRules::PinVerdict verdict = SmallGameRules::JudgePin(pin.X);
            framework::Log::Info("The pin stops at {0}: {1}.", pin.X,
                                 verdict == SmallGameRules::PinVerdict::Good  ? "good"
                                 : verdict == SmallGameRules::PinVerdict::Bad ? "bad"
                                                                              : "neutral");
            // Read again, because the exchange has moved the bars since the first reading.
            const float ourBefore = OurPowerSlider != nullptr ? OurPowerSlider->fillAmount() : 1.0f;
            const float enemyBefore = EnemyPowerSlider != nullptr ? EnemyPowerSlider->fillAmount() : 1.0f;
            // Of the extra damage values, the first and the third are handed over, which is why
            // OnInit insists on three.
            const auto after = SmallGameRules::ApplyPin({m_OurPower, m_EnemyPower}, verdict, m_BossDamages[0],
                                                        m_BossDamages[2]);
            m_OurPower = after.Our;
            m_EnemyPower = after.Enemy;
            engine::SetActiveIfPresent(MObject, true);
            engine::SetActiveIfPresent(MPin, false);
            engine::SetActiveIfPresent(TextTitle, false);
            engine::SetActiveIfPresent(Our, true);
            engine::SetActiveIfPresent(Enemy, true);
            // A good pin plays the left mark, a bad one the right; a neutral one plays the left
            // object's own draw animation.
            if (verdict == SmallGameRules::PinVerdict::Good)
            {
                PlayTween(LObject, "Attack");
            }
            else if (verdict == SmallGameRules::PinVerdict::Bad)
            {
                PlayTween(RObject, "Attack");
            }
            else
            {
                PlayTween(LObject, "Deuce");
            }
            co_await engine::WaitForSecondsRealtime(0.1f);
            GameEntry::MobileSDK->ShortVibrate();
            // A neutral verdict passes this test and the next, so both sides taunt; a good or bad
            // one lets only the side it favours be heard.
            if (verdict != SmallGameRules::PinVerdict::Bad)
            {
                m_OurTauntSoundId = SoundExtension::PlaySound(Constant::Sound::OurTaunt);
            }
            if (verdict != SmallGameRules::PinVerdict::Good)
            {
                m_EnemyTauntSoundId = SoundExtension::PlaySound(Constant::Sound::EnemyTaunt);
            }
            co_await engine::WaitForSecondsRealtime(1.7f);
            StopSound(m_OurTauntSoundId);
            StopSound(m_EnemyTauntSoundId);
            co_await engine::NextFrame{};
            GameEntry::MobileSDK->ShortVibrate();
            SoundExtension::PlaySound(Constant::Sound::PowerReduce);
            co_await MoveBarsCo(ourBefore, enemyBefore, 0.5f);
        }

        // Reached after the exchange as well as after the pin, so either can end the fight.
        if (m_OurPower <= 0 || m_EnemyPower <= 0)
        {
            // If both powers are used up, the challenger counts as the loser, in line with the win
            // passed to ShowResult below.
            engine::Image* loser = m_EnemyPower > 0 ? (OurPoints.empty() ? nullptr : OurPoints[0])
                                                    : (EnemyPoints.empty() ? nullptr : EnemyPoints[0]);
            PlayTween(loser != nullptr ? loser->GetSceneObject() : nullptr, "Turn");
            co_await engine::WaitForSecondsRealtime(0.5f);
            SoundExtension::PlaySound(Constant::Sound::Runaway);
            co_await engine::WaitForSecondsRealtime(0.7f);
            ShowResult(m_EnemyPower <= 0);
            co_return;
        }
        // From the second round on, this count selects the dialogue instead of the start panel,
        // and it is also handed to Exchange.
        m_CurTimes += 1;
    }
}

// Books the fight: spends the trainees, stores how the duel goes on, opens the result form and
// closes this one. BattleCo calls it once, as its last step.
void ChallengeForm::ShowResult(bool win)
{
    engine::SetActiveIfPresent(BtnClose, true);
    const int usedNum = m_ChildCounts[static_cast<std::size_t>(m_SelItemIndex)];
    // Measured against the second option's power: with 100 as full and 30 left, the fill is 0.3
    // and Outcome receives about 0.7 as the beaten share.
    const float enemyFill =
        m_Powers[1] > 0 ? static_cast<float>(m_EnemyPower) / static_cast<float>(m_Powers[1]) : 0.0f;
    // The crowd beaten is the share of the challenger's power the fight took away; the trainees
    // sent are used up, never more than the pool holds.
    const auto outcome = SmallGameRules::Outcome(
        1.0f - enemyFill, m_EnemyCount, SettingExtension::GetInnerTraineeCount(m_Club, m_ChildType), usedNum);
    SettingExtension::SetInnerTraineeCount(m_Club, m_ChildType, outcome.TraineesLeft);
    GameEntry::Event->Fire(this, ConsumeInnerTraineeEventArgs::Fill(m_ChildType, usedNum));
    if (m_Club == 2 && m_SelItemIndex == 0)
    {
        SettingExtension::SetMinOptionChallengeTimes(SettingExtension::GetMinOptionChallengeTimes() + 1);
    }
    // Read before either branch changes the stored number, as the report and the lose form need
    // the attempt just fought.
    const int attempt = SettingExtension::GetChallengeTimes(m_Club);
    if (win)
    {
        GameEntry::MobileSDK->SendEvent_Kick(attempt, m_SelItemIndex + 1, static_cast<int>(m_ChildType), 1,
                                             0);
        SettingExtension::SetChallengeTimes(m_Club, 1);
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm);
        GameEntry::Event->Fire(this, ChallengerGoneArgs::Fill());
        // Marks that no challenger is waiting, so the next opening draws a new kind and works out
        // a new crowd.
        SettingExtension::SetPrevChallengeType(m_Club, -1);
        SettingExtension::SetChallengeRestEnemy(m_Club, 0);
        framework::Log::Info("The duel is won with {0} trainees; {1} are left.", usedNum,
                             outcome.TraineesLeft);
    }
    else
    {
        // The kind and capacity stay stored after a defeat; only the attempt number and the
        // remaining crowd change, so the next opening resumes the same duel.
        SettingExtension::SetChallengeTimes(m_Club, attempt + 1);
        SettingExtension::SetChallengeRestEnemy(m_Club, outcome.Rest);
        framework::Log::Info(
            "The duel is lost with {0} trainees; the challenger's crowd: {1} beaten, {2} left.", usedNum,
            outcome.Killed, outcome.Rest);
        // Carries the attempt along because the stored number has just been raised. No report is
        // sent here: the lose form sends it once it is known whether a video reverses the defeat.
        UIExtension::OpenUIForm(
            *GameEntry::UI, UIFormId::ChallengeLoseForm,
            ChallengeLoseFormData{m_SelItemIndex + 1, attempt, outcome.Killed, outcome.Rest});
    }
    AnimateClose();
}

// Also serves a form closed in mid-fight, so everything the coroutine would have ended itself is
// ended here.
void ChallengeForm::OnClose(bool isShutdown, const std::any& userData)
{
    if (m_Listening)
    {
        m_Listening = false;
        GameEntry::Event->Unsubscribe(ChallengeItemSelectedArgs::EventId(), this);
    }
    // A fight cut off here has no result and uses up nothing.
    StopSequence(m_Battle);
    m_Battle = {};
    m_PinSweeping = false;
    // The stopped coroutine no longer reaches its own StopSound calls; ids already emptied are
    // passed over.
    StopSound(m_FogSoundId);
    StopSound(m_OurTauntSoundId);
    StopSound(m_EnemyTauntSoundId);
    engine::SetActiveIfPresent(LObject, false);
    engine::SetActiveIfPresent(RObject, false);
    engine::SetActiveIfPresent(BubbleObject, false);
    for (const auto* points : {&OurPoints, &EnemyPoints})
    {
        for (engine::Image* point : *points)
        {
            if (point == nullptr)
            {
                continue;
            }
            // The loser's figure was turned at the end of the fight; rewinding puts it back for
            // the next opening.
            if (engine::TweenAnimation* turn = engine::TweenAnimation::Find(*point->GetSceneObject(), "Turn"))
            {
                turn->DORewind();
            }
        }
    }
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// Picks one of ten lines at random, with both ends included, so the term runs from
// Challenge_OurDialog1 to Challenge_OurDialog10 for our side.
void ChallengeForm::BubbleTextAnim(engine::Text* text, const char* termFormat)
{
    if (text == nullptr)
    {
        return;
    }
    const std::string term =
        std::string(termFormat) + std::to_string(engine::Random::Shared().RangeInclusive(1, 10));
    const std::string line = LocalizationExtension::Translate(term);
    auto* typewriter = text->GetSceneObject()->GetComponent<engine::Typewriter>();
    if (typewriter == nullptr)
    {
        // Added at the first use when the template has none; later calls find it on the same
        // object.
        typewriter = text->GetSceneObject()->AddComponent<engine::Typewriter>();
    }
    typewriter->Play(line, 0.6f);
}

void ChallengeForm::OurBubbleTextAnim()
{
    BubbleTextAnim(OurDialogText, "Challenge_OurDialog");
}

void ChallengeForm::EnemyBubbleTextAnim()
{
    BubbleTextAnim(EnemyDialogText, "Challenge_EnemyDialog");
}

// The panel has no reference of its own and is reached as the parent of DebuffText, so moving that
// text in the template changes what BattleCo hides.
engine::SceneObject* ChallengeForm::PanelDebuff() const
{
    if (DebuffText == nullptr || DebuffText->GetSceneObject()->GetTransform()->Parent() == nullptr)
    {
        return nullptr;
    }
    return DebuffText->GetSceneObject()->GetTransform()->Parent()->GetSceneObject();
}

ChallengeItem* ChallengeForm::LastChallengeItem() const
{
    return ChallengeItems.empty() ? nullptr : ChallengeItems.back();
}

// With three tiles this holds at index 2. With nothing chosen the index is -1, and 0 is compared
// with 3.
bool ChallengeForm::IsLastChallengeItemSelected() const
{
    return m_SelItemIndex + 1 == static_cast<int>(ChallengeItems.size());
}

bool ChallengeForm::IsPinActive() const
{
    return Active(MPin);
}

bool ChallengeForm::IsPanelBattleShown() const
{
    return Active(PanelBattle);
}

float ChallengeForm::PinX() const
{
    return PinObject != nullptr ? PinObject->localPosition().x : 0.0f;
}

// Both limits are excluded, so a pin at exactly 10 is not in the middle. This test is separate
// from JudgePin, which decides the verdict.
bool ChallengeForm::IsPinOnMiddle() const
{
    const float x = PinX();
    return x > -10.0f && x < 10.0f;
}

engine::Vector3 ChallengeForm::GetBtnStartPosition() const
{
    return UIExtension::GuideHandPosition(BattleButton, {0.4f, 0.4f}, {0.0f, 0.0f});
}

engine::Vector3 ChallengeForm::GetBtnConfirmPosition() const
{
    return UIExtension::GuideHandPosition(ConfirmButton, {0.4f, 0.4f}, {0.0f, 0.0f}, true);
}

// ---- ChallengeWinForm ----

void ChallengeWinForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "AdButton", AdButton);
    refs.Bind(fields, "CoinText", CoinText);
}

void ChallengeWinForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (AdButton != nullptr)
    {
        AdButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // In the tutorial the tap pays at once; otherwise it only starts the video, and
                // AdEvent pays after it has played.
                if (SettingExtension::GetStepId() == kTutorialStep)
                {
                    Grant();
                    return;
                }
                GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ChallengeWinAd);
            });
    }
}

// Works out the reward once and keeps it in m_Coin, so the amount shown is the amount paid, even
// if the income changes while the form is open.
void ChallengeWinForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    const int club = ClubId();
    const auto limit = ArenaTables::ParamIntPair("Challenge_IncomeLimit", {300, 3600});
    const double perMinute = GameController::Instance().CalSingleMinuteRevenue();
    // Must be read before it is set to zero below, as the reward is based on it. The reset keeps
    // the same stay from being rewarded again.
    const int debuffSeconds = SettingExtension::GetChallengeDebuffTime(club);
    m_Coin = SmallGameRules::WinCoins(perMinute, debuffSeconds, limit.first, limit.second);
    framework::Log::Info(
        "The duel's reward: {0} coins for {1} s of the challenger's stay at {2} coins a minute.", m_Coin,
        debuffSeconds, perMinute);
    LocalizationExtension::SetPlainText(CoinText, Utilities::FormatFloatValue(m_Coin));
    SettingExtension::SetChallengeDebuffTime(club, 0);
    m_Open = true;
    AnimateOpen();
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::ChallengeWinAd);
}

// Shared by the tutorial tap and the video. m_Open falls before the coins are added, so one
// opening pays once at most.
void ChallengeWinForm::Grant()
{
    if (!m_Open)
    {
        return;
    }
    m_Open = false;
    framework::Log::Info("The duel's reward is paid: {0} coins.", m_Coin);
    GameController::Instance().AddCoin(m_Coin, true);
    AnimateClose();
}

void ChallengeWinForm::AdEvent(bool played, AdType adType)
{
    // Both tests are needed: the video must have been played, and it must be the one this form
    // asked for.
    if (played && adType == AdType::ChallengeWinAd)
    {
        Grant();
    }
}

void ChallengeWinForm::OnClose(bool isShutdown, const std::any& userData)
{
    // A video answered after the form has closed then finds Grant shut and pays nothing.
    m_Open = false;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

engine::Vector3 ChallengeWinForm::GetBtnAdPosition() const
{
    return UIExtension::GuideHandPosition(AdButton, {0.4f, 0.4f}, {0.0f, 0.0f});
}

// ---- ChallengeLoseForm ----

void ChallengeLoseForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "AdButton", AdButton);
    refs.Bind(fields, "KilledNumText", KilledNumText);
    refs.Bind(fields, "RestNumText", RestNumText);
}

void ChallengeLoseForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    if (AdButton != nullptr)
    {
        AdButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::ChallengeLoseAd);
            });
    }
}

void ChallengeLoseForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The pointer form of any_cast gives null for a missing or different type instead of throwing;
    // the form then opens with default values and a warning.
    const auto* data = std::any_cast<ChallengeLoseFormData>(&userData);
    m_Data = data != nullptr ? *data : ChallengeLoseFormData{};
    if (data == nullptr)
    {
        framework::Log::Warning("The duel's lose form opened without its data.");
    }
    LocalizationExtension::SetPlainText(KilledNumText, std::to_string(m_Data.Killed));
    LocalizationExtension::SetPlainText(RestNumText, std::to_string(m_Data.Rest));
    m_Open = true;
    AnimateOpen();
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::ChallengeLoseAd);
}

// Reverses the defeat after the video: the challenger leaves, the win form opens with its reward
// and the stored duel is cleared just as after a win in the fight. m_Open keeps a repeated answer
// from doing this twice.
void ChallengeLoseForm::AdEvent(bool played, AdType adType)
{
    if (!played || adType != AdType::ChallengeLoseAd || !m_Open)
    {
        return;
    }
    m_Open = false;
    const int club = ClubId();
    GameEntry::Event->Fire(this, ChallengerGoneArgs::Fill());
    AnimateClose();
    // Sent before the kind is set to -1 below, since it reads the stored one. The last two numbers
    // tell the endings apart: 1 and 0 for a win in the fight, 1 and 1 for one by video, 0 and 0
    // for an accepted defeat.
    GameEntry::MobileSDK->SendEvent_Kick(m_Data.CurRound, m_Data.Option,
                                         SettingExtension::GetPrevChallengeType(club), 1, 1);
    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ChallengeWinForm);
    SettingExtension::SetChallengeTimes(club, 1);
    SettingExtension::SetPrevChallengeType(club, -1);
    SettingExtension::SetChallengeRestEnemy(club, 0);
    framework::Log::Info("The lost duel is turned into a win by a video.");
}

void ChallengeLoseForm::OnBtnCloseClicked()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    // After a video has reversed the defeat m_Open is already false, so a tap while the form is
    // closing does not report a loss as well.
    if (m_Open)
    {
        GameEntry::MobileSDK->SendEvent_Kick(m_Data.CurRound, m_Data.Option,
                                             SettingExtension::GetPrevChallengeType(ClubId()), 0, 0);
    }
    m_Open = false;
    AnimateClose();
}

void ChallengeLoseForm::OnClose(bool isShutdown, const std::any& userData)
{
    // From here on a late video answer is ignored, and the stored duel stays as the defeat left
    // it.
    m_Open = false;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// ---- Registration ----

void RegisterChallengeComponents()
{
    // The registered names are separate strings, so renaming a class does not change the name it
    // is registered under.
    engine::ComponentRegistry::Register<ChallengeItem>("ChallengeItem");
    engine::ComponentRegistry::Register<ChallengeForm>("ChallengeForm");
    engine::ComponentRegistry::Register<ChallengeWinForm>("ChallengeWinForm");
    engine::ComponentRegistry::Register<ChallengeLoseForm>("ChallengeLoseForm");
}

} // namespace Pavondel2
