/*
 * Checks the data files in the source tree against the ids and parameter names that the code uses.
 * Most tests load a table by name through LoadShipped, look up rows by id and compare their cells
 * with constants; others walk the table folder, read the configuration text or inspect the sound
 * files on disk. For parameters, a rule list gives each name a grammar, and CountElements reads
 * the row that way and counts what it finds. Tables are loaded afresh in each test, while the row
 * type registry and the write speed-up values in DRParam are reached without a table object and
 * outlive a single test.
 */
#include "DataTestSupport.h"
#include "engine/text/Parse.h"
#include "framework/datatable/DataRowTypeRegistry.h"
#include "game/data/DataRowCells.h"
#include "game/data/DataTableExtension.h"
#include "game/data/rows/DREntity.h"
#include "game/data/rows/DRMusic.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRScene.h"
#include "game/data/rows/DRSound.h"
#include "game/data/rows/DRUIForm.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/UIFormId.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// Asset names such as "Assets/Game/DataTables/Map.txt" are relative, so joining them to the source
// directory gives the file on disk.
std::filesystem::path AssetFile(const std::string& assetName)
{
    return Tests::SourceDir() / assetName;
}

// Reads the shipped table of T through the same parse the game uses.
template <class T> std::unique_ptr<framework::DataTable<T>> LoadShipped(const char* tableName)
{
    auto table = std::make_unique<framework::DataTable<T>>();
    const std::string text = Tests::ReadFile(AssetFile(AssetUtility::GetDataTableAsset(tableName)));
    std::string error;
    // These checks are non-fatal because GoogleTest's ASSERT macros need a function returning
    // void. After a failed load the caller still gets a table object, so callers must check each
    // row pointer before using it.
    EXPECT_FALSE(text.empty()) << tableName << " is missing or empty";
    EXPECT_TRUE(Tests::ParseTable(*table, text, &error)) << error;
    return table;
}

TEST(ShippedTablesTest, EveryTableHasARowTypeAndParses)
{
    // Has to run before the loop, since each Find below looks up the registry that this call
    // fills.
    DataTableExtension::RegisterDataRowTypes();
    const auto folder = AssetFile("Assets/Game/DataTables");
    int tables = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        if (file.path().extension() != ".txt")
        {
            continue;
        }
        // The file name without its extension names the table: "Map.txt" gives "Map", and the row
        // type is looked up as the class prefix followed by "Map". A new table file therefore
        // fails here until its row type is registered.
        const std::string tableName = file.path().stem().string();
        SCOPED_TRACE(tableName);
        const auto* rowType = framework::DataRowTypeRegistry::Find(
            std::string(DataTableExtension::DataRowClassPrefixName) + tableName);
        // Fatal, because the next statement calls through the pointer.
        ASSERT_NE(rowType, nullptr) << "no row type is registered for this table";
        auto table = rowType->CreateTable("");
        framework::DataTableComponent service;
        std::string error;
        // The table is handled here without naming its row type, so one loop can parse tables of
        // different row classes. A parse failure is recorded and the loop goes on to the next
        // file.
        EXPECT_TRUE(service.ParseData(table.get(), Tests::ReadFile(file.path()), {}, &error)) << error;
        EXPECT_GT(table->Count(), 0);
        ++tables;
    }
    // Guards against a loop that found little or nothing, which would otherwise pass. The other
    // tests load six tables by name: Entity, Sound, Music, Scene, UIForm and Param.
    EXPECT_GE(tables, 6);
}

