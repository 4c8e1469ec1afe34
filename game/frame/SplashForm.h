#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"

namespace engine
{
class Image;
class Text;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

// The splash screen's progress display: a bar filled to the loading fraction and its percentage.
class SplashForm : public engine::Component
{
public:
    engine::Image* ImgProgress = nullptr;
    engine::Text* TxtProgress = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnProgress(const framework::GameEventArgs& e);
};

} // namespace Pavondel2
