#include "game/frame/ui/LoadingForm.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Pavondel2
{

void LoadingForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "TxtLoading", TxtLoading);
}

void LoadingForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    m_StartTime = engine::Time::realtimeSinceStartup();
}

void LoadingForm::OnClose(bool isShutdown, const std::any& userData)
{
    UGuiForm::OnClose(isShutdown, userData);
    StopAllSequences();
}

int LoadingForm::CalcDepth(int /*uiGroupDepth*/, int /*depthInUIGroup*/, int oldDepth)
{
    // Above every other form whatever its group and place.
    return OriginalDepth() - oldDepth + FixedDepth;
}

void LoadingForm::DelayClose(std::function<void()> callBack)
{
    StartSequence(DelayCloseCo(std::move(callBack)));
}

engine::Sequence LoadingForm::DelayCloseCo(std::function<void()> callBack)
{
    // Checked once per frame, so a form open long enough already closes in the next frame.
    co_await engine::WaitUntil(
        [this] { return engine::Time::realtimeSinceStartup() - m_StartTime > MinimumSeconds; });
    Close();
    if (callBack)
    {
        callBack();
    }
}

} // namespace Pavondel2