TEST(ShippedTablesTest, EveryEntityTypeHasItsTemplate)
{
    const auto table = LoadShipped<DREntity>("Entity");
    using E = Constant::Entity;
    // Ties each entity id to the asset name its row must carry. Adding an entity row means adding
    // a pair here too, because the total is compared after the loop.
    const std::pair<int, const char*> expected[] = {
        {E::EmptyArena, "EmptyArena"},
        {E::EffectFacilityBuilding, "EffectFacilityBuilding"},
        {E::EffectWipe, "EffectWipe"},
        {E::EffectArenaUnlock, "EffectArenaUnlock"},
        {E::EffectFacilityBuilt, "EffectFacilityBuilt"},
        {E::EffectCoin, "EffectCoin"},
        {E::EffectBubble, "EffectBubble"},
        {E::EffectCoinText, "EffectCoinText"},
        {E::EffectSpike, "EffectSpike"},
        {E::EffectGhost, "EffectGhost"},
        {E::AdventureBG, "AdventureBG"},
        {E::EffectChangeCloth, "EffectChangeCloth"},
        {E::Car, "Car"},
        {E::Statue, "Statue"},
        {E::EffectDecoration, "EffectDecoration"},
        {E::EffectFastReception, "EffectFastReception"},
        {E::EffectSpeedUp, "EffectSpeedUp"},
        {E::EffectArrow, "EffectArrow"},
        {E::EffectBubbleRectangle, "EffectBubbleRectangle"},
        {E::Chief, "Chief"},
        {E::EffectGiftBoyCoin, "EffectGiftBoyCoin"},
        {E::BattleField, "BattleField"},
        {E::Robber, "Robber"},
        {E::EffectRobberHealth, "EffectRobberHealth"},
        {E::EffectSpeedUp2, "EffectSpeedUp2"},
        {E::ProgressBar, "ProgressBar"},
        {E::EffectBubbleExp, "EffectBubbleExp"},
        {E::EffectExercise, "EffectExercise"},
        {E::EffectGiftBoyJadeCoin, "EffectGiftBoyJadeCoin"},
        {E::EffectBubbleReceptionRest, "EffectBubbleReceptionRest"},
        {E::GuideHand, "GuideHand"},
        {E::EffectSpark, "EffectSpark"},
        {E::EffectBubbleReward, "EffectBubbleReward"},
        {E::EffectJadeCoin, "EffectJadeCoin"},
    };
    for (const auto& [id, assetName] : expected)
    {
        const DREntity* row = table->GetDataRow(id);
        ASSERT_NE(row, nullptr) << "entity " << id;
        EXPECT_EQ(row->AssetName(), assetName) << "entity " << id;
    }
    // The loop finds missing rows; this equality finds surplus ones, such as a row whose id has no
    // pair in the list.
    EXPECT_EQ(table->Count(), static_cast<int>(std::size(expected)));
}

TEST(ShippedTablesTest, EverySoundAndMusicIdHasItsRow)
{
    const auto sounds = LoadShipped<DRSound>("Sound");
    using S = Constant::Sound;
    std::vector<int> ids = {
        S::GetCoin,
        S::OpenForm,
        S::ButtonTap,
        S::LevelUp,
        S::UnlockRole,
        S::Building,
        S::Built,
        S::BuildingArena,
        S::AdventureStart,
        S::AdventureSuccess,
        S::AdventureFail,
        S::AdventureDead,
        S::ArenaUpgradeMutiple,
        S::ArenaUpgradeTreasure,
        S::ArenaUpgradeDecorate,
        S::TreasureUpgrade,
        S::TreasureUnlock,
        S::PersonSwitchAdd,
        S::LibraryUpgrade,
        S::MoreRecruitCar,
        S::MapUnlock,
        S::TutorUnlock,
        S::TutorUpgrade,
        S::ExerciseFinished,
        S::ExpCollect,
        S::BattleFailed,
        S::BattleWin,
        S::AdventureTreasureOpen,
        S::AdventureItemUse,
        S::MissionCompleted,
        S::GetGrade,
        S::Down,
        S::WriteTip,
        S::ClaimBook,
        S::AttackRobber,
        S::RobberFlash,
        S::RobberFillBlood,
        S::RobberRecurit,
        S::RobberButtonAppear,
        S::RobberGone,
        S::GetNewBook,
        S::KickFog,
        S::KickPin,
        S::OurTaunt,
        S::KickButtonAppear,
        S::Runaway,
        S::PowerReduce,
        S::BookCombine,
        S::EnemyTaunt,
        S::EffectAdd,
        S::Audience1,
        S::Audience2,
        S::Audience3,
        S::StoryTalk,
    };
    // The martial arts sounds are held as a sequence of ids, so they join the list here and go
    // through the same checks as the single ones.
    ids.insert(ids.end(), S::MartialArts.begin(), S::MartialArts.end());
    for (int id : ids)
    {
        const DRSound* row = sounds->GetDataRow(id);
        // Fatal, so the test stops at the first id without a row instead of reading through a null
        // pointer.
        ASSERT_NE(row, nullptr) << "sound " << id;
        EXPECT_FALSE(row->AssetName().empty()) << "sound " << id;
        // The sounds listed here must play once; a looping row would fail.
        EXPECT_FALSE(row->Loop()) << "sound " << id;
        EXPECT_GT(row->Volume(), 0.0f) << "sound " << id;
    }
    // A set drops repeats, so two constants sharing one id make it smaller than the list: ids 4,
    // 5, 5 would give 2 against 3.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());

    const auto music = LoadShipped<DRMusic>("Music");
    // Business, adventure and battle music.
    for (int id : {Constant::Music::MainMusic, Constant::Music::Adventure, 3})
    {
        ASSERT_NE(music->GetDataRow(id), nullptr) << "music " << id;
        EXPECT_FALSE(music->GetDataRow(id)->AssetName().empty());
    }
}

