/*
 * Tests the setting service against a helper held in memory, so forwarded calls, saves and stored
 * texts can be read back directly. The fixture registers the service, hands it the helper and
 * keeps a raw pointer to look inside; a test moves time on by calling the framework update with
 * real seconds. The earlier tests cover when changes reach Save, the middle ones how records
 * become JSON text and come back, and the last ones how a watch counts writes to the names read
 * while a recording was open.
 */
#include "engine/text/Json.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;
using framework::SettingComponent;

// Keeps texts and numbers in maps and counts the saves.
class FakeSettingHelper : public framework::ISettingHelper
{
public:
    int Saves = 0;
    std::map<std::string, int> Ints;
    std::map<std::string, float> Floats;
    std::map<std::string, std::string> Texts;

    // A name held in two maps counts twice, since the three sizes are simply added.
    int Count() const override { return static_cast<int>(Ints.size() + Floats.size() + Texts.size()); }
    bool Load() override { return true; }
    bool Save() override
    {
        ++Saves;
        return true;
    }
    std::vector<std::string> GetAllSettingNames() const override
    {
        std::vector<std::string> names;
        GetAllSettingNames(&names);
        return names;
    }
    // Lists the text names alone, in the map's sorted order. That is why the forwarding test
    // expects just "RegDate" here although Count gives 2: the other entry is a float.
    void GetAllSettingNames(std::vector<std::string>* results) const override
    {
        results->clear();
        for (const auto& [k, v] : Texts)
        {
            results->push_back(k);
        }
    }
    bool HasSetting(const std::string& name) const override
    {
        return Ints.count(name) + Floats.count(name) + Texts.count(name) != 0;
    }
    // Succeeds for an absent name too, as erasing a missing key does nothing.
    bool RemoveSetting(const std::string& name) override
    {
        Ints.erase(name);
        Floats.erase(name);
        Texts.erase(name);
        return true;
    }
    void RemoveAllSettings() override
    {
        Ints.clear();
        Floats.clear();
        Texts.clear();
    }
    // Bools share the Ints map as 0 or 1, so a bool is also visible to GetInt and HasSetting, and
    // any nonzero number reads as true.
    bool GetBool(const std::string& name) override { return GetInt(name) != 0; }
    bool GetBool(const std::string& name, bool def) override { return GetInt(name, def ? 1 : 0) != 0; }
    void SetBool(const std::string& name, bool value) override { SetInt(name, value ? 1 : 0); }
    int GetInt(const std::string& name) override { return GetInt(name, 0); }
    // The count check comes first because operator[] would insert a zero for an absent name, and
    // HasSetting would then report a setting nobody wrote.
    int GetInt(const std::string& name, int def) override { return Ints.count(name) ? Ints[name] : def; }
    void SetInt(const std::string& name, int value) override { Ints[name] = value; }
    float GetFloat(const std::string& name) override { return GetFloat(name, 0.0f); }
    float GetFloat(const std::string& name, float def) override
    {
        return Floats.count(name) ? Floats[name] : def;
    }
    void SetFloat(const std::string& name, float value) override { Floats[name] = value; }
    std::string GetString(const std::string& name) override { return GetString(name, ""); }
    std::string GetString(const std::string& name, const std::string& def) override
    {
        return Texts.count(name) ? Texts[name] : def;
    }
    // Tells an absent text from an empty one, which GetString with its "" default cannot do.
    std::optional<std::string> GetStringOrNull(const std::string& name) override
    {
        if (Texts.count(name) == 0)
        {
            return std::nullopt;
        }
        return Texts[name];
    }
    void SetString(const std::string& name, const std::string& value) override { Texts[name] = value; }
    // A null record is kept as an empty text, so the name exists from then on. The tests on null
    // records and defaults rest on this.
    void SetObjectText(const std::string& name, const std::optional<std::string>& json) override
    {
        Texts[name] = json.value_or("");
    }
    // Moves a text to the aside name, replacing what was there. Ints and floats are not looked at,
    // so a name held only as a number gives false.
    bool SetAsideSetting(const std::string& name, const std::string& asideName) override
    {
        if (Texts.count(name) == 0)
        {
            return false;
        }
        Texts[asideName] = Texts[name];
        Texts.erase(name);
        return true;
    }
};

