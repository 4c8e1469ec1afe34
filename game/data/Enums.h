#pragma once

#include <cstdint>
#include <string>

namespace Pavondel2
{

// Enumerations shared by several data tables and saved records. Rows and saves store the numbers,
// which are fixed; a number read from a table is not checked against the members.

enum class ArenaType : std::int32_t
{
    None = 0,
    Wooden = 1,
    PlumPile = 2,
    Stone = 3,
    TieTouGong = 4,
    Balance = 5,
    Sword = 6,
    Dart = 7,
    Archery = 8,
    Pole = 9,
};

// The member name ("Wooden"), as object names and analytics show it.
std::string ToString(ArenaType type);

enum class AttributeType : std::int32_t
{
    Power = 1,
    Agility = 2,
    Skill = 3,
};

// The kinds of advanced trainee; None is the plain trainee.
enum class AdventureType : std::int32_t
{
    None = 0,
    Force = 1,
    Agility = 2,
    Skill = 3,
    Destination = 4,
};

// The member's name as saved keys spell it ("InnerTraineeCount_{0}_{1}"); for a number that is not a
// member, the number in decimal.
std::string ToString(AdventureType type);

enum class ChapterType : std::int32_t
{
    Empty = 0,
    Normal = 1,
    Reward = 2,
    Obstacle = 3,
};

enum class Direction : std::int32_t
{
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
};

enum class Emotion : std::int32_t
{
    None = 0,
    Disappoint = 1,
    Angry = 2,
    Excite = 3,
};

enum class TitleType : std::int32_t
{
    RecruitSpeed = 1,
    ApprenticeEarning = 2,
};

enum class Book_Type : std::int32_t
{
    ReduceTime = 1,
    ExtraExp = 2,
};

// The kind of area a trainee is in.
enum class AreaType : std::int32_t
{
    None = 0,
    Registered = 1,
    Training = 2,
};

// The side of the club.
enum class AreaPosition : std::int32_t
{
    Left = 0,
    Right = 1,
};

} // namespace Pavondel2
