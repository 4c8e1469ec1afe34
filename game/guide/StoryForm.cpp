/*
 * Shows the story books of one club per page, lets the player claim a finished book's reward and
 * then types out its story with sound. SetUpPage fills m_Rows and the slots for m_CurSceneId, and
 * Select then shows the book at m_CurItemIndex as locked, claimable or replayable, so the two run
 * in that order. A claim, plain or doubled by a video, pays first and then starts the talk through
 * ShowStory. Each way out of a talk goes through StopTalk, which ends the timer, sound and typing
 * together and reports a talk that followed a claim. The video's answer may arrive after the
 * selection or page has changed, so its book is kept apart in m_AdStory.
 */
#include "game/guide/StoryForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/sound/SoundComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRStory.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>

namespace Pavondel2
{
namespace
{

constexpr const char* s_LockedTint = "#545454";
// Jade gained from a story book's reward, for the jade log.
constexpr int s_JadeSource = 8;

// Their locked text names no number.
bool TakesTargetParameter(int storyId)
{
    return storyId != 15 && storyId != 16 && storyId != 23;
}

// Their hint is about the book itself, not the club it belongs to.
bool ShowsRewardHint(int storyId)
{
    static constexpr std::array ids{1, 9, 10, 11, 15, 19, 22};
    return std::ranges::find(ids, storyId) != ids.end();
}

// Null when the table is missing or has no such row; NextPage takes null as the end of the clubs.
const DRMap* MapRow(int id)
{
    const auto* maps = GameEntry::DataTable->GetDataTable<DRMap>();
    return maps != nullptr ? maps->GetDataRow(id) : nullptr;
}

// Adds a listener without removing earlier ones, so a second call for the same button would run
// both actions. That is why the form binds in OnInit and not at each opening.
void BindClick(engine::Button* button, std::function<void()> action)
{
    if (button == nullptr)
    {
        return;
    }
    button->onClick().AddListener(
        [action = std::move(action)]
        {
            SoundExtension::PlaySound(Constant::Sound::ButtonTap);
            action();
        });
}

// The lower right of a rectangle, a little inside: where the tutorial's hand touches it.
engine::Vector3 InnerCorner(const engine::Component* part, float fraction)
{
    // With a centred pivot, a 200 by 100 rectangle at scale 1 and a fraction of 0.4 gives an
    // offset of 80 right and 40 down, where the corner itself lies at 100 and 50. A part without a
    // RectTransform counts as size zero and yields its own position.
    if (part == nullptr)
    {
        return {};
    }
    const engine::Transform* transform = part->GetTransform();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(transform);
    const engine::Vector3 scale = transform->lossyScale();
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    const float height = rect != nullptr ? rect->rect().height : 0.0f;
    return transform->position() +
           engine::Vector3(width * fraction * scale.x, -height * fraction * scale.y, 0.0f);
}

} // namespace

void StoryBookItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "SelfButton", SelfButton);
    refs.Bind(fields, "Spark", Spark);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "Tip", Tip);
    refs.Bind(fields, "BookIcon", BookIcon);
}

void StoryBookItem::SetOnSelect(std::function<void(StoryBookItem&)> onSelect)
{
    if (SelfButton == nullptr)
    {
        return;
    }
    // Clears the button first, so a new callback replaces the old one; a listener added to this
    // button elsewhere is lost too.
    SelfButton->onClick().RemoveAllListeners();
    SelfButton->onClick().AddListener(
        [this, onSelect = std::move(onSelect)]
        {
            SoundExtension::PlaySound(Constant::Sound::ButtonTap);
            onSelect(*this);
        });
}