// A small record for the object calls. The order of the writes in WriteJson fixes the exact text
// that the round trip test compares.
struct Badge
{
    int Id = 0;
    std::string Title;

    void WriteJson(engine::JsonWriter& w) const
    {
        engine::WriteMember(w, "Id", Id);
        engine::WriteMember(w, "Title", Title);
    }
    void ReadJson(const engine::JsonValue& o)
    {
        engine::ReadMember(o, "Id", Id);
        engine::ReadMember(o, "Title", Title);
    }
};

class SettingComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        m_Setting = FrameworkEntry::Register(std::make_unique<SettingComponent>());
        auto helper = std::make_unique<FakeSettingHelper>();
        // Taken before the move, since the unique_ptr is empty afterwards. The service owns the
        // helper, so this pointer is good only while the service keeps it.
        m_Helper = helper.get();
        m_Setting->SetHelper(std::move(helper));
    }

    // Real seconds pass while game time stands still, as in a paused game.
    static void RealSeconds(float seconds) { FrameworkEntry::Update(0.0f, seconds); }

    SettingComponent* m_Setting = nullptr;
    FakeSettingHelper* m_Helper = nullptr;
};

// The trace: the first write starts the clock, 4.0 s pass, a second write follows, 0.9 s more make
// 4.9 and nothing is saved, then 0.1 s reaches 5.0 and one save happens. Had the second write
// restarted the clock, only 1.0 s would have counted by then.
TEST_F(SettingComponentTest, AutosavesFiveRealSecondsAfterAnUnsavedWrite)
{
    RealSeconds(10.0f);
    EXPECT_EQ(m_Helper->Saves, 0); // nothing written, nothing to save

    m_Setting->SetInt("CoinCount_1", 5);
    RealSeconds(4.0f);
    m_Setting->SetInt("CoinCount_1", 6); // the clock runs from the first unsaved write
    RealSeconds(0.9f);
    EXPECT_EQ(m_Helper->Saves, 0);
    RealSeconds(0.1f);
    EXPECT_EQ(m_Helper->Saves, 1);
    EXPECT_FALSE(m_Setting->HasUnsavedChanges());

    // With no write pending, even a long wait adds no save.
    RealSeconds(20.0f);
    EXPECT_EQ(m_Helper->Saves, 1);
    EXPECT_EQ(m_Helper->Ints["CoinCount_1"], 6);
}

// Losing focus, pausing and quitting each save even though nothing was written, hence the counts
// 1, 2 and 3. Gaining focus and resuming do not save.
TEST_F(SettingComponentTest, FlushesOnFocusLossPauseQuitAndShutdown)
{
    FrameworkEntry::OnApplicationFocus(true);
    FrameworkEntry::OnApplicationPause(false);
    EXPECT_EQ(m_Helper->Saves, 0);

    FrameworkEntry::OnApplicationFocus(false);
    EXPECT_EQ(m_Helper->Saves, 1);
    FrameworkEntry::OnApplicationPause(true);
    EXPECT_EQ(m_Helper->Saves, 2);
    FrameworkEntry::OnApplicationQuit();
    EXPECT_EQ(m_Helper->Saves, 3);
    m_Setting->SetBool("Setting.MusicMuted", true);
    EXPECT_TRUE(m_Setting->Save());
    EXPECT_EQ(m_Helper->Saves, 4);
    RealSeconds(6.0f); // the explicit save cleared the pending write
    EXPECT_EQ(m_Helper->Saves, 4);
}

