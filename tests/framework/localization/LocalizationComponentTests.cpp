/*
 * Checks how localized terms are stored per language, filled with parameters and loaded. Terms get
 * in by three ways: AddRawString for one entry, ParseData for a whole text, and ReadData, which
 * fetches the text through the resource component and needs later updates to finish. Lookups use
 * the language set last, which the fixture makes Chinese-Simplified before each test. Failures
 * show up as return values, captured warnings, callbacks and events, and the tests compare these
 * with what was stored.
 */
#include "framework/FrameworkTestSupport.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/resource/ResourceComponent.h"

#include <any>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using framework::FrameworkEntry;
using framework::LocalizationComponent;

// Both names must match the Language attributes in the dictionary below letter for letter,
// including the hyphen in one and the space in the other.
constexpr const char* kSimplified = "Chinese-Simplified";
constexpr const char* kTraditional = "Chinese Traditional";

// "Gain" is left out of the second language on purpose: the test of missing fallback needs a key
// that only one language has. Its placeholders are also in reverse order, to show that arguments
// go by index.
constexpr const char* kDictionary = R"(<?xml version="1.0" encoding="utf-8"?>
<Dictionaries>
  <Dictionary Language="Chinese-Simplified">
    <String Key="Tips_NoMoney" Value="金币不足" />
    <String Key="Lv_Value" Value="等级 {0}" />
    <String Key="Gain" Value="{1} 获得 {0:0.#} 金币" />
  </Dictionary>
  <Dictionary Language="Chinese Traditional">
    <String Key="Tips_NoMoney" Value="金幣不足" />
    <String Key="Lv_Value" Value="等級 {0}" />
  </Dictionary>
</Dictionaries>)";

class LocalizationTest : public framework_test::FrameworkTest
{
protected:
    void SetUp() override
    {
        // The framework entry takes ownership; the fixture keeps only a plain pointer for the
        // calls.
        m_Localization = FrameworkEntry::Register(std::make_unique<LocalizationComponent>());
        m_Localization->SetLanguage(kSimplified);
    }

    LocalizationComponent* m_Localization = nullptr;
};

TEST_F(LocalizationTest, TermsFollowTheCurrentLanguageWithParameters)
{
    ASSERT_TRUE(m_Localization->ParseData(kDictionary));
    // The data holds five strings in two languages; 3 matches the current language alone.
    EXPECT_EQ(m_Localization->DictionaryCount(), 3);

    struct Case
    {
        const char* Language;
        std::string Text;
        std::string Expected;
    };
    // The texts are fetched while the array is built, so all of them are read before the language
    // changes below. In "Gain" argument 0 is 2.5 and argument 1 the name, which gives the name
    // first and the number second. A missing key gives the key behind a marker, with or without
    // arguments.
    const Case cases[] = {
        {kSimplified, m_Localization->GetString("Tips_NoMoney"), "金币不足"},
        {kSimplified, m_Localization->GetString("Lv_Value", 12), "等级 12"},
        {kSimplified, m_Localization->GetString("Gain", 2.5, "馆主"), "馆主 获得 2.5 金币"},
        {kSimplified, m_Localization->GetString("Absent"), "<NoKey>Absent"},
        {kSimplified, m_Localization->GetString("Absent", 3), "<NoKey>Absent"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.Text, c.Expected);
    }

    m_Localization->SetLanguage(kTraditional);
    EXPECT_EQ(m_Localization->GetString("Lv_Value", 3), "等級 3");
    EXPECT_EQ(m_Localization->GetString("Gain", 1.0, "x"), "<NoKey>Gain")
        << "no fallback to another language";
    // Without a language the question is about the current one; the entry itself is still stored
    // under the other language.
    EXPECT_FALSE(m_Localization->HasRawString("Gain"));
    EXPECT_TRUE(m_Localization->HasRawString(kSimplified, "Gain"));
}

TEST_F(LocalizationTest, ATermWhoseParametersDoNotFitIsShownUnfilled)
{
    ASSERT_TRUE(m_Localization->AddRawString("Two", "{0} and {1}"));
    framework_test::LogCapture log;
    // {1} has no argument, so not even {0} is filled: the whole term comes back as stored, with
    // one warning.
    EXPECT_EQ(m_Localization->GetString("Two", 1), "{0} and {1}");
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(m_Localization->GetString("Two"), "{0} and {1}") << "without arguments the raw term is given";
}

TEST_F(LocalizationTest, DamagedDictionariesAreReportedAndTheRestIsKept)
{
    framework_test::LogCapture log;
    EXPECT_FALSE(m_Localization->ParseData("<Dictionaries><Dictionary Language=\"x\">"));
    ASSERT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    // Finding the prefix at position 0 is a starts-with test; the rest of the message is the XML
    // parser's own text and is not pinned down.
    EXPECT_EQ(log.At(engine::LogLevel::Warning)[0].rfind("Can not parse dictionary data with exception '", 0),
              0u);

    // Cleared before each case so that the counts below cover that case alone.
    log.Clear();
    // This is well-formed XML, so the refusal comes from the name of the root element.
    EXPECT_FALSE(m_Localization->ParseData("<Other />"));
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);

    log.Clear();
    // A false result does not mean that nothing was stored. The second A and the entry without a
    // key are refused with a warning each, and reading goes on to B.
    EXPECT_FALSE(m_Localization->ParseData(R"(<Dictionaries><Dictionary Language="Chinese-Simplified">
        <String Key="A" Value="1" /><String Key="A" Value="2" /><String Value="no key" /><String Key="B" Value="3" />
        </Dictionary></Dictionaries>)"));
    EXPECT_TRUE(log.HasWarning("Can not add raw string with key 'A' which may be invalid or duplicate."));
    EXPECT_TRUE(log.HasWarning("Can not add raw string with key '' which may be invalid or duplicate."));
    EXPECT_EQ(m_Localization->GetString("A"), "1") << "the first entry of a key stays";
    EXPECT_EQ(m_Localization->GetString("B"), "3");
}

