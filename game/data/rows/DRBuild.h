#pragma once

#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One arena kind that can be built.
class DRBuild final : public framework::DataRowBase
{
public:
    // How the arena's count of places grows on the upgrade form: by building stations, or by letting
    // more trainees on the route.
    enum class ArenaShowType : std::int32_t
    {
        None = 0,
        BuildFacility = 1,
        ExpansionStaff = 2,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Scene() const { return m_Scene; }
    ArenaType Type() const { return m_Type; }
    // Coins to build the arena.
    double Cost() const { return m_Cost; }
    const std::string& Icon() const { return m_Icon; }
    const std::string& Name() const { return m_Name; }
    const std::string& Place() const { return m_Place; }
    // The number of places when fully expanded.
    int Facility() const { return m_Facility; }
    // Asset names of the arena entity and of one of its training stations.
    const std::string& Entity() const { return m_Entity; }
    const std::string& Prefab() const { return m_Prefab; }
    ArenaShowType ShowType() const { return m_ShowType; }
    // Price of the first teaching-income step; later steps grow from it.
    float BaseCost() const { return m_BaseCost; }
    const std::string& Desc() const { return m_Desc; }

    // The first row of that arena kind in table order, or null.
    static const DRBuild* GetByType(const framework::DataTable<DRBuild>& table, ArenaType type);

private:
    int m_Id = 0;
    int m_Scene = 0;
    ArenaType m_Type = ArenaType::None;
    double m_Cost = 0.0;
    std::string m_Icon;
    std::string m_Name;
    std::string m_Place;
    int m_Facility = 0;
    std::string m_Entity;
    std::string m_Prefab;
    ArenaShowType m_ShowType = ArenaShowType::None;
    float m_BaseCost = 0.0f;
    std::string m_Desc;
};

} // namespace Pavondel2
