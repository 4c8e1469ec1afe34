/*
 * Plays a club's opening dialogue as one sequence that waits for taps. OnOpen picks the rows whose
 * scene is the given club and starts Play, while the buttons' handler OnSkip steers it from
 * outside through m_Playing and m_Finished. Play lowers m_Playing before it waits, and OnSkip
 * raises it to let the next line start. Once m_Finished is set after the last line, the next tap
 * saves and closes. OnClose stops the sequence and resets this state for the next opening.
 */
#include "game/guide/MainStoryForm.h"

#include "engine/assets/AssetFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Typewriter.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRMainStory.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/MobileSDKComponent.h"

namespace Pavondel2
{
namespace
{
// Sorts above every other form, whatever its UI group.
constexpr int s_DepthAboveAll = 2990;
constexpr const char* s_ListenerTint = "#6a6a6a";

// An empty name leaves the image as it was, as for the second portrait in a story of one line. The
// native size is applied after the sprite because it comes from that sprite.
void LoadPortrait(engine::Image* image, const std::string& spriteName)
{
    if (image == nullptr || spriteName.empty())
    {
        return;
    }
    image->SetSprite("UI", spriteName);
    image->SetNativeSize();
}
} // namespace

void MainStoryForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgRole1", ImgRole1);
    refs.Bind(fields, "ImgRole2", ImgRole2);
    refs.Bind(fields, "ImgBoard", ImgBoard);
    refs.Bind(fields, "TxtRole", TxtRole);
    refs.Bind(fields, "TxtContent", TxtContent);
    refs.Bind(fields, "BtnSkip", BtnSkip);
}

void MainStoryForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    m_MainButton = GetSceneObject()->GetComponent<engine::Button>();
    // Both buttons share one handler, so BtnSkip moves on by one step like any other tap and does
    // not jump to the end.
    for (engine::Button* button : {m_MainButton, BtnSkip})
    {
        if (button != nullptr)
        {
            button->onClick().AddListener([this] { OnSkip(); });
        }
    }
    m_RoleDisabledColor = engine::ParseHexColor(s_ListenerTint).value_or(engine::Color::White());
    auto find = [](engine::Component* part)
    { return part != nullptr ? engine::TweenAnimation::Find(*part->GetSceneObject(), ShowTween) : nullptr; };
    m_AnimationRoleShow1 = find(ImgRole1);
    m_AnimationRoleShow2 = find(ImgRole2);
    m_AnimationBoardShow = find(ImgBoard);
    m_AnimationTextShow = find(TxtRole);
    if (TxtContent != nullptr)
    {
        m_AnimationChangeText = TxtContent->GetSceneObject()->GetComponent<engine::Typewriter>();
        if (m_AnimationChangeText == nullptr)
        {
            m_AnimationChangeText = TxtContent->GetSceneObject()->AddComponent<engine::Typewriter>();
        }
    }
}

void MainStoryForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the data is no int; the id
    // is then 0.
    const int* clubId = std::any_cast<int>(&userData);
    m_MapId = clubId != nullptr ? *clubId : 0;
    m_Stories.clear();
    m_Finished = false;
    m_Playing = false;
    m_Line = -1;
    if (const auto* table = GameEntry::DataTable->GetDataTable<DRMainStory>())
    {
        m_Stories = table->GetDataRows([this](const DRMainStory& row) { return row.Scene() == m_MapId; });
    }
    if (m_Stories.empty())
    {
        // Nothing to tell: the player must not be held behind an empty board.
        framework::Log::Warning("Club {0} has no opening story lines.", m_MapId);
        StartSequence(CloseEmpty());
        return;
    }
    // The first two rows decide who stands where: the first icon goes to ImgRole1, the second to
    // ImgRole2.
    m_ImgRoleName1 = m_Stories[0]->RoleIcon();
    m_ImgRoleName2 = m_Stories.size() > 1 ? m_Stories[1]->RoleIcon() : std::string();
    LoadPortrait(ImgRole1, m_ImgRoleName1);
    LoadPortrait(ImgRole2, m_ImgRoleName2);
    StartSequence(Play());
}

engine::Sequence MainStoryForm::CloseEmpty()
{
    // Closed in the next frame, once the opening has finished.
    co_await engine::WaitForSeconds(0.0f);
    Close();
}

