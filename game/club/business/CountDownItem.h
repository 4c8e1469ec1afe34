#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/frame/UIFormId.h"

namespace engine
{
class Button;
class Image;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

// A boost button of the main screen. Idle it shows the offer's name and opens the offer form;
// counting it shows the time left, which is saved every frame so that the boost resumes after the
// screen closes or the game restarts. It counts only while its object is active and the game runs.
//
// Template fields: "ImgLight" (the glow while counting), "ImgIcon" (carries the idle pulse tween
// "Pulse"), "TxtName", "TxtCountDown". The button is the one on the item's own object.
class CountDownItem : public engine::Component
{
public:
    engine::Image* ImgLight = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Text* TxtName = nullptr;
    engine::Text* TxtCountDown = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    bool Counting() const { return m_Counting; }
    float Current() const { return m_Current; }
    float TotalSeconds() const { return m_TotalSeconds; }
    void SetTotalSeconds(float seconds) { m_TotalSeconds = seconds; }
    bool Interactable() const;
    void SetInteractable(bool value);

    virtual void OnInit();
    // Idle look; resumes the boost from its saved seconds when above 0.
    virtual void OnShow();
    // Stops counting without ending the boost: the flag and the saved seconds stay for the next show.
    virtual void OnHide();
    virtual void StartCountDown(float current);
    void StartCountDown() { StartCountDown(m_TotalSeconds); }
    virtual void StopCountDown();

protected:
    void Update() override;
    virtual void UpdateCountDown();
    virtual void OnClicked();

    // What tells the boosts apart.
    virtual const char* DurationParam() const = 0;
    virtual float SavedSeconds() const = 0;
    virtual void SaveSeconds(float seconds) const = 0;
    virtual void SetFlag(bool active) const = 0;
    virtual void FireEvent(bool active) = 0;
    virtual UIFormId OfferForm() const = 0;

private:
    engine::Button* m_MainButton = nullptr;
    engine::TweenAnimation* m_AnimationIconScale = nullptr;
    float m_TotalSeconds = 600.0f;
    float m_Current = 0.0f;
    bool m_Counting = false;
};

// Doubles reception and teaching income.
class DoubleIncomeItem final : public CountDownItem
{
protected:
    const char* DurationParam() const override { return "DoubleIncome_Time"; }
    float SavedSeconds() const override;
    void SaveSeconds(float seconds) const override;
    void SetFlag(bool active) const override;
    void FireEvent(bool active) override;
    UIFormId OfferForm() const override { return UIFormId::DoubleIncomeForm; }
};

// Halves training durations.
class DoubleStudyItem final : public CountDownItem
{
protected:
    const char* DurationParam() const override { return "DoubleStudy_Time"; }
    float SavedSeconds() const override;
    void SaveSeconds(float seconds) const override;
    void SetFlag(bool active) const override;
    void FireEvent(bool active) override;
    UIFormId OfferForm() const override { return UIFormId::DoubleStudyForm; }
};

// Registering at a desk takes no time, and desks do not rest.
class FastRegisterItem final : public CountDownItem
{
protected:
    const char* DurationParam() const override { return "InstantReception_Time"; }
    float SavedSeconds() const override;
    void SaveSeconds(float seconds) const override;
    void SetFlag(bool active) const override;
    void FireEvent(bool active) override;
    UIFormId OfferForm() const override { return UIFormId::FastRegisterForm; }
};

// Marks the more-recruits button; the main screen handles its tap.
class MoreRecruitItem final : public engine::Component
{
};

void RegisterCountDownItems();

} // namespace Pavondel2