// The start of an MP3 stream: an ID3 tag or a frame header's sync bits.
bool LooksLikeMp3(const std::string& bytes)
{
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (bytes.rfind("ID3", 0) == 0)
    {
        return true;
    }
    // The size is tested first so that both index reads stay in range. The casts matter where char
    // is signed: byte 0xFF would read as -1 and never equal 0xFF. The mask keeps the top three
    // bits, so a second byte of 0xFB passes (0xFB & 0xE0 is 0xE0) while 0xC0 does not.
    return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

TEST(ShippedTablesTest, EverySoundAndMusicRowHasASmallFileWhereTheGamePlaysItFrom)
{
    // Groups the files of one table with the size limit they share, so that one loop can check
    // sounds and music alike.
    struct Kind
    {
        // Holds one path per row, so a file used by two rows is checked twice and counts twice
        // towards the total.
        std::vector<std::string> AssetPaths;
        // Short effects and mono loops keep the repository light.
        std::uintmax_t MaxBytes;
    };
    const auto soundTable = LoadShipped<DRSound>("Sound");
    const auto musicTable = LoadShipped<DRMusic>("Music");
    // At most 65,536 bytes per sound; music below gets eight times as much, 524,288 bytes.
    Kind sounds{{}, 64 * 1024};
    for (const DRSound* row : soundTable->GetAllDataRows())
    {
        sounds.AssetPaths.push_back(AssetUtility::GetSoundAsset(row->AssetName()));
    }
    Kind music{{}, 512 * 1024};
    for (const DRMusic* row : musicTable->GetAllDataRows())
    {
        music.AssetPaths.push_back(AssetUtility::GetMusicAsset(row->AssetName()));
    }
    // With an empty list the loop below would check no file and still pass.
    ASSERT_FALSE(sounds.AssetPaths.empty());
    ASSERT_FALSE(music.AssetPaths.empty());

    std::uintmax_t total = 0;
    for (const Kind* kind : {&sounds, &music})
    {
        for (const std::string& asset : kind->AssetPaths)
        {
            SCOPED_TRACE(asset);
            const auto file = AssetFile(asset);
            // Must come before file_size, which throws for a file that does not exist.
            ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "missing: run scripts/make-sounds";
            const std::uintmax_t size = std::filesystem::file_size(file);
            // A lower bound too, so an empty file or a tiny stub does not count as a sound.
            EXPECT_GT(size, 500u);
            EXPECT_LE(size, kind->MaxBytes);
            EXPECT_TRUE(LooksLikeMp3(Tests::ReadFile(file)));
            total += size;
        }
    }
    // The limit for both kinds together is 2,097,152 bytes. It is tighter than the limits per
    // file: four music files at their full 512 KiB would use it up before any sound is added.
    EXPECT_LE(total, 2u * 1024 * 1024);
}

TEST(ShippedTablesTest, TheFirstSceneIsConfiguredAndHasItsMusic)
{
    // The configuration shares the table layout: column 1 the name, column 3 the value.
    std::optional<int> mainSceneId;
    const std::string config = Tests::ReadFile(AssetFile(AssetUtility::GetConfigAsset("DefaultConfig")));
    for (std::string_view line : DataRowCells::Split(config, '\n'))
    {
        // The order matters: front() may not be called on an empty view. Lines starting with '#'
        // carry no setting.
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        const DataRowCells cells(line);
        // Columns count from 0, so reading column 3 needs at least four cells. The loop does not
        // stop at a match, so if the name appears twice the later line wins.
        if (cells.Count() > 3 && cells.Cell(1) == "Scene.Main")
        {
            mainSceneId = cells.Int(3);
        }
    }
    // Fatal, because the id is dereferenced below to find the scene.
    ASSERT_TRUE(mainSceneId.has_value()) << "DefaultConfig has no Scene.Main";

    const auto scenes = LoadShipped<DRScene>("Scene");
    const auto music = LoadShipped<DRMusic>("Music");
    // Follows the chain from configuration to scene to music: the configured id must lead to a row
    // with the main scene's asset name, and that row must point to the main music.
    const DRScene* main = scenes->GetDataRow(*mainSceneId);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->AssetName(), Constant::ProcedureData::MainSceneName);
    EXPECT_EQ(main->BackgroundMusicId(), Constant::Music::MainMusic);
    for (const DRScene* scene : scenes->GetAllDataRows())
    {
        // The check on the main scene does not cover the others, so each scene's music id is
        // looked up as well.
        EXPECT_NE(music->GetDataRow(scene->BackgroundMusicId()), nullptr) << "scene " << scene->Id();
    }
}