TEST_F(LocalizationTest, RawStringsCanBeAddedAndRemoved)
{
    EXPECT_TRUE(m_Localization->AddRawString("K", "v"));
    // A key that exists is refused and not overwritten, so changing a value takes a removal first.
    EXPECT_FALSE(m_Localization->AddRawString("K", "w"));
    EXPECT_FALSE(m_Localization->AddRawString("", "w"));
    EXPECT_EQ(m_Localization->GetRawString("K"), "v");
    EXPECT_TRUE(m_Localization->RemoveRawString("K"));
    EXPECT_FALSE(m_Localization->RemoveRawString("K"));
    // A missing raw string is empty, unlike GetString, which returns the marked key.
    EXPECT_EQ(m_Localization->GetRawString("K"), "");
}

TEST_F(LocalizationTest, ReadDataLoadsThroughTheResourceServiceInALaterUpdate)
{
    framework_test::TempFolder folder;
    auto* resource = FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
    resource->SetAssetRoot(folder.Path());
    const std::string asset = "Assets/Game/Localization/Chinese-Simplified/Dictionaries/Default.xml";
    folder.Write(asset, kDictionary);

    auto* events = FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
    std::vector<std::string> heard;
    auto record = [&heard](const std::string& name, bool success, const std::string& error)
    { heard.push_back(name + (success ? " ok" : " failed: " + error)); };
    // The events carry each reader's own user data back.
    std::vector<std::string> fired;
    // The handlers write to local vectors, so they are taken off again at the end of the test. The
    // pair of event id and owner pointer is what identifies them there.
    events->Subscribe(framework::LoadDictionarySuccessEventArgs::EventId(), this,
                      [&fired](const void*, const framework::GameEventArgs& e)
                      {
                          const auto& ok = static_cast<const framework::LoadDictionarySuccessEventArgs&>(e);
                          // The cast needs the exact stored type, which is why the calls below
                          // pass std::string objects: a bare literal would be held as a const char
                          // pointer and the cast would throw.
                          fired.push_back("ok " + std::any_cast<std::string>(ok.UserData()));
                      });
    events->Subscribe(framework::LoadDictionaryFailureEventArgs::EventId(), this,
                      [&fired](const void*, const framework::GameEventArgs& e)
                      {
                          const auto& no = static_cast<const framework::LoadDictionaryFailureEventArgs&>(e);
                          fired.push_back("failed " + std::any_cast<std::string>(no.UserData()) + " " +
                                          no.DictionaryAssetName());
                      });

    framework_test::LogCapture log;
    m_Localization->ReadData(asset, 100, record, std::string("first"));
    m_Localization->ReadData("Assets/Game/Localization/Chinese-Simplified/Dictionaries/Missing.xml", 100,
                             record, std::string("second"));
    // Both requests are only counted so far; no text has been read into the dictionary.
    EXPECT_EQ(m_Localization->LoadingDictionaryCount(), 2);
    EXPECT_FALSE(m_Localization->HasRawString("Tips_NoMoney"));

    // This update finishes both loads and runs the reader callbacks, in request order. The failed
    // one also logs a warning, but it does not hold back the good one.
    Step();
    EXPECT_EQ(m_Localization->LoadingDictionaryCount(), 0);
    EXPECT_EQ(m_Localization->GetString("Tips_NoMoney"), "金币不足");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], asset + " ok");
    EXPECT_NE(heard[1].find("Missing.xml failed: "), std::string::npos);
    EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(fired.empty()) << "the events are queued for the next dispatch";
    // The second update hands out the events queued by the first, so event listeners hear of a
    // load one update later than the callback does.
    Step();
    EXPECT_EQ(fired,
              (std::vector<std::string>{
                  "ok first",
                  "failed second Assets/Game/Localization/Chinese-Simplified/Dictionaries/Missing.xml"}));
    events->Unsubscribe(framework::LoadDictionarySuccessEventArgs::EventId(), this);
    events->Unsubscribe(framework::LoadDictionaryFailureEventArgs::EventId(), this);
}

TEST_F(LocalizationTest, AGameParserReplacesTheXmlReader)
{
    // The text below is not XML, so it can only succeed if the parser given here is used in place
    // of the built-in one. Its result becomes the result of ParseData.
    m_Localization->SetDictionaryParser(
        [](LocalizationComponent& localization, const std::string& text, const std::any&)
        { return localization.AddRawString("Whole", text); });
    EXPECT_TRUE(m_Localization->ParseData("plain text"));
    EXPECT_EQ(m_Localization->GetString("Whole"), "plain text");
}

} // namespace
