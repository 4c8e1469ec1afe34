#pragma once

#include "engine/assets/Sprite.h"
#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/MessageData.h"
#include "game/frame/ui/UGuiForm.h"

#include <memory>
#include <string>

namespace engine
{
class Image;
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// The self-closing toast: a message, or gains of coins, jade and books, or experience. Its "Show"
// tween plays on every opening; the "Close" tween authored on the form closes it when it ends.
//
// Template type "MessageForm"; fields name the parts: "PanelContent", "TxtMessage", "PanelResources",
// "TxtCoin", "TxtJadeCoin", "ImgBook", "TxtBookCount", "PanelExp", "ExpText".
class MessageForm : public UGuiForm
{
public:
    engine::SceneObject* PanelContent = nullptr;
    engine::Text* TxtMessage = nullptr;
    engine::SceneObject* PanelResources = nullptr;
    engine::Text* TxtCoin = nullptr;
    engine::Text* TxtJadeCoin = nullptr;
    engine::Image* ImgBook = nullptr;
    engine::Text* TxtBookCount = nullptr;
    engine::SceneObject* PanelExp = nullptr;
    engine::Text* ExpText = nullptr;

    const MessageData& Data() const { return m_Data; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnDestroy() override;

private:
    void ShowResources();

    engine::TweenAnimation* m_AnimationShow = nullptr;
    MessageData m_Data;
    // The book image's sprite as the template has it, by name and as loaded.
    std::string m_OriginalBookAtlas;
    std::string m_OriginalBookSpriteName;
    std::shared_ptr<const engine::Sprite> m_OriginalBookSprite;
    std::shared_ptr<int> m_BookLoadToken;
};

} // namespace Pavondel2