TEST(ShippedTablesTest, EveryFormIdHasItsRow)
{
    const auto forms = LoadShipped<DRUIForm>("UIForm");
    // A form row naming a group outside this set fails below, so a new group has to be added here
    // as well.
    const std::set<std::string> groups = {"Background", "Default", "Popup", "Guide", "Top"};
    int members = 0;
    // Starts at 1 because id 0 must have no row, as checked after the loop. The range holds 59
    // values, and the unnamed 7 is skipped, giving 58 members.
    for (int value = 1; value <= 59; ++value)
    {
        const auto id = static_cast<UIFormId>(value);
        const std::string name = ToString(id);
        if (name.empty())
        {
            continue;
        }
        ++members;
        const DRUIForm* row = forms->GetDataRow(value);
        ASSERT_NE(row, nullptr) << name;
        // The asset name equals the id's name with one exception, where the two spellings differ.
        // Changing either spelling alone breaks this match.
        EXPECT_EQ(row->AssetName(), id == UIFormId::PersonSwitchForm ? "PersonSwichForm" : name);
        EXPECT_TRUE(groups.count(row->UIGroupName())) << name << " opens in " << row->UIGroupName();
        // Compares both ways: MessageForm must allow several instances and the other forms must
        // not.
        EXPECT_EQ(row->AllowMultiInstance(), id == UIFormId::MessageForm) << name;
    }
    EXPECT_EQ(members, 58);
    EXPECT_EQ(forms->GetDataRow(0), nullptr);
    EXPECT_EQ(forms->GetDataRow(7), nullptr);
}

// The grammar each reader of a parameter applies, with the element count it relies on.
enum class Grammar
{
    Int,
    Float,
    Double,
    IntList,
    FloatList,
    DoubleList,
    IntPair,
    FloatPair,
    Entries,  // ";"-separated entries of three ","-separated floats
    Sections, // floats separated by ";" or ",", an even number of them
    Rates,    // floats separated by ";", one per section
};

// One expectation for a parameter row. Rules that leave out the last value get a count of 0, so
// their row only has to be readable in the given grammar.
struct ParamRule
{
    const char* name;
    Grammar grammar;
    int count = 0; // elements needed; 0: any number of at least one
};

// Counts the elements of a text split on any of the separators, each parsed as a float.
int CountFloats(std::string_view text, std::string_view separators)
{
    // There is one more piece than there are separators: "0.1,0.2;0.3,0.4" split on ";," has three
    // separators and gives 4. An empty text still counts as one piece, and a trailing separator
    // adds an empty one; both are handed to the parser like any other.
    int count = 0;
    std::size_t start = 0;
    while (true)
    {
        const auto end = text.find_first_of(separators, start);
        // The parsed number is dropped; the call is there to try the parse, and an exception from
        // it passes to the caller. When no separator is left, npos as the length takes the rest of
        // the text.
        engine::ParseSingle(text.substr(start, end == std::string_view::npos ? end : end - start));
        ++count;
        if (end == std::string_view::npos)
        {
            return count;
        }
        start = end + 1;
    }
}