TEST_F(SettingComponentTest, ShutdownSaves)
{
    // The helper dies with the service, so count through a second fake that outlives it.
    int saves = 0;
    // Counts into an int on the test's stack, which can still be read after the helper is
    // destroyed. Counter has to be set before the helper is handed over, because Save dereferences
    // it unchecked.
    struct CountingHelper : FakeSettingHelper
    {
        int* Counter = nullptr;
        bool Save() override
        {
            ++*Counter;
            return true;
        }
    };
    auto helper = std::make_unique<CountingHelper>();
    helper->Counter = &saves;
    m_Setting->SetHelper(std::move(helper));
    // No setting was written, so the single save comes from the shutdown itself.
    FrameworkEntry::Shutdown();
    EXPECT_EQ(saves, 1);
}

TEST_F(SettingComponentTest, RecordsRoundTripAndNullMeansNoRecord)
{
    EXPECT_EQ(m_Setting->GetObject<Badge>("ClubInfo_1"), nullptr); // never written

    Badge badge{7, "Iron Fist"};
    m_Setting->SetObject("ClubInfo_1", &badge);
    EXPECT_EQ(m_Helper->Texts["ClubInfo_1"], R"({"Id":7,"Title":"Iron Fist"})");
    auto back = m_Setting->GetObject<Badge>("ClubInfo_1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Id, 7);
    EXPECT_EQ(back->Title, "Iron Fist");

    // The type is spelled out because it cannot be deduced from nullptr. The stored text becomes
    // empty, which reads back as no record, and the write still counts as unsaved.
    m_Setting->SetObject<Badge>("ClubInfo_1", nullptr);
    EXPECT_EQ(m_Setting->GetObject<Badge>("ClubInfo_1"), nullptr);
    EXPECT_TRUE(m_Setting->HasUnsavedChanges());
}

TEST_F(SettingComponentTest, TheDefaultCoversOnlyAnAbsentText)
{
    // Builds a new badge on each call, since every GetObject call takes over the default it is
    // given.
    auto fallback = [] { return std::make_unique<Badge>(Badge{1, "Novice"}); };
    auto absent = m_Setting->GetObject<Badge>("AdventureInfo", fallback());
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->Title, "Novice");

    // Storing null leaves an empty text under the name. The name is no longer absent, so the
    // result is null and not the "Novice" badge.
    m_Setting->SetObject<Badge>("AdventureInfo", nullptr);
    EXPECT_EQ(m_Setting->GetObject<Badge>("AdventureInfo", fallback()), nullptr);

    // The stored text lacks Title, and the result has Badge's own empty Title: the default
    // replaces a whole missing record and does not fill gaps in a stored one.
    m_Setting->SetString("AdventureInfo", R"({"Id":3})");
    auto stored = m_Setting->GetObject<Badge>("AdventureInfo", fallback());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Id, 3);
    EXPECT_EQ(stored->Title, "");

    // Malformed text throws instead of passing for a missing record.
    m_Setting->SetString("AdventureInfo", "{broken");
    EXPECT_THROW(m_Setting->GetObject<Badge>("AdventureInfo"), engine::JsonException);
}

TEST_F(SettingComponentTest, ForwardsToTheHelperAndRefusesBadArguments)
{
    m_Setting->SetFloat("Setting.MusicVolume", 0.3f);
    m_Setting->SetString("RegDate", "2024-05-01");
    EXPECT_FLOAT_EQ(m_Setting->GetFloat("Setting.MusicVolume", 1.0f), 0.3f);
    EXPECT_EQ(m_Setting->GetInt("StepId", 4), 4);
    EXPECT_EQ(m_Setting->GetStringOrNull("Missing"), std::nullopt);
    EXPECT_TRUE(m_Setting->HasSetting("RegDate"));
    EXPECT_EQ(m_Setting->GetAllSettingNames(), (std::vector<std::string>{"RegDate"}));
    EXPECT_EQ(m_Setting->Count(), 2);
    EXPECT_TRUE(m_Setting->RemoveSetting("RegDate"));
    EXPECT_FALSE(m_Setting->HasSetting("RegDate"));

    // Written as try and catch because the message is checked as well as the type. The fake would
    // dereference the null list, so the service has to refuse before it forwards.
    try
    {
        m_Setting->GetAllSettingNames(nullptr);
        FAIL() << "a null results list was accepted";
    }
    catch (const framework::GameFrameworkException& e)
    {
        EXPECT_STREQ(e.what(), "Results is invalid.");
    }
    EXPECT_THROW(m_Setting->SetHelper(nullptr), framework::GameFrameworkException);
    // A service that was never given a helper throws on a read, even for a getter with an obvious
    // zero result.
    SettingComponent bare;
    EXPECT_THROW(bare.GetInt("StepId"), framework::GameFrameworkException);
}

} // namespace

