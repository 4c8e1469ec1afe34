/*
 * Shows a popup with a text, an experience gain or a list of resource gains, and closes it when
 * its "Close" tween completes. OnInit finds the tweens and records the book image's authored look.
 * OnOpen copies the message, shows the one panel that fits and restarts the "Show" tween. OnClose
 * undoes what an opening changed, so the form can be opened again. The book icon arrives through a
 * callback, and a token held by the form decides whether it may still be applied.
 */
#include "game/frame/ui/MessageForm.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "game/data/rows/DRBook.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/Utilities.h"

namespace Pavondel2
{
namespace
{
void SetShown(engine::SceneObject* object, bool shown)
{
    if (object != nullptr)
    {
        object->SetActive(shown);
    }
}

// Switches the whole object the part sits on, so other components and children there go with it.
void SetShown(engine::Component* part, bool shown)
{
    if (part != nullptr)
    {
        part->GetSceneObject()->SetActive(shown);
    }
}

// "+{0}" of the amount when there is a gain, else the line is hidden.
void ShowGain(engine::Text* text, double amount)
{
    if (text == nullptr)
    {
        return;
    }
    // Zero and negative amounts both count as no gain.
    const bool shown = amount > 0.0;
    text->GetSceneObject()->SetActive(shown);
    if (shown)
    {
        text->SetText(engine::Format("+{0}", Utilities::FormatFloatValue(amount)));
    }
}
} // namespace

void MessageForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "PanelContent", PanelContent);
    refs.Bind(fields, "TxtMessage", TxtMessage);
    refs.Bind(fields, "PanelResources", PanelResources);
    refs.Bind(fields, "TxtCoin", TxtCoin);
    refs.Bind(fields, "TxtJadeCoin", TxtJadeCoin);
    refs.Bind(fields, "ImgBook", ImgBook);
    refs.Bind(fields, "TxtBookCount", TxtBookCount);
    refs.Bind(fields, "PanelExp", PanelExp);
    refs.Bind(fields, "ExpText", ExpText);
}

void MessageForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (PanelContent != nullptr)
    {
        m_AnimationShow = engine::TweenAnimation::Find(*PanelContent, "Show");
    }
    if (engine::TweenAnimation* closing = engine::TweenAnimation::Find(*GetSceneObject(), "Close"))
    {
        // Bound once in OnInit and kept for later openings.
        closing->SetOnComplete([this] { Close(); });
    }
    if (ImgBook != nullptr)
    {
        // Both the names and the sprite itself are kept, because OnClose prefers the sprite and
        // falls back on the names when there was none.
        m_OriginalBookAtlas = ImgBook->atlasName();
        m_OriginalBookSpriteName = ImgBook->spriteName();
        m_OriginalBookSprite = ImgBook->sharedSprite();
    }
}

void MessageForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    // Matches a MessageData held by value; a pointer to one counts as no data.
    const auto* data = std::any_cast<MessageData>(&userData);
    if (data == nullptr)
    {
        // The callers always pass a MessageData; anything else shows nothing.
        framework::Log::Warning("Message form opened without message data.");
        m_Data = MessageData();
        SetShown(TxtMessage, false);
        SetShown(PanelResources, false);
        SetShown(PanelExp, false);
        return;
    }
    // Copied, so the form does not depend on the opener's object after this call.
    m_Data = *data;

    // The order of the tests settles the kind, with gains as the fallback. Experience of 0 and no
    // term therefore lands in the resources branch, where each zero gain hides its own line.
    if (!m_Data.Term().empty())
    {
        SetShown(TxtMessage, true);
        SetShown(PanelResources, false);
        SetShown(PanelExp, false);
        if (TxtMessage != nullptr)
        {
            LocalizationExtension::SetTerm(*TxtMessage, m_Data.Term());
            // Tests whether a parameter was given, not its number, so a parameter of 0 is still
            // applied.
            if (m_Data.TermParameter())
            {
                LocalizationExtension::SetParameterValueInt(*TxtMessage, *m_Data.TermParameter());
            }
            if (!m_Data.TermParameterStr().empty())
            {
                LocalizationExtension::SetParameterValueString(*TxtMessage, m_Data.TermParameterStr());
            }
        }
    }
    else if (m_Data.Exp() > 0)
    {
        SetShown(TxtMessage, false);
        SetShown(PanelResources, false);
        SetShown(PanelExp, true);
        if (ExpText != nullptr)
        {
            ExpText->SetText(engine::Format("+{0}", Utilities::FormatFloatValue(m_Data.Exp())));
        }
    }
    else
    {
        SetShown(TxtMessage, false);
        SetShown(PanelExp, false);
        SetShown(PanelResources, true);
        ShowResources();
    }

    if (m_AnimationShow != nullptr)
    {
        // Comes last, so the panels are already chosen when the animation starts over.
        m_AnimationShow->DORestart();
    }
}

void MessageForm::ShowResources()
{
    ShowGain(TxtCoin, m_Data.Coin());
    ShowGain(TxtJadeCoin, m_Data.JadeCoin());

    // Id 0 stands for no book, and an id without a table row loads nothing; in both cases the
    // image keeps the look it had.
    if (m_Data.BookId() != 0 && ImgBook != nullptr)
    {
        const auto* books = GameEntry::DataTable->GetDataTable<DRBook>();
        const DRBook* book = books != nullptr ? books->GetDataRow(m_Data.BookId()) : nullptr;
        if (book != nullptr)
        {
            // A new token per opening: an icon that arrives after the form closed, reopened or was
            // destroyed is dropped.
            m_BookLoadToken = std::make_shared<int>(0);
            // The callback gets a weak reference, which leaves the form as the token's sole owner:
            // resetting or replacing m_BookLoadToken is enough to expire it.
            std::weak_ptr<int> token = m_BookLoadToken;
            // The image is captured instead of the form, and it is used only while the token
            // lives.
            engine::Image* image = ImgBook;
            GameEntry::ResourceCache->LoadSpriteFromUI(
                book->Icon(),
                [token, image](const std::string&, std::shared_ptr<const engine::Sprite> sprite,
                               const std::string&)
                {
                    if (!token.expired()) // a missing icon leaves the image empty
                    {
                        image->SetSprite(std::move(sprite));
                    }
                });
        }
    }

    if (TxtBookCount != nullptr)
    {
        const bool shown = m_Data.BookCount() > 0;
        TxtBookCount->GetSceneObject()->SetActive(shown);
        if (shown)
        {
            TxtBookCount->SetText(engine::Format("+{0}", m_Data.BookCount()));
        }
    }
}

void MessageForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    // Dropped before the authored sprite is put back below, so a late icon cannot overwrite it.
    m_BookLoadToken.reset();
    for (engine::TweenAnimation* tween :
         GetSceneObject()->GetComponentsInChildren<engine::TweenAnimation>(true))
    {
        // Takes the tweens back to their start, not just the two that OnInit looked up.
        tween->DORewind();
    }
    if (ImgBook != nullptr)
    {
        if (m_OriginalBookSprite != nullptr)
        {
            ImgBook->SetSprite(m_OriginalBookSprite);
        }
        else
        {
            ImgBook->SetSprite(m_OriginalBookAtlas, m_OriginalBookSpriteName);
        }
    }
}

void MessageForm::OnDestroy()
{
    // Covers destruction without a preceding OnClose; the pending callback would otherwise reach
    // an image that is going away.
    m_BookLoadToken.reset();
    UGuiForm::OnDestroy();
}

} // namespace Pavondel2