// Reads the row through the accessor that fits the grammar and returns how many elements it held.
// Single values and pairs have a fixed size, so for them the accessor is called only to try the
// parse, and 1 or 2 is returned.
int CountElements(const DRParam& row, Grammar grammar)
{
    switch (grammar)
    {
    case Grammar::Int:
        row.IntValue();
        return 1;
    case Grammar::Float:
        row.FloatValue();
        return 1;
    case Grammar::Double:
        row.DoubleValue();
        return 1;
    case Grammar::IntList:
        return static_cast<int>(row.IntList().size());
    case Grammar::FloatList:
        return static_cast<int>(row.FloatList().size());
    case Grammar::DoubleList:
        return static_cast<int>(row.DoubleList().size());
    case Grammar::IntPair:
        row.IntPair();
        return 2;
    case Grammar::FloatPair:
        row.FloatPair();
        return 2;
    case Grammar::Entries:
    {
        // Counts entries, not floats: "1,2,3;4,5,6" returns 2. An entry without exactly three
        // floats is recorded as a failure, but the count goes on.
        const auto entries = DataRowCells::Split(row.Value(), ';');
        for (std::string_view entry : entries)
        {
            EXPECT_EQ(DataRowCells::ParseFloatList(entry).size(), 3u) << entry;
        }
        return static_cast<int>(entries.size());
    }
    case Grammar::Sections:
        return CountFloats(row.Value(), ";,");
    case Grammar::Rates:
        return CountFloats(row.Value(), ";");
    }
    // The cases above cover the whole enumeration; this return serves only a value outside it.
    return 0;
}