namespace
{
// A reader that derived something from the names it read: it must hear of a write to any of them, and
// of no other, or it shows a stale answer (or re-reads every frame for nothing).
TEST_F(SettingComponentTest, AWatchCountsWritesToTheNamesReadWhileItRecorded)
{
    m_Setting->SetInt("Jade", 3);
    SettingComponent::Watch watch(*m_Setting);
    {
        // The recording lasts as long as this object, so the braces decide which reads are
        // watched. HasSetting counts as a read as well.
        const SettingComponent::Watch::Recording recording(watch);
        m_Setting->GetInt("Jade");
        m_Setting->GetString("AdventureInfo_1", ""); // absent: its first write counts too
        m_Setting->HasSetting("MapUnlocked_2");
    }
    m_Setting->GetInt("CoinCount_1"); // read after the recording: not watched
    uint64_t seen = watch.ChangeCount();
    // Compares with the last count seen and then moves that mark, so each call reports just the
    // writes since the previous call.
    const auto changed = [&]
    {
        const bool grew = watch.ChangeCount() != seen;
        seen = watch.ChangeCount();
        return grew;
    };

    // One name was read too late and the other was never read, so neither write moves the count.
    m_Setting->SetInt("CoinCount_1", 7);
    m_Setting->SetFloat("Volume", 0.5f);
    EXPECT_FALSE(changed());
    m_Setting->SetInt("Jade", 4);
    EXPECT_TRUE(changed());
    m_Setting->SetString("AdventureInfo_1", "{}");
    EXPECT_TRUE(changed());
    m_Setting->SetBool("MapUnlocked_2", true);
    EXPECT_TRUE(changed());
    m_Setting->RemoveSetting("Jade");
    EXPECT_TRUE(changed());
    // CoinCount_1 is held as an int, so the fake returns false and moves nothing. The count grows
    // all the same: the watch hears of the call on the name, not of its outcome.
    m_Setting->SetAsideSetting("CoinCount_1", "AdventureInfo_1");
    EXPECT_TRUE(changed()); // the aside name is one of its names
    // Clearing and loading name no setting but may change any of them, so both count as a write
    // for the watch.
    m_Setting->RemoveAllSettings();
    EXPECT_TRUE(changed());
    m_Setting->Load();
    EXPECT_TRUE(changed());

    // A new recording replaces the names.
    {
        const SettingComponent::Watch::Recording recording(watch);
        m_Setting->GetInt("CoinCount_1");
    }
    // Jade was watched by the first recording only, so this write now goes unheard.
    m_Setting->SetInt("Jade", 5);
    EXPECT_FALSE(changed());
    m_Setting->SetInt("CoinCount_1", 8);
    EXPECT_TRUE(changed());
}

// A watch and its service may go in either order (a form outliving the services at shutdown).
TEST_F(SettingComponentTest, AWatchOutlivingItsServiceIsLeftAlone)
{
    // Kept out of FrameworkEntry so that the test itself decides when the service dies.
    auto settings = std::make_unique<SettingComponent>();
    settings->SetHelper(std::make_unique<FakeSettingHelper>());
    auto watch = std::make_unique<SettingComponent::Watch>(*settings);
    {
        const SettingComponent::Watch::Recording recording(*watch);
        settings->GetInt("Jade");
        // The service goes while the recording is still open, so the end of the recording at the
        // brace also has to cope with a missing service.
        settings.reset();
    }
    EXPECT_EQ(watch->Settings(), nullptr);
    // Destroying the watch last checks that it does not reach back into the dead service.
    watch.reset();
}
} // namespace
