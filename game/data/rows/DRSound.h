/*
 * Holds one row of the sound table behind read-only getters. ParseDataRow overwrites every field
 * in one pass; until it has run, the row reports id 0, an empty asset name, no looping and a
 * volume of 0.
 */
#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One sound effect and how it plays.
class DRSound final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    const std::string& AssetName() const { return m_AssetName; }
    int Priority() const { return m_Priority; }
    bool Loop() const { return m_Loop; }
    float Volume() const { return m_Volume; }
    float SpatialBlend() const { return m_SpatialBlend; }
    float MaxDistance() const { return m_MaxDistance; }

private:
    int m_Id = 0;
    std::string m_AssetName;
    int m_Priority = 0;
    bool m_Loop = false;
    float m_Volume = 0.0f;
    float m_SpatialBlend = 0.0f;
    float m_MaxDistance = 0.0f;
};

} // namespace Pavondel2
