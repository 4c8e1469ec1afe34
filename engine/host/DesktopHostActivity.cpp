/*
 * Shows a rewarded video as a countdown overlay and reports how long the window was without focus.
 * The host receives the game's calls, while a driver component in the world supplies the per-frame
 * updates. OnVideoStarted opens the overlay, the driver's Update counts down and calls
 * AnswerVideo, and that comes back through OnVideoEnded to hide it. Host and driver hold plain
 * pointers to each other, and whichever goes first clears the other's pointer.
 */
#include "engine/host/DesktopHostActivity.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <optional>
#include <string>

namespace engine
{

// Lives in the world beside the game: counts the video down, reads Escape, watches the focus.
class DesktopHostDriver final : public Component
{
public:
    // Null until the host's constructor sets it after AddComponent, and again once the host is
    // destroyed, so each callback checks it.
    DesktopHostActivity* m_Host = nullptr;
    SceneObject* m_Overlay = nullptr;
    Text* m_Label = nullptr;
    float m_Left = 0.0f;
    // Clock reading at the last loss of focus; empty when no absence is waiting to be reported.
    std::optional<double> m_LostFocusAt;

    void ShowVideo(float seconds)
    {
        m_Left = seconds;
        // Built for the first video only; later ones switch the same objects back on.
        if (m_Overlay == nullptr)
        {
            BuildOverlay();
        }
        m_Overlay->SetActive(true);
        Refresh();
    }

    void HideVideo()
    {
        m_Left = 0.0f;
        if (m_Overlay != nullptr)
        {
            m_Overlay->SetActive(false);
        }
    }

protected:
    void Update() override
    {
        if (m_Host == nullptr || !m_Host->HasPendingVideo())
        {
            return;
        }
        if (Input::GetKeyDown(Key::Escape))
        {
            m_Host->AnswerVideo(false);
            // AnswerVideo has already hidden the overlay, and the game's receiver may even have
            // started another video, so nothing more may be counted this frame.
            return;
        }
        // Unscaled time keeps the countdown running while the game is paused with a time scale of
        // 0.
        m_Left -= Time::unscaledDeltaTime();
        if (m_Left <= 0.0f)
        {
            m_Host->AnswerVideo(true);
            return;
        }
        Refresh();
    }

    void OnApplicationFocus(bool hasFocus) override
    {
        if (!hasFocus)
        {
            m_LostFocusAt = Time::realtimeSinceStartup();
            return;
        }
        if (m_LostFocusAt && m_Host != nullptr)
        {
            const double away = Time::realtimeSinceStartup() - *m_LostFocusAt;
            // Cleared before reporting, so a second focus gain without a loss in between reports
            // nothing.
            m_LostFocusAt.reset();
            m_Host->ReportBackground(away);
        }
    }

    void OnDestroy() override
    {
        // The world may destroy the driver before the host goes; from then on the host skips the
        // overlay and VideoSecondsLeft gives 0.
        if (m_Host != nullptr)
        {
            m_Host->m_Driver = nullptr;
        }
    }

private:
    void BuildOverlay()
    {
        World* world = GetSceneObject()->GetWorld();
        m_Overlay = world->CreateObject("RewardedVideo", GetTransform());
        auto* rect = m_Overlay->AddComponent<RectTransform>();
        Stretch(*rect);
        // Above every form of the game.
        auto* canvas = m_Overlay->AddComponent<Canvas>();
        canvas->SetSortingOrder(32000);
        canvas->SetOverrideSorting(true);
        auto* back = m_Overlay->AddComponent<Image>();
        back->SetColor(Color(0.08f, 0.05f, 0.03f, 0.92f));

        SceneObject* label = world->CreateObject("Countdown", m_Overlay->GetTransform());
        Stretch(*label->AddComponent<RectTransform>());
        m_Label = label->AddComponent<Text>();
        m_Label->SetFontSize(72);
        m_Label->SetAlignment(TextAnchor::MiddleCenter);
        m_Label->SetColor(Color(1.0f, 0.86f, 0.55f, 1.0f));
    }

    static void Stretch(RectTransform& rect)
    {
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
    }

    void Refresh()
    {
        if (m_Label != nullptr)
        {
            // Rounded up, so 2.1 seconds left reads 3 and the last second reads 1 rather than 0.
            m_Label->SetText("Video " + std::to_string(static_cast<int>(std::ceil(m_Left))) +
                             "\n(Esc: skip)");
        }
    }
};

DesktopHostActivity::DesktopHostActivity(World& world, std::filesystem::path analyticsFile,
                                         float videoSeconds)
    : StandInHostActivity(std::move(analyticsFile)), m_VideoSeconds(videoSeconds)
{
    SceneObject* object = world.CreateObject("HostActivity");
    m_Driver = object->AddComponent<DesktopHostDriver>();
    m_Driver->m_Host = this;
}

DesktopHostActivity::~DesktopHostActivity()
{
    if (m_Driver != nullptr)
    {
        m_Driver->m_Host = nullptr;
    }
}

float DesktopHostActivity::VideoSecondsLeft() const
{
    return m_Driver != nullptr && HasPendingVideo() ? m_Driver->m_Left : 0.0f;
}

void DesktopHostActivity::OnVideoStarted()
{
    // Without a driver nothing counts down, and the video stays pending until AnswerVideo is
    // called from elsewhere.
    if (m_Driver != nullptr)
    {
        m_Driver->ShowVideo(m_VideoSeconds);
    }
}

void DesktopHostActivity::OnVideoEnded()
{
    if (m_Driver != nullptr)
    {
        m_Driver->HideVideo();
    }
}

} // namespace engine