void StoryBookItem::SetData(const DRStory& story, int index)
{
    // Keeps a pointer to the row, so the row must outlive its use by this item.
    m_StoryData = &story;
    m_Index = index;
    LocalizationExtension::SetTerm(NameText, story.BookName());
    // Worked out only here and kept: progress made later shows once SetData runs again.
    // StoryForm::Select reads this same value through IsUnlock, so the slot and the detail panel
    // agree.
    m_IsUnlock = Utilities::GetStoryCompletedCount(story) >= story.Target();
    if (BookIcon != nullptr)
    {
        BookIcon->SetSprite("UI", story.BookIcon());
        BookIcon->SetColor(m_IsUnlock ? engine::Color::White() : Utilities::ParseColor(s_LockedTint));
    }
    // The mark means a reward is waiting: the book is unlocked and not yet claimed.
    engine::SetActiveIfPresent(Tip, m_IsUnlock && !SettingExtension::IsStoryRewardGet(story.Id()));
}

void StoryBookItem::HideTip()
{
    engine::SetActiveIfPresent(Tip, false);
}

void StoryBookItem::SelectItem(bool selected)
{
    if (Spark != nullptr)
    {
        Spark->SetEnabled(selected);
    }
}

engine::Vector3 StoryBookItem::GetTouchPosition() const
{
    // UI space is the reference screen, so no canvas scale applies.
    return GetTransform()->position() + engine::Vector3(50.0f, -50.0f, 0.0f);
}

void StoryForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ReturnButton", ReturnButton);
    refs.Bind(fields, "CallObject", CallObject);
    refs.Bind(fields, "Carpet", Carpet);
    refs.Bind(fields, "PanelShow", PanelShow);
    refs.Bind(fields, "PanelSpeak", PanelSpeak);
    refs.Bind(fields, "BookIcon", BookIcon);
    refs.Bind(fields, "BookNameText", BookNameText);
    refs.Bind(fields, "UnlockText", UnlockText);
    refs.Bind(fields, "UnlockSlider", UnlockSlider);
    refs.Bind(fields, "CloseButton", CloseButton);
    refs.Bind(fields, "ContentText", ContentText);
    refs.Bind(fields, "SkipButton", SkipButton);
    refs.Bind(fields, "ChapText", ChapText);
    refs.Bind(fields, "NextButton", NextButton);
    refs.Bind(fields, "PreviousButton", PreviousButton);
    refs.Bind(fields, "ReplayButton", ReplayButton);
    if (const auto it = fields.find("StoryBooks"); it != fields.end() && it->is_array())
    {
        // Paths beyond SlotCount are ignored, and an entry that is no string leaves its slot
        // unbound; the code below therefore checks each slot for null.
        for (std::size_t i = 0; i < std::min<std::size_t>(it->size(), SlotCount); ++i)
        {
            if ((*it)[i].is_string())
            {
                refs.BindPath((*it)[i].get<std::string>(), "StoryBooks", StoryBooks[i]);
            }
        }
    }
    refs.Bind(fields, "RewardText", RewardText);
    refs.Bind(fields, "RewardPanel", RewardPanel);
    refs.Bind(fields, "LockedPanel", LockedPanel);
    refs.Bind(fields, "RewardButton", RewardButton);
    refs.Bind(fields, "AdButton", AdButton);
    // A missing field keeps the value the member already has.
    JadeIcon = fields.value("JadeIcon", JadeIcon);
    CoinIcon = fields.value("CoinIcon", CoinIcon);
    refs.Bind(fields, "ProgressText", ProgressText);
    refs.Bind(fields, "BookIcon2", BookIcon2);
    refs.Bind(fields, "BookNameText2", BookNameText2);
    refs.Bind(fields, "SceneText", SceneText);
}

void StoryForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    BindClick(ReturnButton, [this] { Close(); });
    BindClick(RewardButton, [this] { Claim(1); });
    BindClick(AdButton,
              [this]
              {
                  // Remembered before the video is requested, because the player may choose
                  // another book or page before AdEvent brings the answer. Claim(2) then pays this
                  // book and not the selected one.
                  m_AdStory = SelectedStory();
                  GameEntry::MobileSDK->ShowRewardVideo(*this, AdType::StoryDoubleReward);
              });
    BindClick(ReplayButton, [this] { Replay(); });
    // Ends the talk but leaves PanelSpeak open with the whole text, so the player can still read
    // it; CloseButton also returns to the details.
    BindClick(SkipButton, [this] { StopTalk(); });
    BindClick(CloseButton,
              [this]
              {
                  StopTalk();
                  ShowDetails();
              });
    // Matters when the page does not change, as when the next club is locked: ShowPage then never
    // gets to stop the talk, and the tap completes the text being typed. After a real page change
    // the typing is already complete and this does nothing.
    const auto completeTyping = [this]
    {
        if (m_ContentTweener != nullptr && m_ContentTweener->IsPlaying())
        {
            m_ContentTweener->Complete();
        }
    };
    BindClick(NextButton,
              [this, completeTyping]
              {
                  NextPage();
                  completeTyping();
              });
    BindClick(PreviousButton,
              [this, completeTyping]
              {
                  PreviousPage();
                  completeTyping();
              });
    for (StoryBookItem* item : StoryBooks)
    {
        if (item != nullptr)
        {
            // The index is read at the tap, not at binding, so the listener stays right when
            // SetUpPage refills the slots for another club.
            item->SetOnSelect([this](StoryBookItem& selected) { SelectSlot(selected.Index()); });
        }
    }
    if (ContentText != nullptr)
    {
        m_ContentTweener = ContentText->GetSceneObject()->GetComponent<engine::Typewriter>();
        if (m_ContentTweener == nullptr)
        {
            m_ContentTweener = ContentText->GetSceneObject()->AddComponent<engine::Typewriter>();
        }
    }
}

void StoryForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // Reset before SetUpPage, which highlights the slot at this index.
    m_CurItemIndex = 0;
    m_CurSceneId = SettingExtension::GetCurrentClubId();
    engine::SetActiveIfPresent(CallObject, false);
    SetUpPage();
    // No book was being told before, so there is none to report.
    Select(nullptr);
    ShowDetails();
    m_IsRewardShow = false;
    GameEntry::MobileSDK->ReportRewardButtonShow(AdType::StoryDoubleReward);
}

void StoryForm::OnClose(bool isShutdown, const std::any& userData)
{
    // A video still playing keeps its book: its answer pays that book even with the page closed.
    StopTalk(SelectedStory(), true);
    UGuiForm::OnClose(isShutdown, userData);
}

const DRStory* StoryForm::SelectedStory() const
{
    // A negative index turns into a huge unsigned one, so this single comparison rejects both
    // ends. On a page without books the answer is null for each index.
    const auto index = static_cast<std::size_t>(m_CurItemIndex);
    return index < m_Rows.size() ? m_Rows[index] : nullptr;
}

engine::Vector3 StoryForm::GetBtnRewardPosition() const
{
    return InnerCorner(RewardButton, 0.4f);
}

void StoryForm::SetUpPage()
{
    m_Rows.clear();
    if (const auto* table = GameEntry::DataTable->GetDataTable<DRStory>())
    {
        m_Rows = table->GetDataRows([this](const DRStory& row) { return row.Scene() == m_CurSceneId; });
    }
    // Slot i shows row i. With three rows, slots 0 to 2 are filled and the others are switched
    // off.
    for (int i = 0; i < SlotCount; ++i)
    {
        StoryBookItem* item = StoryBooks[static_cast<std::size_t>(i)];
        if (item == nullptr)
        {
            continue;
        }
        const bool shown = static_cast<std::size_t>(i) < m_Rows.size();
        item->GetSceneObject()->SetActive(shown);
        if (shown)
        {
            item->SetData(*m_Rows[static_cast<std::size_t>(i)], i);
            item->SelectItem(i == m_CurItemIndex);
        }
    }
    // Returns before front() is called on an empty list; the carpet and chapter title stay as they
    // were.
    if (m_Rows.empty())
    {
        framework::Log::Warning("Club {0} has no story books.", m_CurSceneId);
        return;
    }
    // The carpet and chapter title belong to the whole page but are stored with the books, so the
    // first row supplies them.
    const DRStory& first = *m_Rows.front();
    if (Carpet != nullptr)
    {
        Carpet->SetSprite("Scene", first.CarpetIcon());
    }
    LocalizationExtension::SetTerm(ChapText, first.Chap());
    for (engine::Image* icon : {BookIcon, BookIcon2})
    {
        if (icon != nullptr)
        {
            icon->SetSprite("UI", first.BookIcon());
        }
    }
}