engine::Sequence MainStoryForm::Show(engine::TweenAnimation* animation)
{
    // A completed animation is passed over, so a speaker's later lines start typing without a new
    // entrance.
    if (animation != nullptr && !animation->IsComplete())
    {
        animation->DORestart();
        co_await animation->WaitForCompletion();
    }
}

engine::Sequence MainStoryForm::Play()
{
    for (size_t i = 0; i < m_Stories.size(); ++i)
    {
        const DRMainStory& row = *m_Stories[i];
        // Rows with icons A, B, A, C give false, true, false, false: whoever is not the second
        // name speaks from ImgRole1.
        const bool second = !m_ImgRoleName2.empty() && row.RoleIcon() == m_ImgRoleName2;
        engine::Image* speaker = second ? ImgRole2 : ImgRole1;
        engine::Image* listener = second ? ImgRole1 : ImgRole2;
        if (speaker != nullptr && speaker->color() == m_RoleDisabledColor)
        {
            speaker->SetColor(m_RoleNormalColor);
        }
        if (listener != nullptr && listener->color() == m_RoleNormalColor)
        {
            listener->SetColor(m_RoleDisabledColor);
        }

        co_await Show(second ? m_AnimationRoleShow2 : m_AnimationRoleShow1);
        co_await Show(m_AnimationBoardShow);
        co_await Show(m_AnimationTextShow);

        if (TxtRole != nullptr)
        {
            LocalizationExtension::SetTerm(*TxtRole, row.RoleName());
        }
        // Set after the show animations, so CurrentLine still gives the previous line while they
        // run.
        m_Line = static_cast<int>(i);
        if (m_AnimationChangeText != nullptr)
        {
            m_AnimationChangeText->Play(LocalizationExtension::Translate(row.DialogKey()), TypeSeconds);
            co_await engine::WaitWhile([this] { return m_AnimationChangeText->IsPlaying(); });
        }

        if (i + 1 < m_Stories.size())
        {
            // A tap during the animations or the typing has already raised m_Playing. Lowering it
            // here drops that tap, so the one that completes a line does not also skip past it.
            m_Playing = false;
            co_await engine::WaitUntil([this] { return m_Playing; });
        }
        if (row.Id() == 1 && GameEntry::MobileSDK != nullptr)
        {
            GameEntry::MobileSDK->SendEvent_GuideTalk();
        }
    }
    m_Finished = true;
}

void MainStoryForm::OnSkip()
{
    if (m_Finished)
    {
        // Must come before Close, because OnClose sets m_MapId back to 0.
        SettingExtension::SetIsStoryFinished(m_MapId, true);
        // At once: a story read to the end is never shown again, even if the game is killed next.
        GameEntry::Setting->Save();
        Close();
        return;
    }
    if (Typing())
    {
        m_AnimationChangeText->Complete();
    }
    if (!m_Playing)
    {
        m_Playing = true;
    }
}

bool MainStoryForm::Typing() const
{
    return m_AnimationChangeText != nullptr && m_AnimationChangeText->IsPlaying();
}

void MainStoryForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Stopped first, since Play walks m_Stories and must not resume once the rows are cleared
    // below.
    StopAllSequences();
    m_Finished = false;
    m_Playing = false;
    m_MapId = 0;
    m_Line = -1;
    m_Stories.clear();
    for (engine::TweenAnimation* animation :
         {m_AnimationRoleShow1, m_AnimationRoleShow2, m_AnimationBoardShow, m_AnimationTextShow})
    {
        if (animation != nullptr)
        {
            // Rewound so that Show plays it again at the next opening instead of passing it over
            // as complete.
            animation->DORewind();
        }
    }
    if (m_AnimationChangeText != nullptr)
    {
        m_AnimationChangeText->Stop();
    }
    if (TxtContent != nullptr)
    {
        TxtContent->SetText({});
    }
    UGuiForm::OnClose(isShutdown, userData);
}

int MainStoryForm::CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth)
{
    (void)uiGroupDepth;
    (void)depthInUIGroup;
    // The result is a difference: added to oldDepth it gives OriginalDepth() + 2990. With an
    // original depth of 0 and an old depth of 100 it is 2890.
    return OriginalDepth() + s_DepthAboveAll - oldDepth;
}

} // namespace Pavondel2
