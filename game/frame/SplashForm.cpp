/*
 * Shows loading progress on the splash screen: while enabled it listens for progress events and
 * turns the Current and Total of each into a bar fill and a percentage text.
 */
#include "game/frame/SplashForm.h"

#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/frame/GameEntry.h"
#include "game/frame/procedure/ProgressEventArgs.h"

#include <cmath>

namespace Pavondel2
{

void SplashForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgProgress", ImgProgress);
    refs.Bind(fields, "TxtProgress", TxtProgress);
}

void SplashForm::OnEnable()
{
    // The handler captures this component, so OnDisable must unsubscribe with the same event id
    // and owner.
    GameEntry::Event->Subscribe(ProgressEventArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnProgress(e); });
}

void SplashForm::OnDisable()
{
    GameEntry::Event->Unsubscribe(ProgressEventArgs::EventId(), this);
}

void SplashForm::OnProgress(const framework::GameEventArgs& e)
{
    // The cast is unchecked and relies on the subscription being for ProgressEventArgs alone.
    const auto& progress = static_cast<const ProgressEventArgs&>(e);
    // A Total of zero or less counts as no progress instead of being divided by.
    const float fraction = progress.Total > 0.0f ? progress.Current / progress.Total : 0.0f;
    if (ImgProgress != nullptr)
    {
        ImgProgress->SetFillAmount(fraction);
    }
    if (TxtProgress != nullptr)
    {
        // Multiply before dividing so whole percentages (25 of 100) never round down by a hair.
        const double percent =
            progress.Total > 0.0f ? std::floor(100.0 * progress.Current / progress.Total) : 0.0;
        TxtProgress->SetText(engine::Format("{0}%", static_cast<int>(percent)));
    }
}

} // namespace Pavondel2
