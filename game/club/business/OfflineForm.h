#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <utility>

namespace engine
{
class Button;
class Text;
} // namespace engine

namespace Pavondel2
{

// The coins for time away: the user data is the seconds spent in the background (a double). It shows
// the minutes away, the most minutes that count and the coins, and pays them once, or twice after a
// rewarded video. The first claim disables both claim buttons, so one time away pays only once.
//
// Template fields "TxtIncome", "BtnClaim", "BtnAdClaim", "TxtTime", "TxtMaxTime" (both with the
// parameter "Int").
class OfflineForm final : public BaseAnimateForm, public IAdSource
{
public:
    static constexpr int FixedDepth = 2900;
    static constexpr int AdMultiple = 2;

    engine::Text* TxtIncome = nullptr;
    engine::Button* BtnClaim = nullptr;
    engine::Button* BtnAdClaim = nullptr;
    engine::Text* TxtTime = nullptr;
    engine::Text* TxtMaxTime = nullptr;

    double Income() const { return m_Income; }
    int MaxMinutes() const { return m_MaxMinutes; }
    bool Claimed() const { return m_Claimed; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;
    // Pays the income times multiple, once per opening.
    void Claim(int multiple);

protected:
    int CalcDepth(int uiGroupDepth, int depthInUIGroup, int oldDepth) override;

private:
    void EnableClaims(bool enable);

    float m_OfflineMultiple = 8.0f;
    std::pair<int, int> m_OfflineTime{5, 120};
    int m_MaxMinutes = 0;
    double m_Income = 0.0;
    bool m_Claimed = false;
};

} // namespace Pavondel2