void StoryForm::Select(const DRStory* previous)
{
    // The caller has already moved m_CurItemIndex, so the book that was being told must be handed
    // in for the report; null means there is none.
    StopTalk(previous, true);
    const DRStory* story = SelectedStory();
    // A club without books shows an empty page: nothing to claim or read.
    engine::SetActiveIfPresent(LockedPanel, false);
    // All three are hidden first, and then just one is shown: LockedPanel for a locked book,
    // RewardPanel for an unclaimed one, ReplayButton for a claimed one.
    engine::SetActiveIfPresent(ReplayButton, false);
    engine::SetActiveIfPresent(RewardPanel, false);
    if (story == nullptr)
    {
        LocalizationExtension::SetPlainText(BookNameText, "");
        LocalizationExtension::SetPlainText(BookNameText2, "");
        return;
    }
    LocalizationExtension::SetTerm(BookNameText, story->BookName());
    LocalizationExtension::SetTerm(BookNameText2, story->BookName());
    const int count = Utilities::GetStoryCompletedCount(*story);
    const StoryBookItem* item = StoryBooks[static_cast<std::size_t>(m_CurItemIndex)];
    // Uses the slot's stored answer; the count decides only when the slot is not bound.
    const bool unlocked = item != nullptr ? item->IsUnlock() : count >= story->Target();
    if (unlocked)
    {
        const bool taken = SettingExtension::IsStoryRewardGet(story->Id());
        engine::SetActiveIfPresent(ReplayButton, taken);
        engine::SetActiveIfPresent(RewardPanel, !taken);
        if (!taken && RewardPanel != nullptr)
        {
            // Type 1 is coins and any other value is jade, the same split Claim uses to pay.
            RewardPanel->SetSprite("UI", story->RewardType() == 1 ? CoinIcon : JadeIcon);
        }
        LocalizationExtension::SetPlainText(RewardText, Utilities::FormatFloatValue(story->RewardValue()));
        return;
    }
    engine::SetActiveIfPresent(LockedPanel, true);
    LocalizationExtension::SetTerm(UnlockText, story->Unlock());
    // A count of 3 with a target of 5 reads "3/5" and fills the slider to 0.6.
    LocalizationExtension::SetPlainText(ProgressText,
                                        std::to_string(count) + "/" + std::to_string(story->Target()));
    if (UnlockSlider != nullptr)
    {
        // Nothing to reach reads as reached.
        UnlockSlider->SetFillAmount(
            story->Target() > 0 ? static_cast<float>(count) / static_cast<float>(story->Target()) : 1.0f);
    }
    if (UnlockText != nullptr && TakesTargetParameter(story->Id()))
    {
        LocalizationExtension::SetParameterValueInt(*UnlockText, story->Target());
    }
    if (ShowsRewardHint(story->Id()))
    {
        LocalizationExtension::SetTerm(SceneText, "Story_Tips2");
    }
    else
    {
        LocalizationExtension::SetTerm(SceneText, "Story_Tips1");
        // The parameter is inserted as plain text, so the club's name is translated first.
        const DRMap* map = MapRow(story->Scene());
        if (SceneText != nullptr && map != nullptr)
        {
            LocalizationExtension::SetParameterValueString(*SceneText,
                                                           LocalizationExtension::Translate(map->Name()));
        }
    }
}

