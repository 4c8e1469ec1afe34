/*
 * Checks when and how asset loads are answered, using real files in a temporary folder. LoadAsset
 * only queues an uncached asset; a later update reads it through the loader chosen by extension
 * and calls the success or failure callback, while a cached asset is answered inside the call. The
 * fixture's Into turns both callbacks into entries of one list, so a test can compare count, order
 * and content of the answers after each Step.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/core/GameFrameworkException.h"
#include "framework/resource/ResourceComponent.h"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::Asset;
using framework::FrameworkComponent;
using framework::FrameworkEntry;
using framework::LoadAssetCallbacks;
using framework::LoadResourceStatus;
using framework::ResourceComponent;
using framework::TextAsset;

// One answer from either callback. A failure has no asset and a duration of -1, which no real load
// time can equal.
struct Outcome
{
    std::string AssetName;
    std::shared_ptr<const Asset> Loaded;
    LoadResourceStatus Status = LoadResourceStatus::Success;
    std::string Error;
    float Duration = -1.0f;
    std::any UserData;
};

class ResourceComponentTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        m_Resource = FrameworkEntry::Register(std::make_unique<ResourceComponent>());
        m_Resource->SetAssetRoot(m_Folder.Path());
        m_Folder.Write("Assets/Game/Configs/DefaultConfig.txt", "Scene.Main\r\n");
    }

    // The callbacks hold a reference to the list, so it must outlive every step that can still
    // answer a request made with them.
    LoadAssetCallbacks Into(std::vector<Outcome>& outcomes)
    {
        return LoadAssetCallbacks(
            [&outcomes](const std::string& name, std::shared_ptr<const Asset> asset, float duration,
                        const std::any& userData) {
                outcomes.push_back(
                    Outcome{name, std::move(asset), LoadResourceStatus::Success, {}, duration, userData});
            },
            [&outcomes](const std::string& name, LoadResourceStatus status, const std::string& error,
                        const std::any& userData) {
                outcomes.push_back(Outcome{name, nullptr, status, error, -1.0f, userData});
            });
    }

    static std::string TextOf(const Outcome& outcome)
    {
        // The cast gives null both for another asset type and for a failed load without an asset,
        // so either shows up as the marker text.
        const auto* text = dynamic_cast<const TextAsset*>(outcome.Loaded.get());
        return text != nullptr ? text->Text() : "<not a text asset>";
    }

    framework_test::TempFolder m_Folder;
    ResourceComponent* m_Resource = nullptr;
};

TEST_F(ResourceComponentTest, ALoadFinishesInALaterUpdateAndACachedAssetAnswersInsideTheCall)
{
    std::vector<Outcome> outcomes;
    m_Resource->LoadAsset("Assets/Game/Configs/DefaultConfig.txt", 0, Into(outcomes), std::string("mine"));
    EXPECT_TRUE(outcomes.empty());

    Step(0.25f);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Status, LoadResourceStatus::Success);
    EXPECT_EQ(TextOf(outcomes[0]), "Scene.Main\r\n");
    // The duration is the update time that passed since the request, here the one step of 0.25 s.
    EXPECT_FLOAT_EQ(outcomes[0].Duration, 0.25f);
    EXPECT_EQ(std::any_cast<std::string>(outcomes[0].UserData), "mine");

    m_Resource->LoadAsset("Assets/Game/Configs/DefaultConfig.txt", 0, Into(outcomes));
    ASSERT_EQ(outcomes.size(), 2u);
    // The cached answer is the very same object, not an equal copy.
    EXPECT_EQ(outcomes[1].Loaded, outcomes[0].Loaded);
    EXPECT_FLOAT_EQ(outcomes[1].Duration, 0.0f);

    // The outcomes still hold the asset, yet unloading takes it out of the cache, so the next
    // request has to wait for an update again.
    EXPECT_TRUE(m_Resource->UnloadAsset("Assets/Game/Configs/DefaultConfig.txt"));
    m_Resource->LoadAsset("Assets/Game/Configs/DefaultConfig.txt", 0, Into(outcomes));
    EXPECT_EQ(outcomes.size(), 2u);
}

// Asks for a load from the procedure step, before the resource step of the same update.
class EarlyRequester : public FrameworkComponent
{
public:
    EarlyRequester(ResourceComponent* resource, LoadAssetCallbacks callbacks)
        : m_Resource(resource), m_Callbacks(std::move(callbacks))
    {
    }
    int Priority() const override { return framework::UpdatePriority::Procedure; }
    void Update(float, float) override
    {
        // Asks once only, so the single outcome in the test belongs to a known request.
        if (!m_Asked)
        {
            m_Asked = true;
            m_Resource->LoadAsset("Assets/Game/Configs/DefaultConfig.txt", 0, m_Callbacks);
        }
    }

private:
    ResourceComponent* m_Resource;
    LoadAssetCallbacks m_Callbacks;
    bool m_Asked = false;
};

TEST_F(ResourceComponentTest, ALoadAskedForEarlierInAnUpdateDoesNotFinishInThatUpdate)
{
    std::vector<Outcome> outcomes;
    FrameworkEntry::Register(std::make_unique<EarlyRequester>(m_Resource, Into(outcomes)));
    // The request is made within this step and the resource component's turn comes after it, but
    // the load is held back until the next step.
    Step();
    EXPECT_TRUE(outcomes.empty());
    Step();
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ResourceComponentTest, AMissingFileFailsWithItsPath)
{
    framework_test::LogCapture log;
    std::vector<Outcome> outcomes;
    // A missing file is not refused at the call. It is reported through the failure callback, with
    // the caller's user data.
    m_Resource->LoadAsset("Assets/Game/DataTables/Nothing.txt", 0, Into(outcomes), 7);
    EXPECT_FALSE(m_Resource->HasAsset("Assets/Game/DataTables/Nothing.txt"));
    Step();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Status, LoadResourceStatus::NotExist);
    EXPECT_NE(outcomes[0].Error.find((m_Folder.Path() / "Assets/Game/DataTables/Nothing.txt").string()),
              std::string::npos)
        << outcomes[0].Error;
    EXPECT_EQ(std::any_cast<int>(outcomes[0].UserData), 7);

    // Without a failure callback the failure is logged instead.
    m_Resource->LoadAsset("Assets/Game/DataTables/Nothing.txt", 0,
                          LoadAssetCallbacks([](const std::string&, const std::shared_ptr<const Asset>&,
                                                float, const std::any&) {}));
    Step();
    // The count covers both loads, so the first one, which had a failure callback, logged nothing.
    ASSERT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.At(engine::LogLevel::Warning)[0].find("Nothing.txt"), std::string::npos);
}

TEST_F(ResourceComponentTest, HigherPriorityFirstAndALimitedNumberPerUpdate)
{
    std::vector<Outcome> outcomes;
    // One request more than an update can take. Number 0 is asked for first but has the lowest
    // priority, so it is the one left over.
    for (int i = 0; i <= ResourceComponent::MaxLoadsPerUpdate; ++i)
    {
        const std::string name = "Assets/Game/Sounds/" + std::to_string(i) + ".txt";
        m_Folder.Write(name, std::to_string(i));
        m_Resource->LoadAsset(name, i == 0 ? 0 : 100 + i % 2, Into(outcomes));
    }
    Step();
    ASSERT_EQ(outcomes.size(), static_cast<size_t>(ResourceComponent::MaxLoadsPerUpdate));
    // Priority 101 (odd) before 100 (even), each in request order; priority 0 waits.
    EXPECT_EQ(TextOf(outcomes[0]), "1");
    EXPECT_EQ(TextOf(outcomes[1]), "3");
    // Index 8 needs exactly eight odd numbers, 1 to 15, among the requests. That holds for a limit
    // of 15 or 16; with another MaxLoadsPerUpdate this index has to change.
    EXPECT_EQ(TextOf(outcomes[8]), "2");
    Step();
    ASSERT_EQ(outcomes.size(), static_cast<size_t>(ResourceComponent::MaxLoadsPerUpdate + 1));
    EXPECT_EQ(TextOf(outcomes.back()), "0");
}

TEST_F(ResourceComponentTest, LoadersAreChosenByTheLongestMatchingExtension)
{
    class AtlasAsset : public Asset
    {
    public:
        using Asset::Asset;
    };
    m_Resource->RegisterLoader(
        "json",
        [](const std::string&, const std::filesystem::path&) -> std::shared_ptr<const Asset>
        { throw std::runtime_error("plain json is not an asset here"); });
    // One extension is registered without a dot and this one with a dot and a capital letter; both
    // must still match the lower-case file names. "UI.atlas.json" fits both loaders, and the
    // longer extension wins.
    m_Resource->RegisterLoader(".Atlas.json", [](const std::string& name, const std::filesystem::path&)
                               { return std::make_shared<AtlasAsset>(name); });
    m_Folder.Write("Assets/Game/Atlas/UI.atlas.json", "{}");
    m_Folder.Write("Assets/Game/Forms/Main.json", "{}");

    std::vector<Outcome> outcomes;
    m_Resource->LoadAsset("Assets/Game/Atlas/UI.atlas.json", 0, Into(outcomes));
    m_Resource->LoadAsset("Assets/Game/Forms/Main.json", 0, Into(outcomes));
    Step();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_NE(dynamic_cast<const AtlasAsset*>(outcomes[0].Loaded.get()), nullptr);
    // An exception from a loader does not leave Step. It becomes a failed outcome that carries its
    // text.
    EXPECT_EQ(outcomes[1].Status, LoadResourceStatus::AssetError);
    EXPECT_NE(outcomes[1].Error.find("plain json is not an asset here"), std::string::npos);
}

TEST_F(ResourceComponentTest, BadRequestsAreRefused)
{
    std::vector<Outcome> outcomes;
    EXPECT_THROW(m_Resource->LoadAsset("", 0, Into(outcomes)), framework::GameFrameworkException);
    // The success callback is required; the failure callback may be left out, as the missing-file
    // test does.
    EXPECT_THROW(m_Resource->LoadAsset("Assets/Game/Configs/DefaultConfig.txt", 0, LoadAssetCallbacks()),
                 framework::GameFrameworkException);
    // HasAsset looks for the file and does not need it to be loaded first.
    EXPECT_TRUE(m_Resource->HasAsset("Assets/Game/Configs/DefaultConfig.txt"));
}

} // namespace
