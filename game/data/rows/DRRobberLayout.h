#pragma once

#include "framework/datatable/DataRowBase.h"

#include <any>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine
{
class Random;
}

namespace Pavondel2
{

// The robber visit of one club: who comes, how it weakens the club and what beating it pays.
class DRRobberLayout final : public framework::DataRowBase
{
public:
    // One entry of a parameter-list cell: a row id with the least and greatest count of it.
    class Parameter
    {
    public:
        int Id = 0;
        int Min = 0;
        int Max = 0;

        bool operator==(const Parameter&) const = default;
    };

    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;

    // The club id.
    int Scene() const { return m_Scene; }
    // The robbers of a visit: DRRobber ids with their counts.
    const std::vector<Parameter>& Robber() const { return m_Robber; }
    // Share by which recruiting and the visitors' acceptance drop while robbers are present.
    float Debuff() const { return m_Debuff; }
    int Heart() const { return m_Heart; }
    int Reward() const { return m_Reward; }
    // Beaten-robber counts at each of which the tap damage is multiplied once more.
    const std::vector<int>& Kill() const { return m_Kill; }
    int SortOrder() const { return m_SortOrder; }
    // The books that can be won: DRBook ids with their counts.
    const std::vector<Parameter>& Books() const { return m_Books; }

    // A random entry of Books among those whose book is unlocked, or none.
    std::optional<Parameter> GetBookReward(const std::function<bool(int bookId)>& isBookUnlocked,
                                           engine::Random& random) const;
    // The same with the saved book flags and the game's random source.
    std::optional<Parameter> GetBookReward() const;

    // The parameter-list grammar: empty, or entries "id,min,max" separated by ";". Anything else
    // throws DataRowException naming the entry.
    static std::vector<Parameter> ParseParameters(std::string_view stringValue);

private:
    int m_Id = 0;
    int m_Scene = 0;
    std::vector<Parameter> m_Robber;
    float m_Debuff = 0.0f;
    int m_Heart = 0;
    int m_Reward = 0;
    std::vector<int> m_Kill;
    int m_SortOrder = 0;
    std::vector<Parameter> m_Books;
};

} // namespace Pavondel2