void StoryForm::SelectSlot(int index)
{
    // A tap on the book already selected changes nothing, so it does not interrupt a talk in
    // progress.
    if (index == m_CurItemIndex || index < 0 || static_cast<std::size_t>(index) >= m_Rows.size())
    {
        return;
    }
    // Taken before the index moves; afterwards SelectedStory would name the new book and the
    // report would go to the wrong one.
    const DRStory* previous = SelectedStory();
    m_CurItemIndex = index;
    for (std::size_t i = 0; i < m_Rows.size() && i < StoryBooks.size(); ++i)
    {
        if (StoryBooks[i] != nullptr)
        {
            StoryBooks[i]->SelectItem(static_cast<int>(i) == index);
        }
    }
    Select(previous);
    ShowDetails();
}

void StoryForm::ShowDetails()
{
    engine::SetActiveIfPresent(PanelShow, true);
    engine::SetActiveIfPresent(PanelSpeak, false);
}

void StoryForm::Claim(int factor)
{
    // A doubled claim pays the book its video was asked for; without a request it pays nothing.
    const DRStory* story = factor > 1 ? m_AdStory : SelectedStory();
    // Cleared before the checks, so one request pays at most once. A plain claim drops a pending
    // request as well.
    m_AdStory = nullptr;
    // Checked again at payment, because a video's answer comes later than the tap and the reward
    // may have been taken since.
    if (story == nullptr || SettingExtension::IsStoryRewardGet(story->Id()) ||
        Utilities::GetStoryCompletedCount(*story) < story->Target())
    {
        return;
    }
    // Marks the coming talk as the one that follows a claim, so StopTalk reports it. ShowStory
    // must leave this flag alone.
    m_IsRewardShow = true;
    // A reward of 50 with a factor of 2 pays 100.
    const double value = static_cast<double>(story->RewardValue()) * factor;
    if (story->RewardType() == 1)
    {
        GameController::Instance().AddCoin(value, true);
    }
    else
    {
        GameController::Instance().AddJadeCoin(value, s_JadeSource, true);
    }
    SettingExtension::GetStoryReward(story->Id());
    framework::Log::Info("Story book {0} paid x{1}: {2}.", story->Id(), factor, value);
    // If book A's video ends while book B is selected, A has been paid above, but B's panels stay
    // as they are and no talk starts.
    if (!Available() || story != SelectedStory())
    {
        // The video answer came after the page closed or another book was chosen: only its mark goes.
        if (const auto it = std::ranges::find(m_Rows, story); it != m_Rows.end())
        {
            if (StoryBookItem* item = StoryBooks[static_cast<std::size_t>(it - m_Rows.begin())])
            {
                item->HideTip();
            }
        }
        m_IsRewardShow = false;
        return;
    }
    // Brings the panel to the state Select would show for a claimed book, without calling Select,
    // which would stop the talk and clear m_IsRewardShow.
    engine::SetActiveIfPresent(RewardPanel, false);
    engine::SetActiveIfPresent(ReplayButton, true);
    if (StoryBookItem* item = StoryBooks[static_cast<std::size_t>(m_CurItemIndex)])
    {
        item->HideTip();
    }
    ShowStory(*story);
}

void StoryForm::AdEvent(bool played, AdType adType)
{
    // A video that was not played to its reward pays nothing; m_AdStory then stays set until the
    // next request or claim replaces or clears it.
    if (played && adType == AdType::StoryDoubleReward)
    {
        Claim(2);
    }
}

void StoryForm::Replay()
{
    // A repeated telling is not reported, so the flag is lowered before the talk starts.
    m_IsRewardShow = false;
    if (const DRStory* story = SelectedStory())
    {
        ShowStory(*story);
    }
}

void StoryForm::ShowStory(const DRStory& story)
{
    // The old timer has to go first, or it would run out during the new talk and end it early.
    StopSequence(m_TalkSequence);
    engine::SetActiveIfPresent(PanelShow, false);
    engine::SetActiveIfPresent(PanelSpeak, true);
    engine::SetActiveIfPresent(CallObject, true);
    m_Talking = true;
    // The handle is overwritten below, after which the earlier sound could no longer be stopped
    // from here.
    if (m_SoundId.has_value())
    {
        GameEntry::Sound->StopSound(*m_SoundId);
    }
    m_SoundId = SoundExtension::PlaySound(Constant::Sound::StoryTalk);
    const std::string text = LocalizationExtension::Translate(story.Story());
    // The length is counted on visible characters, so formatting marks add no time. The typing and
    // TalkCor use the same duration, which lets text, sound and sequence end together.
    const float seconds = static_cast<float>(engine::RichText::VisibleLength(text)) * SecondsPerCharacter;
    if (m_ContentTweener != nullptr)
    {
        m_ContentTweener->Play(text, seconds);
    }
    m_TalkSequence = StartSequence(TalkCor(seconds));
}

