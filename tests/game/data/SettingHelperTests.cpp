/*
 * Runs the settings component with a real preference store in a temporary folder and checks what
 * is cached, what reaches the store and what outlives a run. The tests act through m_Setting and
 * look into m_Store, or write to it behind the caches, to tell the two layers apart. Restart()
 * drops the caches and opens the folder again, so a value still found afterwards was read from
 * disk. Tests that need their data after a restart save it first.
 */
#include "engine/storage/PreferenceStore.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/SettingHelper.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Pavondel2
{
namespace
{

// The smallest type that SetObject and GetObject accept here: a WriteJson/ReadJson pair. The
// round-trip test compares the exact JSON text, so Id must be written before Name.
struct TinyRecord
{
    int Id = 0;
    std::string Name;
    bool operator==(const TinyRecord&) const = default;

    void WriteJson(engine::JsonWriter& writer) const
    {
        engine::WriteMember(writer, "Id", Id);
        engine::WriteMember(writer, "Name", Name);
    }
    void ReadJson(const engine::JsonValue& json)
    {
        engine::ReadMember(json, "Id", Id);
        engine::ReadMember(json, "Name", Name);
    }
};

class SettingHelperTest : public ::testing::Test
{
protected:
    // A run of the game over the save folder: a new store and new caches.
    void Restart()
    {
        m_Setting = std::make_unique<framework::SettingComponent>();
        // The new store is built before m_Store lets go of the old one, so unsaved changes must
        // not be left for the old store's end to write.
        m_Store = std::make_shared<engine::PreferenceStore>(m_Folder.Path());
        m_Setting->SetHelper(std::make_unique<SettingHelper>(m_Store));
    }
    void SetUp() override { Restart(); }

    // Declared first and so destroyed last, after the component and the store that use the folder.
    testsupport::TempFolder m_Folder;
    std::shared_ptr<engine::PreferenceStore> m_Store;
    std::unique_ptr<framework::SettingComponent> m_Setting;
};

TEST_F(SettingHelperTest, AbsentKeysReadAsTheStoresDefaults)
{
    EXPECT_EQ(m_Setting->GetInt("I"), 0);
    EXPECT_FALSE(m_Setting->GetBool("B"));
    EXPECT_EQ(m_Setting->GetFloat("F"), 0.0f);
    EXPECT_EQ(m_Setting->GetString("S"), "");
    EXPECT_EQ(m_Setting->GetObject<TinyRecord>("R"), nullptr);
    // GetString gives "" for a missing key, so this call is the one that tells absent from empty.
    EXPECT_FALSE(m_Setting->GetStringOrNull("N").has_value());
}

TEST_F(SettingHelperTest, AFirstDefaultSticksForTheRunButNotAcrossARestart)
{
    EXPECT_EQ(m_Setting->GetInt("CurBattleId", 5), 5);
    // The first read cached its default 5, so the 7 offered here is ignored until a restart
    // empties the cache.
    EXPECT_EQ(m_Setting->GetInt("CurBattleId", 7), 5);
    EXPECT_TRUE(m_Setting->GetBool("IsWindfallFree", true));
    EXPECT_TRUE(m_Setting->GetBool("IsWindfallFree", false));
    EXPECT_EQ(m_Setting->GetString("Lang", "Chinese"), "Chinese");
    EXPECT_EQ(m_Setting->GetString("Lang", "English"), "Chinese");
    m_Setting->Save();

    Restart();
    EXPECT_EQ(m_Setting->GetInt("CurBattleId", 7), 7) << "defaults are never written to the store";
    EXPECT_FALSE(m_Setting->GetBool("IsWindfallFree", false));
}

TEST_F(SettingHelperTest, BooleansLiveInTheIntegerSlot)
{
    m_Setting->SetBool("Flag", true);
    EXPECT_EQ(m_Setting->GetInt("Flag"), 1);
    // Written behind the component before "Five" is read, so no cached value hides it. It shows
    // that a number other than 1 also counts as true.
    m_Store->SetInt("Five", 5);
    EXPECT_TRUE(m_Setting->GetBool("Five"));
    m_Setting->Save();

    Restart();
    EXPECT_TRUE(m_Setting->GetBool("Flag"));
}

TEST_F(SettingHelperTest, RecordsRoundTripAndNullMeansNoRecord)
{
    const TinyRecord record{3, "武馆 \"one\""};
    m_Setting->SetObject("R", &record);
    EXPECT_EQ(m_Store->GetString("R"), R"({"Id":3,"Name":"武馆 \"one\""})");
    ASSERT_NE(m_Setting->GetObject<TinyRecord>("R"), nullptr);
    EXPECT_EQ(*m_Setting->GetObject<TinyRecord>("R"), record);

    m_Setting->SetObject<TinyRecord>("R", nullptr);
    EXPECT_EQ(m_Setting->GetObject<TinyRecord>("R"), nullptr);
    EXPECT_TRUE(m_Store->HasKey("R")) << "no record is an empty text, not a deleted key";
    // The fallback "x" would come back if the key were gone, so "" proves a stored empty text.
    EXPECT_EQ(m_Store->GetString("R", "x"), "");
}

TEST_F(SettingHelperTest, ANullDefaultReadCachesNothing)
{
    EXPECT_FALSE(m_Setting->GetStringOrNull("RegDate").has_value());
    // Had the read above cached "absent", this write straight to the store would stay unseen.
    m_Store->SetString("RegDate", "2026-01-02");
    EXPECT_EQ(m_Setting->GetStringOrNull("RegDate"), "2026-01-02");
}

TEST_F(SettingHelperTest, CountAndNamesCoverOnlyThisRunsKeys)
{
    m_Setting->SetInt("Stored", 1);
    m_Setting->Save();
    Restart();

    m_Setting->GetInt("A");
    m_Setting->SetBool("B", true);
    m_Setting->GetFloat("C");
    m_Setting->SetString("D", "d");
    // A and C were merely read, yet they count like the written B and D. "Stored", saved by the
    // run before, does not, although HasSetting finds it.
    EXPECT_EQ(m_Setting->Count(), 4);
    EXPECT_EQ(m_Setting->GetAllSettingNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(m_Setting->HasSetting("Stored"));

    // The old entry must be cleared before filling; appending would give 5 names.
    std::vector<std::string> names{"stale"};
    m_Setting->GetAllSettingNames(&names);
    EXPECT_EQ(names.size(), 4u);
    try
    {
        m_Setting->GetAllSettingNames(nullptr);
        ADD_FAILURE() << "a missing list is an error";
    }
    catch (const framework::GameFrameworkException& e)
    {
        EXPECT_STREQ(e.what(), "Results is invalid.");
    }
}

TEST_F(SettingHelperTest, RemovingDropsTheKeyFromCachesAndStore)
{
    EXPECT_TRUE(m_Setting->RemoveSetting("NeverThere"));
    m_Setting->SetInt("K", 4);
    EXPECT_TRUE(m_Setting->RemoveSetting("K"));
    EXPECT_FALSE(m_Setting->HasSetting("K"));
    // A leftover cached 4 would be returned here instead of the new default 9.
    EXPECT_EQ(m_Setting->GetInt("K", 9), 9);

    m_Setting->SetString("S", "s");
    m_Setting->RemoveAllSettings();
    EXPECT_EQ(m_Setting->Count(), 0);
    EXPECT_EQ(m_Store->Count(), 0u);
}

TEST_F(SettingHelperTest, AFailedSaveIsToldAndTheNextAutosaveWritesIt)
{
    testsupport::LogCapture log;
    m_Setting->SetInt("Coin", 1);
    ASSERT_TRUE(m_Setting->Save());

    m_Setting->SetInt("Coin", 2);
    // A directory where the journal goes makes every write fail.
    const std::filesystem::path journal = m_Folder.Path() / "prefs.db-journal";
    std::filesystem::create_directory(journal);
    EXPECT_FALSE(m_Setting->Save());
    EXPECT_TRUE(m_Setting->HasUnsavedChanges());
    // An autosave that fails as well keeps them for the one after.
    m_Setting->Update(0.0f, framework::SettingComponent::AutoSaveInterval);
    EXPECT_TRUE(m_Setting->HasUnsavedChanges());

    std::filesystem::remove(journal);
    m_Setting->Update(0.0f, framework::SettingComponent::AutoSaveInterval);
    EXPECT_FALSE(m_Setting->HasUnsavedChanges()) << "the autosave retried the failed write";
    EXPECT_FALSE(m_Store->IsDirty());
    Restart();
    // The value saved before the failure was 1, so 2 can come from nothing but the retried write.
    EXPECT_EQ(m_Setting->GetInt("Coin"), 2);
}

} // namespace
} // namespace Pavondel2
