#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <string>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

class DRTreasure;

// The treasure chest's level: the coins per minute it adds, this level's and the next one's bonus,
// and the upgrade for jade.
//
// Template type "TreasureUpgradeForm"; fields "TxtSingleMinuteRevenue", "TxtCurrent", "ImgArrow",
// "TxtNext", "TxtMax", "BtnUpgrade", "TxtUpgradePrice", "ImgMax", "ImgLight", "TxtCurrentLevel",
// "TxtNextLevel", "TxtMaxLevel" and the animated base's "BtnClose".
class TreasureUpgradeForm : public BaseAnimateForm
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    const DRTreasure* Current() const { return m_Current; }
    const DRTreasure* Next() const { return m_Next; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void UpdateDetail(const DRTreasure* current);
    void OnBtnUpgradeClicked();
    engine::Vector3 GetBtnUpgradePosition() const;
    static void PlayUpgradeSound();

    engine::Text* TxtSingleMinuteRevenue = nullptr;
    engine::Text* TxtCurrent = nullptr;
    engine::SceneObject* ImgArrow = nullptr;
    engine::Text* TxtNext = nullptr;
    engine::Text* TxtMax = nullptr;
    engine::Button* BtnUpgrade = nullptr;
    engine::Text* TxtUpgradePrice = nullptr;
    engine::SceneObject* ImgMax = nullptr;
    engine::Image* ImgLight = nullptr;
    engine::Text* TxtCurrentLevel = nullptr;
    engine::Text* TxtNextLevel = nullptr;
    engine::Text* TxtMaxLevel = nullptr;

private:
    void ShowCurrent();
    void UpdateButtonState();

    const DRTreasure* m_Current = nullptr;
    const DRTreasure* m_Next = nullptr;
    const DRTreasure* m_MaxTreasure = nullptr;
    engine::TweenAnimation* m_AnimationCoinIn = nullptr;
    engine::Image* m_ImgUpgrade = nullptr;
    std::string m_OriginalSprite;
    float m_TreasureMultiple = 2.0f;
};

// The treasure chest's reward: the coins it holds now, claimed once or, after a rewarded video,
// twice. The user data is the chest's level row (the saved level's when none is given).
//
// Template type "TreasureRewardForm"; fields "TxtReward", "BtnClaim", "BtnAdClaim" and the animated
// base's "BtnClose".
class TreasureRewardForm : public BaseAnimateForm, public IAdSource
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    double Reward() const;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void AdEvent(bool played, AdType adType) override;

    engine::Text* TxtReward = nullptr;
    engine::Button* BtnClaim = nullptr;
    engine::Button* BtnAdClaim = nullptr;

private:
    void Claim(double multiple);

    const DRTreasure* m_Treasure = nullptr;
    float m_TreasureMultiple = 2.0f;
};

} // namespace Pavondel2
