/*
 * Builds the three kinds of popup message, each Create filling its own fields and leaving the
 * others at their defaults, which is how MessageForm tells them apart: a non-empty term first,
 * then experience above zero, otherwise gains.
 */
#include "game/frame/ui/MessageData.h"

namespace Pavondel2
{

MessageData MessageData::Create(const std::string& term, std::optional<int> termParameter,
                                const std::string& termParameterStr)
{
    MessageData data;
    data.m_Term = term;
    data.m_TermParameter = termParameter;
    data.m_TermParameterStr = termParameterStr;
    return data;
}

MessageData MessageData::Create(double coin, double jadeCoin, int bookId, int bookCount)
{
    MessageData data;
    data.m_Coin = coin;
    data.m_JadeCoin = jadeCoin;
    data.m_BookId = bookId;
    data.m_BookCount = bookCount;
    return data;
}

MessageData MessageData::Create(int exp)
{
    MessageData data;
    data.m_TutorExp = exp;
    return data;
}

} // namespace Pavondel2
