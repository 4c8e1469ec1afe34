#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/BaseAnimateForm.h"

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRRobber;
class DRRobberLayout;
class RobberInfo;

// One row of the robber form: a rank of robbers, its picture, name, count and what it does.
//
// Template fields: "ImgRobber", "TxtName", "TxtCount", "TxtDesc".
class RobberItem : public engine::Component
{
public:
    engine::Image* ImgRobber = nullptr;
    engine::Text* TxtName = nullptr;
    engine::Text* TxtCount = nullptr;
    engine::Text* TxtDesc = nullptr;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnShow(const DRRobber& robber, int count);
};

// The wave in the club: its robbers by rank, the debuff they cause, the heart bar that rewarded videos
// fill (a full bar sends the wave away) and, once the hint time has passed, the button that finds a
// robber. A video answer that comes after the form closed changes nothing.
//
// Template fields: "RobberItemBig", "RobberItemMid", "RobberItemSmall", "PanelCountDown",
// "TxtCountDown", "BtnFind", "BtnAd", "ImgProgress", "TxtProgress", "TxtDebuff".
class RobberForm final : public BaseAnimateForm, public IAdSource
{
public:
    RobberItem* RobberItemBig = nullptr;
    RobberItem* RobberItemMid = nullptr;
    RobberItem* RobberItemSmall = nullptr;
    engine::SceneObject* PanelCountDown = nullptr;
    engine::Text* TxtCountDown = nullptr;
    engine::Button* BtnFind = nullptr;
    engine::Button* BtnAd = nullptr;
    engine::Image* ImgProgress = nullptr;
    engine::Text* TxtProgress = nullptr;
    engine::Text* TxtDebuff = nullptr;

    // For the tutorial's robber step.
    engine::SceneObject* PanelDebuff() const;
    engine::Button* FindButton() const { return BtnFind; }
    engine::Vector3 GetBtnFindPosition() const;

    // The heart bar's share: hearts over the layout's hearts; a layout asking for none shows it full.
    static float HeartFill(int hearts, int needed);

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void AdEvent(bool played, AdType adType) override;

private:
    void UpdateHeart();
    void UpdateCountDown(float timer);
    void OnFind();

    RobberInfo* m_RobberInfo = nullptr;
    const DRRobberLayout* m_RobberLayout = nullptr;
    int m_RobberTipInterval = 300;
};

// The reward of a finished robber wave, opened with the club's DRRobberLayout: its jade and, when one
// of its books is unlocked, copies of that book. The close button claims it once; the video button
// claims it multiplied. A video answer that comes after the form closed pays nothing.
//
// Template fields "BtnAdClaim", "TxtJadeCoin", "TxtBook", "ImgBook" (the won book's icon).
class RobberRewardForm : public BaseAnimateForm, public IAdSource
{
public:
    engine::Button* BtnAdClaim = nullptr;
    engine::Text* TxtJadeCoin = nullptr;
    engine::Text* TxtBook = nullptr;
    engine::Image* ImgBook = nullptr;

    int BookId() const { return m_BookId; }
    int BookCount() const { return m_BookCount; }
    bool IsOpen() const { return m_RobberLayout != nullptr; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnBtnCloseClicked() override;
    void AdEvent(bool played, AdType adType) override;
    // Pays the reward times multiple and closes; nothing once the form is closed.
    void Claim(float multiple);

    // Book copies for a count claimed with a multiple (to the nearest, halves to the even one).
    static int BookCopies(int count, float multiple);

protected:
    virtual AdType VideoType() const = 0;
    virtual float VideoMultiple() const = 0;
    virtual int JadeSource() const = 0;
    virtual void OnClaimed(float /*multiple*/) {}
    virtual void OnAdButton();

    const DRRobberLayout* m_RobberLayout = nullptr;
    int m_BookId = 0;
    int m_BookCount = 0;
};

// After the last robber of a wave is beaten.
class RobberKillForm final : public RobberRewardForm
{
public:
    void OnInit(const std::any& userData) override;

protected:
    AdType VideoType() const override { return AdType::ClaimKillRobberReward; }
    float VideoMultiple() const override { return m_RobberKillAd; }
    int JadeSource() const override { return 6; }
    void OnAdButton() override;

private:
    float m_RobberKillAd = 2.0f;
};

// After the heart bar is full: the robbers leave, and a car of visitors comes with the reward.
class RobberHeartForm final : public RobberRewardForm
{
public:
    void OnInit(const std::any& userData) override;

protected:
    AdType VideoType() const override { return AdType::ClaimHeartRobberReward; }
    float VideoMultiple() const override { return m_RobberHeartReward; }
    int JadeSource() const override { return 7; }
    void OnClaimed(float multiple) override;

private:
    float m_RobberHeartReward = 1.5f;
    std::pair<int, int> m_RobberHeartAd{3, 6};
};

} // namespace Pavondel2
