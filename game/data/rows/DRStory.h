#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <string>
#include <string_view>

namespace Pavondel2
{

// One story book of a club's page. StoryType picks the counter of that club the book follows; the
// book opens once that count reaches Target.
class DRStory final : public framework::DataRowBase
{
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    int Scene() const { return m_Scene; }
    int StoryType() const { return m_StoryType; }
    int Target() const { return m_Target; }
    const std::string& Unlock() const { return m_Unlock; }
    const std::string& BookName() const { return m_BookName; }
    const std::string& Story() const { return m_Story; }
    // 1 pays coins, anything else jade.
    int RewardType() const { return m_RewardType; }
    int RewardValue() const { return m_RewardValue; }
    const std::string& BookIcon() const { return m_BookIcon; }
    const std::string& CarpetIcon() const { return m_CarpetIcon; }
    const std::string& Chap() const { return m_Chap; }

private:
    int m_Id = 0;
    int m_Scene = 0;
    int m_StoryType = 0;
    int m_Target = 0;
    std::string m_Unlock;
    std::string m_BookName;
    std::string m_Story;
    int m_RewardType = 0;
    int m_RewardValue = 0;
    std::string m_BookIcon;
    std::string m_CarpetIcon;
    std::string m_Chap;
};

} // namespace Pavondel2
