/*
 * Shows one selectable language and reports taps on it through an event. SetData stores the index
 * and puts the line in its unchecked state, so SetCheck has to follow it. A tap leaves the check
 * mark alone; the line changes only when SetCheck is called.
 */
#include "game/frame/ui/LanguageItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/EventComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ui/LanguageEvents.h"

namespace Pavondel2
{
namespace
{
constexpr const char* kStatusAtlas = "UI";
}

void LanguageItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "LangText", LangText);
    refs.Bind(fields, "CheckMark", CheckMark);
    refs.Bind(fields, "ImageStatus", ImageStatus);
    // A missing field keeps the member's current value, and a sprite name left empty means the
    // status image is not touched.
    OnImage = fields.value("OnImage", OnImage);
    OffImage = fields.value("OffImage", OffImage);
}

void LanguageItem::OnEnable()
{
    if (auto* button = GetSceneObject()->GetComponent<engine::Button>())
    {
        // Enabling can happen many times, and without the removal each one would add another event
        // per tap.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener([this] { OnClicked(); });
    }
}

void LanguageItem::SetData(int index, const std::string& text)
{
    Index = index;
    if (LangText != nullptr)
    {
        LocalizationExtension::SetTerm(*LangText, text);
    }
    if (CheckMark != nullptr)
    {
        CheckMark->SetActive(false);
    }
    if (ImageStatus != nullptr && !OffImage.empty())
    {
        ImageStatus->SetSprite(kStatusAtlas, OffImage);
    }
}

void LanguageItem::SetCheck(bool check)
{
    if (CheckMark != nullptr)
    {
        CheckMark->SetActive(check);
    }
    const std::string& sprite = check ? OnImage : OffImage;
    if (ImageStatus != nullptr && !sprite.empty())
    {
        ImageStatus->SetSprite(kStatusAtlas, sprite);
    }
}

void LanguageItem::OnClicked()
{
    // Pooled args may still carry the index of an earlier tap, because their Clear resets nothing,
    // so Index is set on each use.
    auto* args = framework::ReferencePool::Acquire<LanguageItemArgs>();
    args->Index = Index;
    GameEntry::Event->Fire(this, args);
}

} // namespace Pavondel2