engine::Sequence StoryForm::TalkCor(float seconds)
{
    // Reached only when nobody interrupts, hence the report with skipped as false. StopTalk stops
    // m_TalkSequence, which is this sequence, so the call stays the last statement.
    co_await engine::WaitForSeconds(seconds);
    StopTalk(SelectedStory(), false);
}

// For the buttons and page changes: the selected book is the one being told, and the talk counts
// as skipped.
void StoryForm::StopTalk()
{
    StopTalk(SelectedStory(), true);
}

void StoryForm::StopTalk(const DRStory* story, bool skipped)
{
    // Each step below copes with nothing being told, so callers need not check m_Talking first.
    StopSequence(m_TalkSequence);
    m_TalkSequence = {};
    m_Talking = false;
    engine::SetActiveIfPresent(CallObject, false);
    if (m_SoundId.has_value())
    {
        GameEntry::Sound->StopSound(*m_SoundId);
        // Emptied so that a later call does not stop the same handle twice.
        m_SoundId.reset();
    }
    if (m_ContentTweener != nullptr && m_ContentTweener->IsPlaying())
    {
        m_ContentTweener->Complete();
    }
    // Sent at most once for each claim, because the flag drops right after. A skip tapped when the
    // talk has already run out therefore adds no second report.
    if (m_IsRewardShow && story != nullptr)
    {
        GameEntry::MobileSDK->SendEvent_StoryTalk(story->Id(), skipped);
    }
    m_IsRewardShow = false;
}

void StoryForm::ShowPage(int sceneId)
{
    if (sceneId == m_CurSceneId)
    {
        return;
    }
    // Has to run while m_Rows still holds the old club, since it looks up the book to report
    // there. The StopTalk inside Select then finds nothing left to report.
    StopTalk();
    m_CurSceneId = sceneId;
    m_CurItemIndex = 0;
    SetUpPage();
    Select(nullptr);
    ShowDetails();
}

void StoryForm::NextPage()
{
    int id = m_CurSceneId + 1;
    // Past the last club the pages wrap round: with clubs 1 to 5, going on from 5 asks for 6,
    // finds no row and lands on 1.
    if (MapRow(id) == nullptr)
    {
        id = 1;
    }
    // Club 1 is exempt from the lock check, so wrapping round always works. For another locked
    // club the page stays and a message appears, with the key "Scene4_Unlock" for club 4.
    if (id != 1 && !SettingExtension::IsMapUnlocked(id))
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, "Scene" + std::to_string(id) + "_Unlock");
        return;
    }
    ShowPage(id);
}

void StoryForm::PreviousPage()
{
    // Going back by one makes no lock check; only the wrap from club 1 below looks for an unlocked
    // club.
    if (m_CurSceneId != 1)
    {
        ShowPage(m_CurSceneId - 1);
        return;
    }
    int id = 0;
    if (const auto* maps = GameEntry::DataTable->GetDataTable<DRMap>())
    {
        const std::vector<const DRMap*> rows = maps->GetAllDataRows();
        // Searched from the end, so the last unlocked row in table order wins: with clubs 1 to 5
        // and the first three unlocked, club 1 leads back to 3.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            if (SettingExtension::IsMapUnlocked((*it)->Id()))
            {
                id = (*it)->Id();
                break;
            }
        }
    }
    // Zero means no unlocked club was found and the page stays. If only club 1 is unlocked,
    // ShowPage returns at once because that page is already shown.
    if (id > 0)
    {
        ShowPage(id);
    }
}

} // namespace Pavondel2
