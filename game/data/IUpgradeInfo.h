#pragma once

#include <memory>

namespace Pavondel2
{

// One level of one upgradable attribute (an arena attribute, a reception desk, recruiting), as the
// upgrade forms show it. Cost is the price of going from this level to the next.
class IUpgradeInfo
{
public:
    virtual ~IUpgradeInfo() = default;

    virtual int Level() const = 0;
    virtual int Attribute() const = 0;
    virtual float Para() const = 0;
    virtual double Cost() const = 0;
    // The level after this one; null at the last level. Table rows hand out the next row itself,
    // which its table keeps for the whole run; computed levels hand out a new object they own.
    virtual std::shared_ptr<const IUpgradeInfo> GetNextUpgradeInfo() const = 0;
};

// A table row as a shared level that owns nothing: tables are never unloaded while the game runs.
inline std::shared_ptr<const IUpgradeInfo> BorrowUpgradeInfo(const IUpgradeInfo* row)
{
    if (row == nullptr)
    {
        return nullptr;
    }
    return std::shared_ptr<const IUpgradeInfo>(std::shared_ptr<const IUpgradeInfo>(), row);
}

} // namespace Pavondel2
