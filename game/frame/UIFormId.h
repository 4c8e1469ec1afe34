/*
 * Defines the numeric ids of the UI forms and converts between an id and its name in both
 * directions. The enum gives the numbers, and the kNames table repeats each member beside its
 * spelling, since C++ cannot list an enum's names by itself. ToString and UIFormIdFromName both
 * walk that one table from the top, so they agree as long as the table matches the enum.
 * Everything is constexpr and can be used at compile time.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Pavondel2
{

// Ids of the UI form table's rows; each opens the form class of the same name (13 opens
// PersonSwichForm). 7 is not used.
enum class UIFormId : std::int32_t
{
    // A real member with a table entry: ToString gives "Undefined" for it, and looking up that
    // word yields this id, not an empty result.
    Undefined = 0,
    BuildForm = 1,
    RecruitUpgradeForm = 2,
    ExerciseUpgradeForm = 3,
    ReceptionUpgradeForm = 4,
    GameForm = 5,
    AdventureForm = 6,
    DoubleIncomeForm = 8,
    DoubleStudyForm = 9,
    MoreRecruitForm = 10,
    FastRegisterForm = 11,
    MapForm = 12,
    // Name lookup knows the spelling used here, so the form class's own spelling,
    // "PersonSwichForm", finds nothing.
    PersonSwitchForm = 13,
    SourceBarForm = 14,
    LibraryForm = 15,
    TreasureUpgradeForm = 16,
    TreasureRewardForm = 17,
    NewTreasureForm = 18,
    LoadingForm = 19,
    MessageForm = 20,
    GuideForm = 21,
    SettingForm = 22,
    OfflineForm = 23,
    NewAnimationForm = 24,
    TaskForm = 25,
    ConfirmForm = 26,
    BattleForm = 27,
    ChooseForm = 28,
    AdventureMapForm = 29,
    BarForm = 30,
    AdventureChapterForm = 31,
    AdventureMapInfoForm = 32,
    AdventureMapRewardForm = 33,
    // Spelled differently from ExerciseUpgradeForm. The table carries the same spelling, so a
    // script has to write "ExcerciseForm" to reach it.
    ExcerciseForm = 34,
    RoleChooseForm = 35,
    BookForm = 36,
    BattleContainerForm = 37,
    WindfallForm = 38,
    GradeCollectForm = 39,
    BattleInfoForm = 40,
    TutorUnlockForm = 41,
    NewGradeForm = 42,
    TargetTipForm = 43,
    WriteForm = 44,
    WriteRoleForm = 45,
    DoubleBookForm = 46,
    CombineForm = 47,
    ChallengeForm = 48,
    ChallengeWinForm = 49,
    ChallengeLoseForm = 50,
    RobberForm = 51,
    RobberKillForm = 52,
    RobberHeartForm = 53,
    NewBookForm = 54,
    GameInfoForm = 55,
    StoryForm = 56,
    MainStoryForm = 57,
    SculptureForm = 58,
    // A member added after this one also needs a line in kNames and a larger array size; without
    // them ToString returns "" for it and its name cannot be looked up.
    RemedyForm = 59,
};

namespace UIFormIdDetail
{

using Entry = std::pair<UIFormId, const char*>;

// The size is Undefined plus ids 1 to 59 without 7, so 1 + 58 = 59. One entry too many fails to
// compile, but one too few compiles and leaves a last pair of Undefined and a null name, which
// UIFormIdFromName must not compare against.
inline constexpr std::array<Entry, 59> kNames = {{
    {UIFormId::Undefined, "Undefined"},
    {UIFormId::BuildForm, "BuildForm"},
    {UIFormId::RecruitUpgradeForm, "RecruitUpgradeForm"},
    {UIFormId::ExerciseUpgradeForm, "ExerciseUpgradeForm"},
    {UIFormId::ReceptionUpgradeForm, "ReceptionUpgradeForm"},
    {UIFormId::GameForm, "GameForm"},
    {UIFormId::AdventureForm, "AdventureForm"},
    {UIFormId::DoubleIncomeForm, "DoubleIncomeForm"},
    {UIFormId::DoubleStudyForm, "DoubleStudyForm"},
    {UIFormId::MoreRecruitForm, "MoreRecruitForm"},
    {UIFormId::FastRegisterForm, "FastRegisterForm"},
    {UIFormId::MapForm, "MapForm"},
    {UIFormId::PersonSwitchForm, "PersonSwitchForm"},
    {UIFormId::SourceBarForm, "SourceBarForm"},
    {UIFormId::LibraryForm, "LibraryForm"},
    {UIFormId::TreasureUpgradeForm, "TreasureUpgradeForm"},
    {UIFormId::TreasureRewardForm, "TreasureRewardForm"},
    {UIFormId::NewTreasureForm, "NewTreasureForm"},
    {UIFormId::LoadingForm, "LoadingForm"},
    {UIFormId::MessageForm, "MessageForm"},
    {UIFormId::GuideForm, "GuideForm"},
    {UIFormId::SettingForm, "SettingForm"},
    {UIFormId::OfflineForm, "OfflineForm"},
    {UIFormId::NewAnimationForm, "NewAnimationForm"},
    {UIFormId::TaskForm, "TaskForm"},
    {UIFormId::ConfirmForm, "ConfirmForm"},
    {UIFormId::BattleForm, "BattleForm"},
    {UIFormId::ChooseForm, "ChooseForm"},
    {UIFormId::AdventureMapForm, "AdventureMapForm"},
    {UIFormId::BarForm, "BarForm"},
    {UIFormId::AdventureChapterForm, "AdventureChapterForm"},
    {UIFormId::AdventureMapInfoForm, "AdventureMapInfoForm"},
    {UIFormId::AdventureMapRewardForm, "AdventureMapRewardForm"},
    {UIFormId::ExcerciseForm, "ExcerciseForm"},
    {UIFormId::RoleChooseForm, "RoleChooseForm"},
    {UIFormId::BookForm, "BookForm"},
    {UIFormId::BattleContainerForm, "BattleContainerForm"},
    {UIFormId::WindfallForm, "WindfallForm"},
    {UIFormId::GradeCollectForm, "GradeCollectForm"},
    {UIFormId::BattleInfoForm, "BattleInfoForm"},
    {UIFormId::TutorUnlockForm, "TutorUnlockForm"},
    {UIFormId::NewGradeForm, "NewGradeForm"},
    {UIFormId::TargetTipForm, "TargetTipForm"},
    {UIFormId::WriteForm, "WriteForm"},
    {UIFormId::WriteRoleForm, "WriteRoleForm"},
    {UIFormId::DoubleBookForm, "DoubleBookForm"},
    {UIFormId::CombineForm, "CombineForm"},
    {UIFormId::ChallengeForm, "ChallengeForm"},
    {UIFormId::ChallengeWinForm, "ChallengeWinForm"},
    {UIFormId::ChallengeLoseForm, "ChallengeLoseForm"},
    {UIFormId::RobberForm, "RobberForm"},
    {UIFormId::RobberKillForm, "RobberKillForm"},
    {UIFormId::RobberHeartForm, "RobberHeartForm"},
    {UIFormId::NewBookForm, "NewBookForm"},
    {UIFormId::GameInfoForm, "GameInfoForm"},
    {UIFormId::StoryForm, "StoryForm"},
    {UIFormId::MainStoryForm, "MainStoryForm"},
    {UIFormId::SculptureForm, "SculptureForm"},
    {UIFormId::RemedyForm, "RemedyForm"},
}};

} // namespace UIFormIdDetail

// The member's name, or "" for a number that is not a member (7, for one).
inline constexpr const char* ToString(UIFormId id)
{
    // Searches by value rather than indexing by number, because the gap at 7 shifts the later
    // entries: id 8 sits at position 7. The returned pointer refers to a string literal and stays
    // valid for the whole run.
    for (const auto& [value, name] : UIFormIdDetail::kNames)
    {
        if (value == id)
        {
            return name;
        }
    }
    return "";
}

// The member of that exact name (case-sensitive); scripts open forms this way.
inline constexpr std::optional<UIFormId> UIFormIdFromName(std::string_view name)
{
    // A linear scan that compares whole names, so a prefix such as "Battle" does not match
    // "BattleForm". Empty text matches no entry, which means the "" that ToString gives for an
    // unknown number does not convert back to an id.
    for (const auto& [value, entry] : UIFormIdDetail::kNames)
    {
        if (name == entry)
        {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Pavondel2
