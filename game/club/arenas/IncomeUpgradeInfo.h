#pragma once

#include "game/data/Enums.h"
#include "game/data/IUpgradeInfo.h"

#include <memory>
#include <optional>

namespace Pavondel2
{

class DRIncome;

// One level of an arena's teaching income (attribute 3). Its levels run into the hundreds, so each
// level's income and price are computed from the income steps, the club's income multiple and the
// arena kind's sculpture bonus instead of being table rows. Para and Cost are fixed when the level
// is made or upgraded; GetRealIncome reads the boosts at each call.
//
// Made only while the business mode is current: the income needs the club's map row. Outside it the
// error is logged and the income of the last club played (or the level's own last figure) is used.
class IncomeUpgradeInfo final : public IUpgradeInfo
{
public:
    IncomeUpgradeInfo(ArenaType type, int attribute, double baseCost, int level, float baseNum);

    ArenaType Type() const { return m_Type; }
    double BaseCost() const { return m_BaseCost; }
    int Level() const override { return m_Level; }
    int Attribute() const override { return m_Attribute; }
    float Para() const override { return m_Para; }
    double Cost() const override { return m_Cost; }
    float BaseNum() const { return m_BaseNum; }
    int MaxLevel() const { return m_MaxLevel; }

    // The next level, or null at the highest.
    std::shared_ptr<const IUpgradeInfo> GetNextUpgradeInfo() const override;
    // Turns this object into that level.
    void Upgrade(int level);
    // Coins one finished run pays now: doubled in double income, less the business income debuff.
    float GetRealIncome() const;

    // The price of the step from level to level + 1, with the arena kind's sculpture bonus.
    double CalcCost(double baseCost, int level) const;
    // The income of a level in the current club, from the step that applies to it.
    float CalIncome(int level, const DRIncome& income) const;

    // The rules without the services: price before the bonus is baseCost x baseNum^(level - 1) (the
    // power in single precision), then x (1 + addition); the real income of a Para.
    static double CalcCost(double baseCost, int level, float baseNum, float sculptureAddition);
    static float RealIncome(float para, bool inDoubleIncome, std::optional<float> debuff);
    // The sculpture bonus that lowers or raises the income price of an arena kind.
    static float GetSculptureAddition(ArenaType type);

private:
    // The step for the level (the last of the kind whose Lv is not above it), or null.
    static const DRIncome* FindStep(ArenaType type, int level);
    float CalcPara(int level) const;

    int m_MaxLevel = 0;
    ArenaType m_Type = ArenaType::None;
    double m_BaseCost = 0.0;
    int m_Level = 1;
    int m_Attribute = 3;
    float m_Para = 0.0f;
    double m_Cost = 0.0;
    float m_BaseNum = 1.03f;
};

} // namespace Pavondel2
