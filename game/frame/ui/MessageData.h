#pragma once

#include <optional>
#include <string>

namespace Pavondel2
{

// What the message popup shows: a term (with its parameters), or gains of coins, jade and books, or a
// tutor's experience. Passed to the popup as its user data, by value.
class MessageData
{
public:
    static MessageData Create(const std::string& term, std::optional<int> termParameter = std::nullopt,
                              const std::string& termParameterStr = {});
    static MessageData Create(double coin, double jadeCoin, int bookId, int bookCount);
    static MessageData Create(int exp);

    const std::string& Term() const { return m_Term; }
    std::optional<int> TermParameter() const { return m_TermParameter; }
    const std::string& TermParameterStr() const { return m_TermParameterStr; }
    double Coin() const { return m_Coin; }
    double JadeCoin() const { return m_JadeCoin; }
    int BookId() const { return m_BookId; }
    int BookCount() const { return m_BookCount; }
    int Exp() const { return m_TutorExp; }
    int TutorExp() const { return m_TutorExp; }

private:
    std::string m_Term;
    std::optional<int> m_TermParameter;
    std::string m_TermParameterStr;
    double m_Coin = 0.0;
    double m_JadeCoin = 0.0;
    int m_BookId = 0;
    int m_BookCount = 0;
    int m_TutorExp = 0;
};

} // namespace Pavondel2
