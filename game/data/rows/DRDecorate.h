#pragma once

#include "engine/core/Vector.h"
#include "framework/datatable/DataRowBase.h"
#include "framework/datatable/DataTable.h"
#include "game/data/Enums.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pavondel2
{

// The decoration an arena kind earns at an improvement level.
class DRDecorate final : public framework::DataRowBase
{
public:
    // The part of the plot or arena the decoration restyles.
    enum class DecorationType : std::int32_t
    {
        Trainer = 1,
        Floor = 2,
        Platform = 3,
        Facility = 4,
        Exclusive = 5,
        Tree = 6,
        Carpet = 7,
        Ornaments = 8,
        WallDecoration = 9,
        Flower = 10,
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    Pavondel2::ArenaType ArenaType() const { return m_ArenaType; }
    // The improvement level at which the decoration applies.
    int Lv() const { return m_Lv; }
    // Sprite of the decoration in the atlas AtlasName.
    const std::string& Icon() const { return m_Icon; }
    // Scale of the icon on the upgrade form.
    const engine::Vector3& Scale() const { return m_Scale; }
    const std::string& Des() const { return m_Des; }
    DecorationType Type() const { return m_Type; }
    const std::string& AtlasName() const { return m_AtlasName; }
    // Shape scale (z is 1) and particle count of the effect played when the decoration is applied.
    const engine::Vector3& PScale() const { return m_PScale; }
    int PCount() const { return m_PCount; }
    // Sprites that replace the arena's or station's images; absent when it replaces none.
    const std::optional<std::vector<std::string>>& ReplaceImageNames() const { return m_ReplaceImageNames; }

    // The first row in table order of that arena kind and improvement level, or null.
    static const DRDecorate* Get(const framework::DataTable<DRDecorate>& table,
                                 Pavondel2::ArenaType arenaType, int lv);

private:
    int m_Id = 0;
    Pavondel2::ArenaType m_ArenaType = Pavondel2::ArenaType::None;
    int m_Lv = 0;
    std::string m_Icon;
    engine::Vector3 m_Scale;
    std::string m_Des;
    DecorationType m_Type = DecorationType::Trainer;
    std::string m_AtlasName;
    engine::Vector3 m_PScale;
    int m_PCount = 0;
    std::optional<std::vector<std::string>> m_ReplaceImageNames;
};

} // namespace Pavondel2
