#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/data/rows/Currency.h"
#include "game/frame/AdType.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <string>
#include <utility>

namespace engine
{
class Button;
class Image;
class Text;
} // namespace engine

namespace Pavondel2
{

// A popup that grants its reward for a rewarded video, or for free the first time: a saved flag, true
// until used, is flipped at the tap before the grant. One opening grants at most once; a video that
// was not played changes nothing and leaves the form open.
//
// Template fields: "BtnAd" (take the offer), "TxtAdTitle" (the caption asking for a video),
// "TxtFreeTitle" (the caption saying it is free) and the animated base's.
class FreeOfferForm : public BaseAnimateForm, public IAdSource
{
public:
    engine::Button* BtnAd = nullptr;
    engine::Text* TxtAdTitle = nullptr;
    engine::Text* TxtFreeTitle = nullptr;

    bool IsFree() const { return m_IsFree; }
    bool Granted() const { return m_Granted; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

protected:
    void ReadOfferFields(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    virtual AdType Type() const = 0;
    virtual bool SavedFree() const = 0;
    virtual void SaveUsed() const = 0;
    // Reads the form's parameters once.
    virtual void ReadParameters() {}
    // Fills the texts of this opening.
    virtual void ShowValues(const std::any& userData) { (void)userData; }
    virtual void Grant() = 0;

private:
    void OnBtnAdClicked();
    void GrantOnce();

    bool m_IsFree = false;
    bool m_Granted = false;
};

// Double income, double study and fast reception: the boost's length in minutes ("TxtDuration",
// parameter "Int") and, on the grant, its countdown started on the main screen.
class BoostOfferForm : public FreeOfferForm
{
public:
    engine::Text* TxtDuration = nullptr;

    int Duration() const { return m_Duration; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void ReadParameters() override;
    void ShowValues(const std::any& userData) override;
    virtual const char* DurationParam() const = 0;

    int m_Duration = 10;
};

class DoubleIncomeForm final : public BoostOfferForm
{
protected:
    AdType Type() const override { return AdType::DoubleIncome; }
    bool SavedFree() const override;
    void SaveUsed() const override;
    const char* DurationParam() const override { return "DoubleIncome_Time"; }
    void Grant() override;
};

class DoubleStudyForm final : public BoostOfferForm
{
protected:
    AdType Type() const override { return AdType::DoubleStudy; }
    bool SavedFree() const override;
    void SaveUsed() const override;
    const char* DurationParam() const override { return "DoubleStudy_Time"; }
    void Grant() override;
    // Declined: the offer's button leaves the main screen at once.
    void OnBtnCloseClicked() override;
};

class FastRegisterForm final : public BoostOfferForm
{
protected:
    AdType Type() const override { return AdType::FastRegister; }
    bool SavedFree() const override;
    void SaveUsed() const override;
    const char* DurationParam() const override { return "InstantReception_Time"; }
    void Grant() override;
    void OnBtnCloseClicked() override;
};

// More recruits: the car brings a number of extra visitors drawn from "InstantStudent_Recuit".
// Template field "TxtDesc" (parameters "Int1" and "Int2": the range).
class MoreRecruitForm final : public FreeOfferForm
{
public:
    engine::Text* TxtDesc = nullptr;

    const std::pair<int, int>& RecruitRange() const { return m_RecruitRange; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    AdType Type() const override { return AdType::MoreRecruit; }
    bool SavedFree() const override;
    void SaveUsed() const override;
    void ReadParameters() override;
    void ShowValues(const std::any& userData) override;
    void Grant() override;

private:
    std::pair<int, int> m_RecruitRange{3, 6};
};

// A windfall of coins (minutes of revenue × "AD_Coin") or of jade ("Jade_Reward"), brought by the
// gift boy; the user data is the Currency. The amount is fixed when the form opens.
// Template fields "ImgIcon", "ImgCoin", "TxtCoin" and the sprite names "CoinSprite",
// "JadeCoinSprite", "SpriteCoinIcon", "SpriteJadeCoinIcon" of the UI atlas.
class WindfallForm final : public FreeOfferForm
{
public:
    engine::Image* ImgIcon = nullptr;
    engine::Image* ImgCoin = nullptr;
    engine::Text* TxtCoin = nullptr;
    std::string CoinSprite;
    std::string JadeCoinSprite;
    std::string SpriteCoinIcon;
    std::string SpriteJadeCoinIcon;

    Currency PaidCurrency() const { return m_Currency; }
    double Amount() const { return m_Currency == Currency::JadeCoin ? m_JadeCoin : m_Coin; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    AdType Type() const override { return AdType::Windfall; }
    bool SavedFree() const override;
    void SaveUsed() const override;
    void ReadParameters() override;
    void ShowValues(const std::any& userData) override;
    void Grant() override;

private:
    float m_AdCoinMultiple = 1.0f;
    double m_Coin = 0.0;
    double m_JadeCoin = 0.0;
    Currency m_Currency = Currency::Coin;
};

// Coins short of a price: minutes of revenue × "AD_Remedy" for a video, never free. The remedies
// taken today are counted in "AdRemedyTimes".
// Template fields "TxtCoin", "BtnAd" and the animated base's.
class RemedyForm final : public BaseAnimateForm, public IAdSource
{
public:
    engine::Text* TxtCoin = nullptr;
    engine::Button* BtnAd = nullptr;

    double Coin() const { return m_Coin; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

private:
    float m_AdRemedy = 0.5f;
    double m_Coin = 0.0;
    int m_CurrentAdRemedyTimes = 0;
    bool m_Granted = false;
};

void RegisterOfferForms();

} // namespace Pavondel2
