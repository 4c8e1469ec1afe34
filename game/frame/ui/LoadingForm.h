#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/ui/UGuiForm.h"

#include <functional>

namespace engine
{
class Text;
}

namespace Pavondel2
{

// Covers the screen while the business mode reloads or the club changes. It sorts above every other
// form and, asked to close, stays up until it has been open MinimumSeconds of real time.
//
// Template type "LoadingForm"; field "TxtLoading" names its text.
class LoadingForm : public UGuiForm
{
public:
    static constexpr int FixedDepth = 2999;
    static constexpr double MinimumSeconds = 1.5;

    engine::Text* TxtLoading = nullptr;

    // Closes the form once the minimum time is over, then runs callBack when there is one.
    void DelayClose(std::function<void()> callBack = {});

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    int CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth) override;

private:
    engine::Sequence DelayCloseCo(std::function<void()> callBack);

    // Real time since start-up when the form opened.
    double m_StartTime = 0.0;
};

} // namespace Pavondel2
