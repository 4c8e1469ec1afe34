/*
 * Works out what one level of an arena's income costs and pays. The constructor and Upgrade take
 * the same path: CalcCost raises the base cost to the level and adds the sculpture bonus, while
 * CalcPara finds the income step and lets CalIncome apply the map's multiple. The static overloads
 * hold the bare arithmetic, and the members around them fetch tables and game state. A missing
 * table or row gives a neutral value, such as no bonus or zero income, instead of stopping the
 * caller.
 */
#include "game/club/arenas/IncomeUpgradeInfo.h"

#include "game/club/arenas/ArenaTables.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRSculptureUpgrade.h"
#include "game/frame/GameController.h"

#include <cmath>

namespace Pavondel2
{

IncomeUpgradeInfo::IncomeUpgradeInfo(ArenaType type, int attribute, double baseCost, int level, float baseNum)
    : m_Type(type), m_BaseCost(baseCost), m_Level(level), m_Attribute(attribute), m_BaseNum(baseNum)
{
    // Cost and income are computed in the body because both calculations read members that the
    // initializer list has to set first. If CalIncome falls back to m_Para here, it finds the
    // initial 0.
    m_Cost = CalcCost(baseCost, level);
    const auto* incomes = ArenaTables::Get<DRIncome>();
    m_MaxLevel = incomes != nullptr ? DRIncome::MaxLevel(*incomes) : 0;
    m_Para = CalcPara(level);
}

// The next level starts again from the base cost, not from m_Cost, so the sculpture bonus is not
// applied twice. With a maximum of 300, level 299 yields 300 and level 300 yields null; without
// the income table the maximum is 0.
std::shared_ptr<const IUpgradeInfo> IncomeUpgradeInfo::GetNextUpgradeInfo() const
{
    if (m_Level + 1 > m_MaxLevel)
    {
        return nullptr;
    }
    return std::make_shared<IncomeUpgradeInfo>(m_Type, m_Attribute, m_BaseCost, m_Level + 1, m_BaseNum);
}

// Changes this object in place, unlike GetNextUpgradeInfo, and does not compare the level with
// m_MaxLevel.
void IncomeUpgradeInfo::Upgrade(int level)
{
    m_Level = level;
    m_Cost = CalcCost(m_BaseCost, level);
    m_Para = CalcPara(level);
}

float IncomeUpgradeInfo::GetRealIncome() const
{
    const GameController& controller = GameController::Instance();
    return RealIncome(m_Para, controller.InDoubleIncome, controller.DebuffReduceBusinessIncome());
}

double IncomeUpgradeInfo::CalcCost(double baseCost, int level) const
{
    return CalcCost(baseCost, level, m_BaseNum, GetSculptureAddition(m_Type));
}

float IncomeUpgradeInfo::CalIncome(int level, const DRIncome& income) const
{
    GameController& controller = GameController::Instance();
    if (const DRMap* map = controller.Map(); map != nullptr)
    {
        // Remembered on the controller so that a later call without a map can still answer.
        controller.LastIncomeMutiple = map->IncomeMutiple();
        return income.Income(level, map->IncomeMutiple());
    }
    // No club map outside the business mode: answer with the last club's multiple, or keep this
    // level's figure when no club has been played yet.
    framework::Log::Error("Teaching income of level {0} asked outside the business mode; the last known "
                          "figures are used.",
                          level);
    if (controller.LastIncomeMutiple.has_value())
    {
        return income.Income(level, *controller.LastIncomeMutiple);
    }
    return m_Para;
}

double IncomeUpgradeInfo::CalcCost(double baseCost, int level, float baseNum, float sculptureAddition)
{
    double c = baseCost;
    // Level 1 costs the plain base cost. A base of 100 at 1.03 costs 100 * 1.0609 = 106.09 at
    // level 3, and an addition of 0.1 makes that about 116.70. Computing the power in double would
    // shift the prices slightly.
    if (level >= 2)
    {
        const float power = std::pow(baseNum, static_cast<float>(level - 1));
        c = static_cast<double>(power) * baseCost;
    }
    const float factor = 1.0f + sculptureAddition;
    return c * static_cast<double>(factor);
}

float IncomeUpgradeInfo::RealIncome(float para, bool inDoubleIncome, std::optional<float> debuff)
{
    float r = para;
    if (inDoubleIncome)
    {
        r = 2.0f * r;
    }
    if (debuff.has_value())
    {
        // The debuff is a fraction of the income after doubling: 100 doubled is 200, and a debuff
        // of 0.3 leaves 140.
        r = r - r * *debuff;
    }
    return r;
}

float IncomeUpgradeInfo::GetSculptureAddition(ArenaType type)
{
    const auto* upgrades = ArenaTables::Get<DRSculptureUpgrade>();
    if (upgrades == nullptr)
    {
        return 0.0f;
    }
    const DRSculptureUpgrade::UpgradeType upgradeType = DRSculptureUpgrade::IncomeUpgradeTypeOf(type);
    const DRSculptureUpgrade* row =
        upgrades->GetDataRow([upgradeType](const DRSculptureUpgrade& r) { return r.Type() == upgradeType; });
    if (row == nullptr)
    {
        framework::Log::Error("No sculpture bonus row of type {0}.", static_cast<int>(upgradeType));
        return 0.0f;
    }
    return row->GetSculptureAddtion();
}

// A missing table and a missing step both come back as null, so CalcPara logs them alike and
// answers 0.
const DRIncome* IncomeUpgradeInfo::FindStep(ArenaType type, int level)
{
    const auto* incomes = ArenaTables::Get<DRIncome>();
    return incomes != nullptr ? DRIncome::GetStep(*incomes, type, level) : nullptr;
}

float IncomeUpgradeInfo::CalcPara(int level) const
{
    const DRIncome* step = FindStep(m_Type, level);
    if (step == nullptr)
    {
        framework::Log::Error("No income step for arena type {0} at level {1}.", static_cast<int>(m_Type),
                              level);
        return 0.0f;
    }
    return CalIncome(level, *step);
}

} // namespace Pavondel2