TEST(ShippedTablesTest, EveryParameterIsPresentWithItsGrammar)
{
    // The write speed-up values are static and belong to no table object, so they are reset before
    // loading. Otherwise the checks at the end could see what an earlier test left behind.
    DRParam::ResetWriteSpeedUp();
    const auto table = LoadShipped<DRParam>("Param");
    const ParamRule rules[] = {
        {"Defalut_Resource", Grammar::DoubleList, 2},
        // One per AdventureType from None to Skill.
        {"SwithLimit_Begin", Grammar::IntList, 4},
        {"Revenue_Base", Grammar::Float},
        {"Switch_Time", Grammar::Float},
        {"Robber_Unlock", Grammar::IntPair},
        {"Robber_CD", Grammar::Int},
        {"Robber_Damage", Grammar::IntPair},
        {"Challenge_Unlock", Grammar::IntPair},
        {"Robber_Tips", Grammar::Int},
        {"Counter_RelaxTime", Grammar::IntPair},
        {"Counter_RelaxCloseTime", Grammar::Int},
        {"Relax_Click", Grammar::Int},
        {"WaitTime", Grammar::Float},
        {"MoveSpeed", Grammar::FloatPair},
        {"BubbleRectangle_Active", Grammar::Float},
        {"BubbleRectangle_Time", Grammar::IntPair},
        {"Max_Queue", Grammar::Int},
        {"Trainee_RelaxTime", Grammar::IntPair},
        {"Trainee_RelaxCloseTime", Grammar::Float},
        {"Cost_Multiple", Grammar::Float},
        {"Reward_OccurTime", Grammar::IntPair},
        {"Reward_CloseTime", Grammar::Float},
        {"Reward_CoinMultiple", Grammar::Float},
        {"Reward_JadeNum", Grammar::Int},
        {"CoinJade_Rate", Grammar::FloatPair},
        {"Reward_BaseCoin", Grammar::Int},
        {"Unlock_Reception2", Grammar::Double},
        {"Unlock_Reception3", Grammar::Double},
        {"Unlock_Reception4", Grammar::Double},
        {"Unlock_Reception5", Grammar::Double},
        {"Unlock_Reception6", Grammar::Double},
        {"Unlock_Reception7", Grammar::Double},
        {"Unlock_Reception8", Grammar::Double},
        {"AD_Gap", Grammar::IntPair},
        {"AD_Weight", Grammar::IntList, 4},
        {"AD_Last", Grammar::IntList, 4},
        {"Revenue_CD", Grammar::Float},
        {"Exp_CD", Grammar::Int},
        // One per writing desk.
        {"Write_CD", Grammar::IntList, 4},
        {"Jade_RewardRate", Grammar::Float},
        {"DoubleIncome_Time", Grammar::Int},
        {"DoubleStudy_Time", Grammar::Int},
        {"InstantReception_Time", Grammar::Int},
        {"InstantStudent_Recuit", Grammar::IntPair},
        {"AD_Coin", Grammar::Float},
        {"Jade_Reward", Grammar::Double},
        {"AD_Remedy", Grammar::Float},
        {"Offline_Time", Grammar::IntList, 2},
        {"Offline_Multiple", Grammar::Float},
        {"Treasure_Multiple", Grammar::Float},
        {"Treasure_Max", Grammar::Int},
        {"Treasure_Percent", Grammar::Float},
        {"Exp_Add", Grammar::Int},
        {"Exp_AD", Grammar::Int},
        // One per exercise place.
        {"Role_PlaceUnlock", Grammar::IntList, 5},
        {"Write_AD", Grammar::IntPair},
        {"Battle_Times", Grammar::Int},
        {"Battle_Recover", Grammar::Int},
        {"Battle_Rule1", Grammar::Int},
        {"Battle_Rule2", Grammar::Int},
        {"Battle_Rule3", Grammar::Int},
        {"Battle_AudienceDelay", Grammar::FloatPair},
        {"Challenge_Power", Grammar::IntList, 3},
        // One per AdventureType from None to Skill.
        {"Challenge_Weight", Grammar::IntList, 4},
        {"Challenge_Num", Grammar::FloatList, 3},
        {"Challenge_PinSpeed", Grammar::Float},
        {"Challenge_ExtraDamage", Grammar::IntList, 3},
        {"Challenge_ExtraDamageTime", Grammar::Int},
        {"Challenge_LosePower", Grammar::Float},
        {"Challenge_Damage", Grammar::Int},
        {"Challenge_IncomeLimit", Grammar::IntPair},
        {"Robber_Heart_AD", Grammar::IntList, 2},
        {"Robber_Heart_Reward", Grammar::Float},
        {"Robber_Kill_AD", Grammar::Float},
        {"GameSpeed", Grammar::Float},
        {"DeadPercentage", Grammar::Entries},
        {"Pass_Section", Grammar::Sections},
        {"Pass_Rate", Grammar::Rates},
    };

    // Collects the rule names so that a name listed twice shows up as a set smaller than the list.
    std::set<std::string> names;
    for (const ParamRule& rule : rules)
    {
        // Adds the parameter's name to the failures reported inside this pass, including those
        // from within CountElements.
        SCOPED_TRACE(rule.name);
        names.insert(rule.name);
        const DRParam* row = DRParam::Find(*table, rule.name);
        ASSERT_NE(row, nullptr) << "missing";
        // An exception from a malformed value becomes a failure for this parameter alone, and the
        // loop goes on. Uncaught, it would end the test and hide the results of the remaining
        // rules.
        try
        {
            const int count = CountElements(*row, rule.grammar);
            // A count of 0 means any length will do, so only fixed lengths are compared.
            if (rule.count > 0)
            {
                EXPECT_EQ(count, rule.count);
            }
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_EQ(names.size(), std::size(rules));

    // The skip offer reads the sections two at a time and needs a chance for each range.
    const int sections = CountFloats(DRParam::Get(*table, "Pass_Section").Value(), ";,");
    // Sections come as pairs of bounds. Six floats make three ranges, so Pass_Rate then needs at
    // least three values; extra ones are accepted.
    EXPECT_EQ(sections % 2, 0);
    EXPECT_GE(CountFloats(DRParam::Get(*table, "Pass_Rate").Value(), ";"), sections / 2);

    // The offline form must open before the paid time is used up.
    const auto offline = DRParam::Get(*table, "Offline_Time").IntList();
    EXPECT_LT(offline[0], offline[1]);

    // The factor has to be above 1, since multiplying by 1 changes nothing, and the duration must
    // be positive.
    EXPECT_GT(DRParam::WriteSpeedUpFac(), 1);
    EXPECT_GT(DRParam::WriteSpeedUpDuration(), 0);
    // Resets the static values once more, so that tests running later in the same process do not
    // start with those of this one.
    DRParam::ResetWriteSpeedUp();
}

} // namespace
} // namespace Pavondel2
